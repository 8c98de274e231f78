/*
 * Edits one process entry of a sheet through data-bound controls and refuses to save it while its
 * process code is empty or unknown. The controls are bound to the sheet editor's DS_Processo,
 * while the handlers reach the row through MainTable. A typed code and one picked in the search
 * both end in DBEdit1Exit, which fills in the description. Grava then checks the code against the
 * database before the base class saves.
 */
#include "U_FichaTecnicaDetalheProcesso.h"

#include "Abort.h"
#include "C_PesquisaGlobal5.h"
#include "Cursor.h"
#include "Database.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "HandlerGuard.h"
#include "MessageService.h"
#include "Query.h"
#include "SheetStatements.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_KORVA.h"
#include "UiServices.h"
#include "WidgetKeyAction.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::sheets {

TF_FichaTecnicaDetalheProcesso::TF_FichaTecnicaDetalheProcesso(TF_FichaTecnicaDetalhe &editor, QWidget *parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_FichaTecnicaDetalheProcesso"));
    setWindowTitle(QStringLiteral("Detalhes Processo"));
    setFixedDesignSize(480, 280);
    korva::db::DataSource *source = &editor.DS_Processo;
    // Captures locals by reference, so it may be called only while the constructor runs; handlers
    // that live longer capture this instead.
    auto bound = [&](const char *name, const char *field) {
        auto *edit = new korva::ui::DbEdit(ClientArea);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setDataSource(source);
        edit->setFieldName(QString::fromLatin1(field));
        return edit;
    };
    DBEdit1 = bound("DBEdit1", "ID_PROCESSO");
    DBEdit1->OnExit = [this](korva::ui::DbEdit &) { DBEdit1Exit(); };
    b_PesquisaProcesso = new QToolButton(ClientArea);
    b_PesquisaProcesso->setObjectName(QStringLiteral("b_PesquisaProcesso"));
    b_PesquisaProcesso->setText(QStringLiteral("..."));
    // Without focus on click, pressing the button does not by itself move focus out of DBEdit1 and
    // run its exit handler before the search.
    b_PesquisaProcesso->setFocusPolicy(Qt::NoFocus);
    korva::ui::connectGuarded(b_PesquisaProcesso, &QToolButton::clicked, this,
                              &TF_FichaTecnicaDetalheProcesso::b_PesquisaProcessoClick);
    // F3 clicks the button rather than calling the search directly, so key and mouse share one
    // guarded handler and disabling the button blocks both.
    new korva::ui::WidgetKeyAction(DBEdit1, QStringLiteral("PesquisaProcessoF3"), QStringLiteral("Pesquisa"),
                                   QKeySequence(Qt::Key_F3), [this] {
                                       if (b_PesquisaProcesso->isEnabled())
                                           b_PesquisaProcesso->click();
                                   });
    DBTextDescricaoProcesso = bound("DBTextDescricaoProcesso", "DESCRICAO_PROCESSO");
    // The user cannot type here; DBEdit1Exit writes the field from code.
    DBTextDescricaoProcesso->setDataReadOnly(true);
    DBTextDescricaoProcesso->setFrame(false);
    DBTextDescricaoProcesso->setFocusPolicy(Qt::NoFocus);
    QFont bold = DBTextDescricaoProcesso->font();
    bold.setBold(true);
    DBTextDescricaoProcesso->setFont(bold);
    DBEditOrdem = bound("DBEditOrdem", "ORDEM");

    auto check = [&](const char *name, const char *caption, const char *field) {
        // Captions contain accents, as in "Produção", and need UTF-8 decoding; object and field
        // names are plain ASCII, so Latin-1 is enough for them.
        auto *box = new korva::ui::DbCheckBox(QString::fromUtf8(caption), ClientArea);
        box->setObjectName(QString::fromLatin1(name));
        box->setDataSource(source);
        box->setFieldName(QString::fromLatin1(field));
        box->setValues(QStringLiteral("1"), QStringLiteral("0"));
        return box;
    };
    DBCheckBoxAgruparOrdemProducao =
        check("DBCheckBoxAgruparOrdemProducao", "Agrupar por Ordem de Produção", "AGRUPAR_ORDEM_PRODUCAO");
    DBCheckBoxAgruparComponente = check("DBCheckBoxAgruparComponente", "Agrupar por Componente", "AGRUPAR_COMPONENTE");
    DBCheckBoxAgruparCor = check("DBCheckBoxAgruparCor", "Agrupar por Cor", "AGRUPAR_COR");
    DBCheckBoxExibirMateriaPrima = check("DBCheckBoxExibirMateriaPrima", "Exibir Matéria-Prima", "EXIBIR_MATERIA_PRIMA");

    auto *layout = new QVBoxLayout(ClientArea);
    auto *form = new QFormLayout;
    auto *process = new QHBoxLayout;
    process->addWidget(DBEdit1);
    process->addWidget(b_PesquisaProcesso);
    process->addWidget(DBTextDescricaoProcesso, 1);
    form->addRow(QStringLiteral("Processo"), process);
    form->addRow(QStringLiteral("Ordem"), DBEditOrdem);
    layout->addLayout(form);
    auto *options = new QGroupBox(QStringLiteral("Opções"), ClientArea);
    options->setObjectName(QStringLiteral("GroupBoxOpcoes"));
    auto *optionsLayout = new QVBoxLayout(options);
    for (korva::ui::DbCheckBox *box : {DBCheckBoxAgruparOrdemProducao, DBCheckBoxAgruparComponente,
                                       DBCheckBoxAgruparCor, DBCheckBoxExibirMateriaPrima})
        optionsLayout->addWidget(box);
    layout->addWidget(options);
    layout->addStretch();
    DBEdit1->setFocus();
}

