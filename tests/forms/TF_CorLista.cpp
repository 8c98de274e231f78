/*
 * Builds the colour list window: a search box and two grids over the main query, with the
 * statements that write its cached changes. FormCreate makes the editor over the same data source,
 * so it must run before the button handlers use the editor. New goes straight to the editor, while
 * change and delete run the base's step first. The editor then works on the main query itself, so
 * its result shows in both grids.
 */
#include "TF_CorLista.h"

#include "DbGrid.h"
#include "FormFactory.h"
#include "SampleWidgets.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace korva::test {

TF_CorLista::TF_CorLista(QWidget *parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_CorLista"));
    setWindowTitle(QStringLiteral("Cores"));
    resize(520, 420);
    MainTable.setSql(statement());
    UPD_MainTable.insertSql() = {
        QStringLiteral("insert into korva_pcp.cor (id_cor, descricao) values (:id_cor, :descricao)")};
    // The OLD_ parameter carries the key from before the edit, so a colour changed from 2 to 5 is
    // still found under 2.
    UPD_MainTable.modifySql() = {QStringLiteral("update korva_pcp.cor set id_cor = :id_cor, descricao = :descricao"),
                                 QStringLiteral(" where id_cor = :OLD_id_cor")};
    UPD_MainTable.deleteSql() = {QStringLiteral("delete from korva_pcp.cor where id_cor = :OLD_id_cor")};

    auto *layout = new QVBoxLayout(ClientArea);
    edtBusca = new QLineEdit(ClientArea);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    layout->addWidget(edtBusca);
    DBGrid1 = new korva::ui::DbGrid(ClientArea);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({gridColumn(QStringLiteral("ID_COR"), QStringLiteral("Código")),
                         gridColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))});
    DBGrid1->setDataSource(DS_MainTable);
    layout->addWidget(DBGrid1);
    cxGrid1 = new korva::ui::DbGrid(ClientArea);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setKind(korva::ui::DbGrid::Kind::Suite);
    // Takes the classic grid's columns, which therefore have to be set before this line.
    cxGrid1->setColumns(DBGrid1->columns());
    cxGrid1->setDataSource(DS_MainTable);
    layout->addWidget(cxGrid1);
    setMainGrid(DBGrid1);
    setMainGrid(cxGrid1);
}

TF_CorLista::~TF_CorLista() = default;

QStringList TF_CorLista::statement()
{
    // The markers have lines of their own, and the default order stands below the second one,
    // where a title click puts its order line.
    return {QStringLiteral("select id_cor, descricao"), QStringLiteral("  from korva_pcp.cor"),
            QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
            QStringLiteral("order by id_cor")};
}

void TF_CorLista::FormCreate()
{
    TF_EntryGrid5::FormCreate();
    F_CorDetalhe = korva::forms::createForm<TF_CorDetalhe>(DS_MainTable);
}

void TF_CorLista::B_NovoClick()
{
    F_CorDetalhe->NovoRegistro(MainTable);
}

void TF_CorLista::B_AlteraClick()
{
    // If the base's step throws, the editor is not called.
    TF_EntryGrid5::B_AlteraClick();
    F_CorDetalhe->AlteraRegistro(MainTable);
}

void TF_CorLista::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    // With true the user is asked and the answer decides; the last argument counts only when
    // nothing is asked.
    F_CorDetalhe->ExcluiRegistro(MainTable, true, TF_CorDetalhe::mrNone);
}

} // namespace korva::test
