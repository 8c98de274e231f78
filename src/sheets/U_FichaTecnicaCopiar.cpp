/*
 * Asks for an origin sheet and a new description and has the server copy one into the other; the
 * sheet list runs it through copiarFichaTecnica. The origin is known either by the key the list
 * handed over, while the field still shows that sheet's code, or by the code typed. Leaving the
 * field, the search and OK all run the same exit step, which only refreshes the description shown.
 * The id to copy is resolved afresh on OK, and refusals throw Abort, so the base class's OK step
 * is reached only after the copy has run.
 */
#include "U_FichaTecnicaCopiar.h"

#include "Abort.h"
#include "BindParam.h"
#include "BusyCursor.h"
#include "Field.h"
#include "HandlerGuard.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ModuleSession.h"
#include "Query.h"
#include "SheetSearch.h"
#include "SheetStatements.h"
#include "U_KORVA.h"
#include "UiServices.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <memory>

namespace korva::sheets {

namespace {

ui::MessageService &messages()
{
    return ui::UiServices::current().messages();
}

// The codes are numbers: a text that reads as none names no sheet, and is not sent to
// an engine that would refuse to compare it with a number.
bool couldBeCode(const QString &text)
{
    // The C locale keeps the point as the decimal sign whatever the user's settings, so "12.5"
    // reads as a number everywhere. An empty or blank text fails the conversion and so names no
    // sheet.
    bool ok = false;
    QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *made = new QLabel(text, parent);
    made->setObjectName(name);
    return made;
}

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *made = new QLineEdit(parent);
    made->setObjectName(name);
    return made;
}

} // namespace

const QString TF_FichaTecnicaCopiar::CopiaEfetuada = QStringLiteral("Cópia efetuada com sucesso !");

TF_FichaTecnicaCopiar::TF_FichaTecnicaCopiar(QWidget *parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_FichaTecnicaCopiar"));
    setWindowTitle(QStringLiteral("Copiar Ficha Técnica..."));
    setFixedSize(460, 140);
    // Has to come first: the event filter, the click connection and the tab order below all use
    // the widgets it creates.
    buildControls();
    EdFichaOrigem->installEventFilter(this);
    ui::connectGuarded(b_ficha, &QToolButton::clicked, this, &TF_FichaTecnicaCopiar::b_fichaClick);
    // The new description comes first in the tab order and has the focus at the start.
    setTabOrder(EdDescricaoNovaFicha, EdFichaOrigem);
    EdDescricaoNovaFicha->setFocus();
}

// QDialog hides itself in its own destructor, when this part is gone: the focus
// leaving the origin field then must not reach its exit step.
TF_FichaTecnicaCopiar::~TF_FichaTecnicaCopiar()
{
    EdFichaOrigem->removeEventFilter(this);
}