TF_FichaTecnicaDetalheProcesso::~TF_FichaTecnicaDetalheProcesso() = default;

void TF_FichaTecnicaDetalheProcesso::FormCreate()
{
    TF_DetailGrid5::FormCreate();
    // Set after the base step, so this choice stands whatever that step assigns.
    FirstTabField = DBEdit1;
}

void TF_FichaTecnicaDetalheProcesso::Grava()
{
    korva::db::Query &table = *MainTable;
    // In Browse state there is no pending change to check, so control goes straight to the base
    // save.
    if (table.state() != korva::db::Query::State::Browse) {
        const korva::db::Field &process = table.fieldByName(QStringLiteral("ID_PROCESSO"));
        QString refused;
        // Null is tested first, so an empty code gets its own message and costs no query.
        if (process.isNull())
            refused = QStringLiteral("É necessário informar o processo!");
        else if (!processExists(process.value()))
            refused = QStringLiteral("Processo não encontrado!");
        if (!refused.isEmpty()) {
            korva::ui::UiServices::current().messages().error(refused);
            DBEdit1->setFocus();
            // Leaves before the base save is reached, so the refused row keeps its pending values
            // for correction.
            throw korva::ui::Abort();
        }
    }
    TF_DetailGrid5::Grava();
}

bool TF_FichaTecnicaDetalheProcesso::processExists(const QVariant &process) const
{
    const auto count = MainTable->database()->openQuery(ProcessCountSql().join(u'\n'),
                                                         {{QStringLiteral("id_processo"), process}});
    // A count of 1 gives true; a count of 0, or no row at all, gives false.
    return count->next() && count->value(0).toDouble() > 0;
}

void TF_FichaTecnicaDetalheProcesso::b_PesquisaProcessoClick()
{
    DBEdit1->setFocus();
    const QVariant code = F_PesquisaGlobal5->Open(ProcessLookupSql(), 1, 2, 3, pgWordSearch, {});
    // No code came back from the search, so the row and its state stay untouched.
    if (code.isNull())
        return;
    korva::db::Query &table = *MainTable;
    // Only a row in Browse needs switching to edit; one already being inserted or edited keeps its
    // state.
    if (table.state() == korva::db::Query::State::Browse)
        table.edit();
    table.fieldByName(QStringLiteral("ID_PROCESSO")).setValue(code);
    // Setting the field from code is not a focus change, so the description is refreshed
    // explicitly.
    DBEdit1Exit();
}

void TF_FichaTecnicaDetalheProcesso::DBEdit1Exit()
{
    // The constructor attaches this handler without setting MainTable, so it must tolerate a null
    // one.
    if (!MainTable)
        return;
    korva::db::Query &table = *MainTable;
    // Merely tabbing through an unedited row must not write to it.
    if (table.state() == korva::db::Query::State::Browse)
        return;
    // An unknown code is not refused here; that waits for Grava, so the user can leave the field
    // freely.
    table.fieldByName(QStringLiteral("DESCRICAO_PROCESSO"))
        .setValue(korva::BuscaValor(QStringLiteral("korva_pcp.processo"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_PROCESSO"), QString(),
                                    table.fieldByName(QStringLiteral("ID_PROCESSO")).value()));
}

} // namespace korva::sheets
