#include "U_FichaTecnica.h"

#include "DataSource.h"
#include "DbGrid.h"
#include "EKorvaError.h"
#include "FormFactory.h"
#include "HandlerGuard.h"
#include "PacedProgress.h"
#include "SelectionMarks.h"
#include "DocumentStorage.h"
#include "SheetStatements.h"
#include "SpeedButton.h"
#include "ToolBarButtons.h"
#include "U_FichaTecnicaCopiar.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_FichaTecnicaManutencao.h"
#include "U_KORVA.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::sheets {

TF_FichaTecnica *F_FichaTecnica = nullptr;

namespace {

using korva::ui::GridColumn;

GridColumn column(const char *objectName, const char *field, const char *caption, int width)
{
    GridColumn c;
    c.objectName = QString::fromLatin1(objectName);
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.readOnly = true;
    return c;
}

QToolButton *markButton(QWidget *parent, const char *name, const char *hint, QStyle::StandardPixmap glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QString notAvailableYet(const QString &what)
{
    return QStringLiteral("%1 ainda não está disponível nesta versão do módulo.").arg(what);
}

} // namespace

TF_FichaTecnica::TF_FichaTecnica(QWidget *parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_FichaTecnica"));
    setWindowTitle(QStringLiteral("Ficha Técnica"));
    resize(780, 520);
    MainTable.setSql(mainTableSql());
    UPD_MainTable.modifySql() = UpdMainTableModifySql();
    UPD_MainTable.insertSql() = UpdMainTableInsertSql();
    UPD_MainTable.deleteSql() = UpdMainTableDeleteSql();
    MainTable.afterInsert = [this](korva::db::Query &) { MainTableAfterInsert(); };
    MainTable.beforePost = [this](korva::db::Query &) { MainTableBeforePost(); };

    auto *layout = new QVBoxLayout(ClientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBarChanges();
    buildGrid();
    layout->addWidget(cxGrid1, 1);
    buildMarkPanel();
    layout->addWidget(Panel6);
}

TF_FichaTecnica::~TF_FichaTecnica()
{
    korva::ui::guarded([this] { TF_FichaTecnica::FormDestroy(); });
    if (F_FichaTecnica == this)
        F_FichaTecnica = nullptr;
}

QStringList TF_FichaTecnica::mainTableSql()
{
    return MainTableSql();
}

void TF_FichaTecnica::buildToolBarChanges()
{
    korva::forms::ToolBarButtons::setShown(B_Localiza, false);
    B_Pesquisa_Principal->setText(QStringLiteral("&Copiar"));
    korva::forms::ToolBarButtons::setShown(B_Pesquisa_Principal, true);
    btnManutencao = korva::ui::addSpeedButton(
        ToolBar1, QStringLiteral("btnManutencao"), QStringLiteral("&Manutenção"),
        QStringLiteral("Alterar em Lote o Material ou o Componete das Fichas Técnicas Selecionadas"),
        QStyle::SP_BrowserReload, 80);
    korva::ui::connectGuarded(B_Pesquisa_Principal, &QToolButton::clicked, this,
                              &TF_FichaTecnica::B_Pesquisa_PrincipalClick);
    korva::ui::connectGuarded(btnManutencao, &QToolButton::clicked, this, &TF_FichaTecnica::btnManutencaoClick);
}

void TF_FichaTecnica::buildGrid()
{
    cxGrid1 = new QFrame(ClientArea);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto *frameLayout = new QVBoxLayout(cxGrid1);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    DBTVFichaTecnica = new korva::ui::DbGrid(cxGrid1);
    DBTVFichaTecnica->setObjectName(QStringLiteral("DBTVFichaTecnica"));
    DBTVFichaTecnica->setKind(korva::ui::DbGrid::Kind::Suite);
    GridColumn fator = column("DBTVFichaTecnicaFATOR", "FATOR", "Fator", -1);
    fator.alignment = Qt::AlignRight;
    GridColumn imprimir = column("DBTVFichaTecnicaIMPRIMIR", "IMPRIMIR", "Imprimir", 73);
    imprimir.readOnly = false;
    imprimir.checkBox = true;
    GridColumn id = column("DBTVFichaTecnicaID_FICHA_TECNICA", "ID_FICHA_TECNICA", "", -1);
    id.hidden = true;
    DBTVFichaTecnica->setColumns({column("DBTVFichaTecnicaCODIGO_FICHA_TECNICA", "CODIGO_FICHA_TECNICA", "Ficha Técnica", 99),
                                  column("DBTVFichaTecnicaDESCRICAO", "DESCRICAO", "Descrição", 313),
                                  column("DBTVFichaTecnicaCODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDADE_MEDIDA", "Und", 55),
                                  fator, column("DBTVFichaTecnicaDESCRICAO_TIPO", "DESCRICAO_TIPO", "Tipo", 104),
                                  imprimir, id});
    DBTVFichaTecnica->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBTVFichaTecnica->horizontalHeader()->setStretchLastSection(true);
    DBTVFichaTecnica->setDataSource(DS_MainTable);
    frameLayout->addWidget(DBTVFichaTecnica);
    setMainGrid(DBTVFichaTecnica);
}

void TF_FichaTecnica::buildMarkPanel()
{
    Panel6 = new QFrame(ClientArea);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto *layout = new QHBoxLayout(Panel6);
    layout->setContentsMargins(4, 2, 4, 2);
    ProgressBarSelecao = new QProgressBar(Panel6);
    ProgressBarSelecao->setObjectName(QStringLiteral("ProgressBarSelecao"));
    ProgressBarSelecao->setTextVisible(false);
    ProgressBarSelecao->setValue(0);
    layout->addWidget(ProgressBarSelecao, 1);
    layout->addStretch(2);
    b_SelecionarTodos = markButton(Panel6, "b_SelecionarTodos", "Selecionar Todos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = markButton(Panel6, "b_DesmarcarTodos", "Desmarcar Todos", QStyle::SP_DialogCancelButton);
    b_InverterSelecao = markButton(Panel6, "b_InverterSelecao", "Inverter Seleção", QStyle::SP_BrowserReload);
    for (QToolButton *button : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        layout->addWidget(button);
    korva::ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this, &TF_FichaTecnica::b_SelecionarTodosClick);
    korva::ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this, &TF_FichaTecnica::b_DesmarcarTodosClick);
    korva::ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, &TF_FichaTecnica::b_InverterSelecaoClick);
}

void TF_FichaTecnica::FormCreate()
{
    TF_EntryGrid5::FormCreate();
    F_FichaTecnicaDetalhe = korva::forms::createForm<TF_FichaTecnicaDetalhe>(*this);
}

void TF_FichaTecnica::FormDestroy()
{
    TF_EntryGrid5::FormDestroy();
    F_FichaTecnicaDetalhe.reset();
}

void TF_FichaTecnica::B_NovoClick()
{
    F_FichaTecnicaDetalhe->NovoRegistro(MainTable);
}

void TF_FichaTecnica::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    F_FichaTecnicaDetalhe->AlteraRegistro(MainTable);
}