void TF_FichaTecnicaCopiar::buildControls()
{
    Label1 = label(ClientArea, QStringLiteral("Label1"), QStringLiteral("Ficha Técnica Origem"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdFichaOrigem = edit(ClientArea, QStringLiteral("EdFichaOrigem"));
    EdFichaOrigem->setFixedWidth(90);
    b_ficha = new QToolButton(ClientArea);
    b_ficha->setObjectName(QStringLiteral("b_ficha"));
    b_ficha->setAutoRaise(true);
    // Without focus of its own, the button does not take the focus from the origin field when
    // clicked, so a click does not set off the exit step before the search.
    b_ficha->setFocusPolicy(Qt::NoFocus);
    b_ficha->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b_ficha->setFixedSize(23, 22);
    lbDescricaoFicha = label(ClientArea, QStringLiteral("lbDescricaoFicha"), QStringLiteral("-"));
    lbDescricaoFicha->setFixedWidth(230);
    QFont bold = lbDescricaoFicha->font();
    bold.setBold(true);
    lbDescricaoFicha->setFont(bold);
    QPalette navy = lbDescricaoFicha->palette();
    navy.setColor(QPalette::WindowText, Qt::darkBlue);
    lbDescricaoFicha->setPalette(navy);
    Label2 = label(ClientArea, QStringLiteral("Label2"), QStringLiteral("Descrição"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdDescricaoNovaFicha = edit(ClientArea, QStringLiteral("EdDescricaoNovaFicha"));

    auto *grid = new QGridLayout(ClientArea);
    grid->setContentsMargins(10, 12, 10, 12);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EdFichaOrigem, 0, 1);
    grid->addWidget(b_ficha, 0, 2);
    grid->addWidget(lbDescricaoFicha, 0, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(EdDescricaoNovaFicha, 1, 1, 1, 3);
    grid->setColumnStretch(3, 1);
}

bool TF_FichaTecnicaCopiar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != EdFichaOrigem)
        return TFilter5::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // A message box or a menu over the window leaves the field where it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The filter sees the event before the field does, and the event is still passed on below,
        // so the field completes its own handling of the lost focus.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::guarded([this] { EdFichaOrigemExit(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // The handler takes the key by reference and sets it to 0 to say that it has used it up.
        // F3 comes back as 0 and is kept from the field, while a letter comes back unchanged and
        // is typed as usual.
        int key = keyEvent->key();
        ui::guarded([&] { EdFichaOrigemKeyDown(key, keyEvent->modifiers()); });
        if (key == 0)
            return true;
    }
    return TFilter5::eventFilter(watched, event);
}

void TF_FichaTecnicaCopiar::setOrigem(double idFichaTecnica, const QString &codigo, const QString &descricao)
{
    // Key and code are kept as a pair: the code is what later shows whether the field still stands
    // for this key. Setting the text here does not run the exit step, so the list's description is
    // shown as given.
    m_idSelecionada = idFichaTecnica;
    m_codigoSelecionado = codigo;
    EdFichaOrigem->setText(codigo);
    lbDescricaoFicha->setText(descricao);
}

std::optional<double> TF_FichaTecnicaCopiar::chaveSelecionada() const
{
    // With key 57 handed over under code "120", the field reading "120" or " 120 " gives 57.
    // Typing "121" gives nothing and leaves the search to the code; typing "120" again gives 57
    // once more, since the pair is not cleared.
    if (m_idSelecionada && EdFichaOrigem->text().trimmed() == m_codigoSelecionado.trimmed())
        return m_idSelecionada;
    return std::nullopt;
}

void TF_FichaTecnicaCopiar::b_fichaClick()
{
    // The button takes no focus, so the field is given it here and has it again when the search
    // closes.
    EdFichaOrigem->setFocus();
    const QVariant codigo = SheetSearch::codigo(CopyOriginLookupSql());
    if (codigo.isNull())
        return;
    EdFichaOrigem->setText(korva::db::Field::textOf(codigo));
    // Setting the text does not move the focus, so no exit event would follow; the step is run by
    // hand to show the description of the code found.
    EdFichaOrigemExit();
}

void TF_FichaTecnicaCopiar::EdFichaOrigemKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_F3)
        return;
    key = 0;
    b_fichaClick();
}

void TF_FichaTecnicaCopiar::EdFichaOrigemExit()
{
    // The description is read again by key. If the sheet is gone, the string stays empty and the
    // label is blanked.
    if (const std::optional<double> selected = chaveSelecionada()) {
        QString descricao;
        idPorChave(*selected, &descricao);
        lbDescricaoFicha->setText(descricao);
        return;
    }
    // An unreadable code only clears the label; refusing it with a message is left to OK, so the
    // user can leave the field freely.
    if (!couldBeCode(EdFichaOrigem->text())) {
        lbDescricaoFicha->clear();
        return;
    }
    const QVariant descricao = BuscaValor(QStringLiteral("korva_pcp.ficha_tecnica"), QStringLiteral("descricao"),
                                          QStringLiteral("codigo_ficha_tecnica"), QString(), EdFichaOrigem->text());
    lbDescricaoFicha->setText(korva::db::Field::textOf(descricao));
}

