/*
 * Lists accounting inconsistencies in a read-only grid and prints them from the same query. The
 * constructor prepares the query and data source, builds the button, grid and report on top of
 * them, and opens the query last. FormCreate() works out the company and period texts, and
 * RelatorioBeforePrint() copies them into the header labels. FormCreate() therefore has to run
 * before printing, or the header gets empty texts.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "DbGrid.h"
#include "EKorvaError.h"
#include "ErrorStatements.h"
#include "GridColumn.h"
#include "HandlerGuard.h"
#include "Label.h"
#include "RelatorioInconsistencia.h"
#include "U_Datamodule_Library.h"
#include "U_KORVA.h"
#include "U_Preview.h"

#include <QHeaderView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva {

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// Called from the constructor's initialiser list, so without a data module the form fails to
// construct instead of holding a null database.
korva::db::Database *sessao()
{
    if (!DataModule_Library)
        throw EKorvaError(QStringLiteral("DataModule_Library não existe."));
    return &DataModule_Library->Database1;
}

korva::ui::GridColumn column(const QString &field, const QString &caption, int width)
{
    korva::ui::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.readOnly = true;
    return c;
}

} // namespace

// Relatorio takes the address of Q_Inconsistencia, so the query must stay declared before it in
// the class: members are built in that order and destroyed in reverse.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(sessao()), Relatorio(&Q_Inconsistencia, QStringLiteral("Relatorio"))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(885, 560);

    Q_Inconsistencia.setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia.setSql(QInconsistenciaSql());
    DS_Inconsistencia.setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia.setAutoEdit(false);
    DS_Inconsistencia.setDataSet(&Q_Inconsistencia);

    buildPrintButton();
    buildGrid();
    buildReport();
    // The list is open as soon as the window exists.
    Q_Inconsistencia.open();
}

// The grid goes before the data source and query it shows.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // As a child widget the grid would otherwise be deleted by the QWidget destructor, which runs
    // after the members it shows are gone. Deleting it here also takes it off its parent, so it is
    // not freed twice.
    delete cxGrid1;
}

void TF_ProcessarContabilizacaoInconsistencia::buildPrintButton()
{
    B_Imprime = new QToolButton(ToolBar1);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Imprime->setText(QStringLiteral("&Imprime"));
    B_Imprime->setToolTip(QStringLiteral("Imprimir o relatório"));
    B_Imprime->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, for instance in the grid.
    B_Imprime->setFocusPolicy(Qt::NoFocus);
    B_Imprime->setFixedSize(70, 26);
    B_Imprime->setFont(B_Sair->font());
    B_Imprime->setPalette(B_Sair->palette());
    ToolBar1->addWidget(B_Imprime);
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this,
                       &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid()
{
    cxGrid1 = new korva::ui::DbGrid(ClientArea);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setKind(korva::ui::DbGrid::Kind::Suite);
    cxGrid1->setReadOnly(true);
    korva::ui::GridColumn empresa = column(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 76);
    empresa.footerFormat = QStringLiteral("Total:,0");
    // DESCRICAO is the query's shortened alias; the report reads DESCRICAO_ERRO instead. The -1
    // gives no pixel width, as the last section is stretched below.
    cxGrid1->setColumns({empresa, column(QStringLiteral("DATA"), QStringLiteral("Data"), 74),
                         column(QStringLiteral("CHAVE"), QStringLiteral("Chave"), 69),
                         column(QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 126),
                         column(QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 146),
                         column(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), -1)});
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true); // the description takes the rest
    cxGrid1->setDataSource(&DS_Inconsistencia);
    auto *layout = new QVBoxLayout(ClientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
}

void TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    // monta() has to run first, because it creates the two labels that are then looked up by name.
    RelatorioInconsistencia::monta(Relatorio);
    pplbEmpresa = Relatorio.pageHeader().itemAs<report::Label>(QStringLiteral("pplbEmpresa"));
    pplbPeriodo = Relatorio.pageHeader().itemAs<report::Label>(QStringLiteral("pplbPeriodo"));
    Relatorio.setBeforePrint([this](report::Report &) { RelatorioBeforePrint(); });
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString format = QStringLiteral("dd/MM/yyyy");
    // The server's clock is asked once for each end, so the text names the same day twice unless
    // midnight falls between the two calls.
    sPeriodoContabil = DataHoraServidor().toString(format) + QStringLiteral(" a ") + DataHoraServidor().toString(format);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // The preview is deleted when this handler ends, although the form is its parent too; deleting
    // a child removes it from the parent's list.
    auto preview = std::make_unique<korva::forms::TF_Preview>(this);
    preview->Execute(Relatorio);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // Replaces the dashes set by the layout. The labels belong to the report, so the pointers are
    // only borrowed.
    pplbEmpresa->setText(sEmpresaContabil);
    pplbPeriodo->setText(sPeriodoContabil);
}

} // namespace korva