void TF_FichaTecnica::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    F_FichaTecnicaDetalhe->ExcluiRegistro(MainTable, true, TF_FichaTecnicaDetalhe::mrNone);
}

void TF_FichaTecnica::B_PrintClick()
{
    throw EKorvaError(notAvailableYet(QStringLiteral("A impressão da ficha técnica")));
}

void TF_FichaTecnica::B_Pesquisa_PrincipalClick()
{
    copiarFichaTecnica(this, MainTable);
}

void TF_FichaTecnica::btnManutencaoClick()
{
    manutencaoFichaTecnica(MainTable);
}

// The marks of the list's rows, the progress bar following the walk.
void TF_FichaTecnica::walkMarks(const std::function<void(SelectionMarks &)> &change)
{
    if (!MainTable.isActive() || MainTable.isEmpty())
        return;
    PacedProgress progress(*ProgressBarSelecao, MainTable.recordCount());
    SelectionMarks marks(MainTable, QStringLiteral("IMPRIMIR"), [&progress](int row) { progress.step(row); });
    change(marks);
}

void TF_FichaTecnica::b_SelecionarTodosClick()
{
    walkMarks([](SelectionMarks &marks) { marks.markAll(); });
}

void TF_FichaTecnica::b_DesmarcarTodosClick()
{
    walkMarks([](SelectionMarks &marks) { marks.unmarkAll(); });
}

void TF_FichaTecnica::b_InverterSelecaoClick()
{
    walkMarks([](SelectionMarks &marks) { marks.invert(QStringLiteral("ID_FICHA_TECNICA")); });
}

void TF_FichaTecnica::MainTableAfterInsert()
{
    const double id = korva::ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica"));
    MainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).setValue(id);
    MainTable.fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("P"));
    MainTable.fieldByName(QStringLiteral("FATOR")).setValue(1.0);
    MainTable.fieldByName(QStringLiteral("CODIGO_FICHA_TECNICA")).setValue(id);
}

void TF_FichaTecnica::MainTableBeforePost()
{
    const QString tipo = MainTable.fieldByName(QStringLiteral("TIPO")).asString();
    korva::db::Field &descricaoTipo = MainTable.fieldByName(QStringLiteral("DESCRICAO_TIPO"));
    if (tipo.startsWith(u'C'))
        descricaoTipo.setValue(QStringLiteral("Componente"));
    else if (tipo.startsWith(u'P'))
        descricaoTipo.setValue(QStringLiteral("Produto Acabado"));
}

void TF_FichaTecnica::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    MainTable.fieldByName(QStringLiteral("FATOR")).setDisplayFormat(QStringLiteral(",0.0000"));
    // The print mark lives in the list's rows only.
    MainTable.fieldByName(QStringLiteral("IMPRIMIR")).setMemoryOnly(true);
}

void TF_FichaTecnica::MainTableAfterPost()
{
    TF_EntryGrid5::MainTableAfterPost();
}

void TF_FichaTecnica::GravaDocumento()
{
    const double id = MainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat();
    const QString path = MainTable.fieldByName(QStringLiteral("CAMINHO_DOCUMENTO")).asString();
    DocumentStorage::store(*MainTable.database(), id, path, FAlterouImagem);
}

} // namespace korva::sheets