void TF_FichaTecnicaCopiar::SpeedButton2Click()
{
    // OK may be triggered while the focus is still in the origin field, so the description is
    // brought up to date before the question quotes it.
    EdFichaOrigemExit();
    if (!messages().confirm(QStringLiteral("Deseja copiar a ficha técnica ") + lbDescricaoFicha->text()
                            + QStringLiteral(" ?")))
        throw ui::Abort();
    // The origin is checked before the description, and each check throws when it refuses, so copy
    // runs only with a sheet that was found and a text that is not blank.
    const double idOrigem = idFichaOrigem();
    checkDescription();
    copy(idOrigem);
    TFilter5::SpeedButton2Click();
}

double TF_FichaTecnicaCopiar::idFichaOrigem()
{
    const std::optional<double> selected = chaveSelecionada();
    // A selected sheet that has gone is not looked for again by its code: another sheet sharing
    // that code would otherwise be copied in its place.
    const std::optional<double> id = selected ? idPorChave(*selected) : idPorCodigo();
    if (!id) {
        messages().error(QStringLiteral("Ficha técnica inválida !"));
        EdFichaOrigem->setFocus();
        throw ui::Abort();
    }
    return *id;
}

std::optional<double> TF_FichaTecnicaCopiar::idPorCodigo() const
{
    if (!couldBeCode(EdFichaOrigem->text()))
        return std::nullopt;
    korva::db::Query query(&korva::forms::ModuleSession::requireDatabase());
    query.setSql(CopyOriginIdSql());
    bindParam(query, QStringLiteral("codigo_ficha_tecnica"), EdFichaOrigem->text(), korva::db::FieldKind::Text);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    // Where several sheets share the code, the first row the statement returns decides.
    return query.fieldByName(QStringLiteral("id_ficha_tecnica")).asFloat();
}

// The sheet may have gone since the list was read.
std::optional<double> TF_FichaTecnicaCopiar::idPorChave(double id, QString *descricao) const
{
    korva::db::Query query(&korva::forms::ModuleSession::requireDatabase());
    query.setSql(CopyOriginByKeySql());
    bindParam(query, QStringLiteral("id_ficha_tecnica"), id, korva::db::FieldKind::Number);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    // Written only when the sheet is found; otherwise the caller's string keeps the value it had.
    if (descricao)
        *descricao = query.fieldByName(QStringLiteral("descricao")).asString();
    return id;
}

void TF_FichaTecnicaCopiar::checkDescription()
{
    // Spaces alone count as no description, but the text goes to the copy as typed, with any
    // spaces around it.
    if (!EdDescricaoNovaFicha->text().trimmed().isEmpty())
        return;
    messages().error(QStringLiteral("Informe a descrição da nova ficha técnica !"));
    EdDescricaoNovaFicha->setFocus();
    throw ui::Abort();
}

void TF_FichaTecnicaCopiar::copy(double idOrigem)
{
    korva::db::Query query(&korva::forms::ModuleSession::requireDatabase());
    query.setSql(CopySheetSql());
    bindParam(query, QStringLiteral("p_id_ficha_tecnica_origem"), idOrigem, korva::db::FieldKind::Number);
    bindParam(query, QStringLiteral("p_descricao_nova_ficha"), EdDescricaoNovaFicha->text(), korva::db::FieldKind::Text);
    // Lives until the method ends, also when the statement throws.
    const ui::BusyCursor busy;
    query.execSql();
}

bool copiarFichaTecnica(QWidget *owner, korva::db::Query &mainTable)
{
    auto window = std::make_unique<TF_FichaTecnicaCopiar>(owner);
    // With the list closed or empty the window opens without an origin and the user types or
    // searches a code.
    if (mainTable.isActive() && !mainTable.isEmpty())
        window->setOrigem(mainTable.fieldByName(QStringLiteral("ID_FICHA_TECNICA")).asFloat(),
                          mainTable.fieldByName(QStringLiteral("CODIGO_FICHA_TECNICA")).asString(),
                          mainTable.fieldByName(QStringLiteral("DESCRICAO")).asString());
    if (ui::UiServices::current().modal().exec(*window) != QDialog::Accepted)
        return false;
    messages().information(TF_FichaTecnicaCopiar::CopiaEfetuada);
    // Created after the message, so it covers the reading of the rows and not the time the user
    // takes to answer.
    const ui::BusyCursor busy;
    mainTable.close();
    mainTable.open();
    return true;
}

} // namespace korva::sheets
