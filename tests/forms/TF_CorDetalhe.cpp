/*
 * Builds the colour editor's controls in code and records the runs of its show handler. The two
 * edit boxes work on the caller's data source, so what is typed goes into the caller's row, while
 * both grids share a query of processes that the editor owns. That query gets its statement in the
 * constructor and is opened in FormShow, so a test can still change the statement before the
 * window is shown.
 */
#include "TF_CorDetalhe.h"

#include "DbEdit.h"
#include "DbGrid.h"
#include "ModuleSession.h"
#include "SampleWidgets.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::test {

TF_CorDetalhe::TF_CorDetalhe(korva::db::DataSource *callerSource, QWidget *parent)
    : TF_DetailGrid5(parent), Q_Processo(korva::forms::ModuleSession::database())
{
    setObjectName(QStringLiteral("F_CorDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Cor"));
    setFixedSize(520, 480);
    auto *layout = new QVBoxLayout(ClientArea);
    edtCodigo = addNamed<korva::ui::DbEdit>(ClientArea, layout, QStringLiteral("edtCodigo"));
    edtCodigo->setDataSource(callerSource);
    edtCodigo->setFieldName(QStringLiteral("ID_COR"));
    edtDescricao = addNamed<korva::ui::DbEdit>(ClientArea, layout, QStringLiteral("edtDescricao"));
    edtDescricao->setDataSource(callerSource);
    edtDescricao->setFieldName(QStringLiteral("DESCRICAO"));
    b_Pesquisa = addNamed<QToolButton>(ClientArea, layout, QStringLiteral("b_Pesquisa"));
    b_Pesquisa->setAutoRaise(true);
    b_Limpar = addNamed<QPushButton>(ClientArea, layout, QStringLiteral("b_Limpar"));
    // A push button in a QDialog is an automatic default unless told otherwise, and Enter would
    // then click it instead of moving on in the editor.
    b_Limpar->setAutoDefault(false);

    Q_Processo.setObjectName(QStringLiteral("Q_Processo"));
    Q_Processo.setSql({QStringLiteral("select id_processo, descricao"), QStringLiteral("  from korva_pcp.processo")});
    DS_Processo.setDataSet(&Q_Processo);
    DBGrid1 = addNamed<korva::ui::DbGrid>(ClientArea, layout, QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({gridColumn(QStringLiteral("ID_PROCESSO"), QStringLiteral("Processo")),
                         gridColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))});
    DBGrid1->setDataSource(&DS_Processo);
    cxGrid1 = addNamed<korva::ui::DbGrid>(ClientArea, layout, QStringLiteral("cxGrid1"));
    cxGrid1->setKind(korva::ui::DbGrid::Kind::Suite);
    cxGrid1->setDataSource(&DS_Processo);
    memObs = addNamed<QPlainTextEdit>(ClientArea, layout, QStringLiteral("memObs"));
    setDetailGrid(DBGrid1, b_Pesquisa);
    // The control the design makes active.
    edtCodigo->setFocus();
}

void TF_CorDetalhe::FormShow(QObject *sender)
{
    TF_DetailGrid5::FormShow(sender);
    // A call without a sender is kept as an empty name, so the list still counts that run.
    shows << (sender ? sender->objectName() : QString());
    Q_Processo.open();
}

} // namespace korva::test
