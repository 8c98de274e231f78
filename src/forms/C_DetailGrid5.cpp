/*
 * Runs a modal editor over one row of a query that belongs to the caller. A mode call stores the
 * query, puts the row in insert or edit state where the mode needs it and waits in the modal loop;
 * ExcluiRegistro deletes without a window. Buttons, menu shortcuts and Escape share the same click
 * handlers, and closing goes through done to FormClose, which can ask about unsaved changes and
 * refuse. Saves and deletes apply cached updates inside EmTransacao and commit the cache
 * afterwards. For the read-only display AlteraRegistro sets a flag, FormActivate records the
 * controls in SavedObjects, and NovoRegistro restores them.
 */
#include "C_DetailGrid5.h"

#include "DatabaseError.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "EnterKey.h"
#include "KeyPreview.h"
#include "HandlerGuard.h"
#include "LanguageDispatcher.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ModuleSession.h"
#include "PendingEdits.h"
#include "Query.h"
#include "SpeedButton.h"
#include "TitleClickOrder.h"
#include "TranslationTable.h"
#include "U_KORVA.h"
#include "UiServices.h"
#include "UserRights.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace korva::forms {

namespace {

using korva::db::Query;

// Insert counts as well as Edit, so a new row that was never posted is cancelled after the modal
// loop just like a half-changed one.
bool isEditing(const Query &query)
{
    return query.state() == Query::State::Insert || query.state() == Query::State::Edit;
}

// A query without a database ends in a DatabaseError that names it, before any transaction is
// begun.
korva::db::Database &databaseOf(const Query &query)
{
    if (!query.database())
        throw korva::db::DatabaseError(QStringLiteral("query %1 has no database").arg(query.objectName()));
    return *query.database();
}

// Null counts as no, so a dead QPointer or an unset FirstTabField can be passed as it is.
// isVisible also needs the parents to be shown, which rules out a field on a hidden page.
bool canTakeFocus(const QWidget *widget)
{
    return widget && widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus;
}

// The button's own state, whatever its tool bar's.
bool ownEnabled(const QWidget *widget)
{
    // isEnabled would also be false when just the tool bar is disabled. ConsultaRegistro would
    // then write that back as the button's own state, and the button would stay off after the bar
    // is enabled again.
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

} // namespace

// The tool bar is built first because the menu items link to its buttons. FormCreate is not called
// here: during construction a virtual call cannot reach a derived editor's override, so created
// runs it later.
TF_DetailGrid5::TF_DetailGrid5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    buildToolBar();
    buildPopupMenus();
    buildTranslations();
    // Held as a value so that the read-only display can empty it and put it back; the call inside
    // is virtual and still reaches an override of FormShow.
    OnShow = [this](QObject *sender) { FormShow(sender); };
    new ui::KeyPreview(*this, [this](QChar &key) { FormKeyPress(key); });
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::buildToolBar()
{
    Template_Separator1 = ToolBar1->addSeparator();
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    B_Novo = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                QStringLiteral("Gravar e inserir um registro"), QStyle::SP_FileIcon);
    B_Grava = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                 QStringLiteral("Gravar e fechar a tela"), QStyle::SP_DialogSaveButton);
    Template_Separator2 = ToolBar1->addSeparator();
    Template_Separator2->setObjectName(QStringLiteral("Template_Separator2"));
    B_Sair = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton);
    // These are pointers to virtual methods, so a click runs the derived editor's override without
    // another connection.
    ui::connectGuarded(B_Novo, &QToolButton::clicked, this, &TF_DetailGrid5::B_NovoClick);
    ui::connectGuarded(B_Grava, &QToolButton::clicked, this, &TF_DetailGrid5::B_GravaClick);
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, &TF_DetailGrid5::B_SairClick);
}

// Leaves the shortcut context at Qt's default; the callers set it afterwards, window-wide for
// PopupMenu1 and bound to a widget for PopupMenu2.
QAction *TF_DetailGrid5::addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                                     const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

void TF_DetailGrid5::buildPopupMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = addMenuItem(PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Grava1 = addMenuItem(PopupMenu1, QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                         QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Sair1 = addMenuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    // Each item clicks its button, so it runs whatever the button runs at that moment.
    const std::pair<QAction *, QToolButton *> links[] = {{Novo1, B_Novo}, {Grava1, B_Grava}, {Sair1, B_Sair}};
    for (const auto &[item, button] : links) {
        item->setShortcutContext(Qt::WindowShortcut);
        addAction(item); // a shortcut works only on an action of a widget of the window
        // click does nothing on a disabled button, so Ctrl+S cannot save while B_Grava is off,
        // even if the item itself were still enabled.
        ui::connectGuarded(item, &QAction::triggered, this, [button] { button->click(); });
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { PopupMenu1->popup(mapToGlobal(position)); });

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = addMenuItem(PopupMenu2, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                            QKeySequence(Qt::Key_Insert));
    Modifica1 = addMenuItem(PopupMenu2, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                            QKeySequence(Qt::Key_Return));
    Exclui1 = addMenuItem(PopupMenu2, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                          QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Limits the keys to the widget that carries the items and its children, so Return means
    // Modifica1 there and stays free for the rest of the window.
    for (QAction *item : PopupMenu2->actions())
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

void TF_DetailGrid5::buildTranslations()
{
    siLang_F_DetailGrid5 = new i18n::TranslationTable(this);
    siLang_F_DetailGrid5->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));
    // Slots 1, 2 and 3 hold Portuguese, Spanish and English. The texts are read as UTF-8 because
    // some, such as "&Añade", go beyond ASCII.
    auto caption = [this](const char *name, const char *pt, const char *es, const char *en) {
        const QString objectName = QString::fromLatin1(name);
        siLang_F_DetailGrid5->setCaption(objectName, "text", 1, QString::fromUtf8(pt));
        siLang_F_DetailGrid5->setCaption(objectName, "text", 2, QString::fromUtf8(es));
        siLang_F_DetailGrid5->setCaption(objectName, "text", 3, QString::fromUtf8(en));
    };
    caption("B_Novo", "&Novo", "&Nuevo", "&New");
    caption("B_Sair", "&Sair", "&Salir", "E&xit");
    caption("Adiciona1", "&Adiciona", "&Añade", "&Adds");
    caption("Exclui1", "&Exclui", "&Borra", "&Delete");
    auto string = [this](const char *id, const char *pt, const char *es, const char *en) {
        const QString key = QString::fromLatin1(id);
        siLang_F_DetailGrid5->setString(key, 1, QString::fromUtf8(pt));
        siLang_F_DetailGrid5->setString(key, 2, QString::fromUtf8(es));
        siLang_F_DetailGrid5->setString(key, 3, QString::fromUtf8(en));
    };
    string("IDS_0", "Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?");
    string("IDS_1", "Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?");
    ModuleSession::attachLanguage(*siLang_F_DetailGrid5);
}

void TF_DetailGrid5::created()
{
    if (m_created)
        return;
    // Set before FormCreate runs, so a FormCreate that fails is not repeated at the next showing.
    m_created = true;
    ui::guarded([this] { FormCreate(); });
}

// Novo, Altera, Grava and Cancela reach the query through here, so calling one before a mode call
// throws instead of following a null pointer.
Query &TF_DetailGrid5::mainTable() const
{
    if (!MainTable)
        throw std::logic_error("TF_DetailGrid5: no MainTable");
    return *MainTable;
}

// ExcluiRegistro and ConsultaRegistro do not call this: during them the three flags keep the
// values of the last insert or change call, or false before the first.
void TF_DetailGrid5::readRights()
{
    const UserRights rights = UserRights::read();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
}

// Button and item are switched together, since the Insert key belongs to the item and the click to
// the button.
void TF_DetailGrid5::applyInsertRight()
{
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

// Entry 0 holds the show handler and the later entries one control each: with a count of 3, OnShow
// comes back and two controls are restored. With a count of 0 OnShow is left as it is.
void TF_DetailGrid5::undoReadOnlyDisplay()
{
    for (int i = 0; i < SavedObjectsCount; ++i) {
        if (i == 0)
            OnShow = SavedObjects[0].OnShow;
        else
            SavedObjects[size_t(i)].restore();
        SavedObjects[size_t(i)] = TSavedObject();
    }
    SavedObjectsCount = 0;
    // A change call that failed before its window was shown can leave the request standing; it
    // must not turn the coming insert read-only.
    SaveObjectsNow = false;
}

// Shows the window for a mode call; a row the user left unsaved is dropped after it.
void TF_DetailGrid5::showModal()
{
    Query &table = mainTable();
    // A guard, so the row is also dropped when the modal call throws. It holds the table itself
    // and not MainTable, which a nested mode call could point elsewhere. After a successful save
    // the table is no longer editing and nothing is cancelled.
    auto dropUnsaved = qScopeGuard([&table] {
        if (isEditing(table))
            table.cancel();
    });
    ui::UiServices::current().modal().exec(*this);
}

void TF_DetailGrid5::NovoRegistro(Query &MTable)
{
    MainTable = &MTable;
    readRights();
    undoReadOnlyDisplay();
    // Comes after the undo, which gives B_Novo back its recorded state; the right just read must
    // have the last word.
    applyInsertRight();
    Novo();
    showModal();
}

void TF_DetailGrid5::AlteraRegistro(Query &MTable)
{
    MainTable = &MTable;
    readRights();
    // An earlier read-only display emptied OnShow and left the handler in entry 0. It is put back
    // because showEvent runs it before FormActivate detaches it again.
    if (!OnShow)
        OnShow = SavedObjects[0].OnShow;
    applyInsertRight();
    // Only a request. FormActivate carries it out after the show handler, so controls which that
    // handler enables are switched off too.
    SaveObjectsNow = NO_Update;
    // Runs even without the change right: the row is in edit state behind the read-only display,
    // FormClose asks nothing, and showModal cancels it at the end.
    Altera();
    showModal();
}

// An answer other than Yes counts as a refusal.
bool TF_DetailGrid5::askToConfirm(const QString &id)
{
    return ui::UiServices::current().messages().show(ui::MessageKind::Confirmation, siLang_F_DetailGrid5->string(id),
                                                     ui::MessageButtons::YesNo)
           == ui::MessageAnswer::Yes;
}

void TF_DetailGrid5::ExcluiRegistro(Query &MTable, bool Pergunta, TModalResult Retorno)
{
    // When the user is asked, the caller's Retorno is overwritten: with Pergunta true and Retorno
    // mrYes, a No still deletes nothing.
    if (Pergunta)
        Retorno = askToConfirm(QStringLiteral("IDS_0")) ? mrYes : mrNo;
    if (Retorno != mrYes)
        return;
    MainTable = &MTable;
    // Taken before the delete, because afterwards the current position belongs to another row.
    const int deletedAt = MTable.recNo();
    korva::EmTransacao(
        databaseOf(MTable),
        [&] {
            MTable.deleteRow();
            MTable.applyUpdates();
            if (OnCommit)
                OnCommit(true);
        },
        [this, &MTable, deletedAt] {
            // Discards the cached delete first; until then the row is not there for moveTo to
            // find.
            Cancela();
            // The row comes back as the current one, also when it was the last: a
            // second delete must not hit its neighbour.
            MTable.moveTo(deletedAt);
        });
    // Stays outside the transaction, so the cached delete is still there to be undone if applying
    // or committing it fails.
    MTable.commitUpdates();
}

// Shows the row without starting an edit, so there is nothing to drop afterwards and the modal
// service is called directly. Saving and inserting are off for this showing only.
void TF_DetailGrid5::ConsultaRegistro(Query &MTable)
{
    MainTable = &MTable;
    const bool grava = ownEnabled(B_Grava);
    const bool novo = ownEnabled(B_Novo);
    const bool grava1 = Grava1->isEnabled();
    const bool novo1 = Novo1->isEnabled();
    // Gives back the states found, not plain true: if B_Novo was already off for lack of the
    // insert right, it stays off. As a guard it also runs when the modal call throws.
    auto restore = qScopeGuard([&] {
        B_Grava->setEnabled(grava);
        B_Novo->setEnabled(novo);
        Grava1->setEnabled(grava1);
        Novo1->setEnabled(novo1);
    });
    for (QWidget *button : {static_cast<QWidget *>(B_Grava), static_cast<QWidget *>(B_Novo)})
        button->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    ui::UiServices::current().modal().exec(*this);
}

void TF_DetailGrid5::Novo()
{
    mainTable().insert();
}

void TF_DetailGrid5::Altera()
{
    mainTable().edit();
}

void TF_DetailGrid5::Grava()
{
    Query &table = mainTable();
    korva::EmTransacao(
        databaseOf(table),
        [&] {
            // post moves the row into the change cache, applyUpdates sends the cache to the
            // database, and OnCommit can add work that stands or falls with the same transaction.
            // post also ends the edit state, which is why the failure branch calls Altera to
            // reopen the row.
            table.post();
            table.applyUpdates();
            if (OnCommit)
                OnCommit(false);
        },
        [this, &table] {
            // The change stays cached, so the next save tries it again.
            if (table.isActive() && !table.isEmpty())
                Altera();
        });
    // The cache is cleared only once the transaction has gone through; earlier, a failed save
    // would have nothing left to repeat.
    table.commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    // Goes before OnCancel, so the handler already sees the rows as they were.
    mainTable().cancelUpdates();
    if (OnCancel)
        OnCancel();
}

// A tool button click or a shortcut can leave the focus in the field being typed in. This imitates
// leaving it, so its text is stored and its exit handler runs before a save, then returns the
// focus.
void TF_DetailGrid5::ExecutaOnExit()
{
    // Guarded pointers, since an exit handler may destroy the very control it belongs to.
    const QPointer<QWidget> focused = focusWidget();
    const QPointer<ui::DbEdit> edit = qobject_cast<ui::DbEdit *>(focused.data());
    std::function<void(ui::DbEdit &)> handler;
    // Taken off the control so that clearFocus does not run it too; it must run once, at the end.
    if (edit)
        handler = std::exchange(edit->OnExit, {});
    // Also runs when the handler throws: the control gets its handler back and the user returns to
    // the field, while the exception keeps the caller from saving.
    auto giveBack = qScopeGuard([&] {
        if (edit)
            edit->OnExit = handler;
        if (canTakeFocus(focused))
            focused->setFocus();
    });
    // The typed text reaches its field also when the window is not the active one
    // (and so would not see the focus leave).
    ui::commitPendingEdits(this);
    if (focused)
        focused->clearFocus();
    // Comes last, so the handler finds the typed value already in its field.
    if (edit && handler)
        handler(*edit);
}

void TF_DetailGrid5::CliqueTitulo(korva::ui::DbGrid *grid, int Column)
{
    // A grid without a query ignores the click. The order is marked as an editor's; the list
    // window passes Browse instead.
    if (Query *query = TitleClickOrder::queryOf(grid))
        TitleClickOrder::apply(*query, grid->column(Column).fieldName, StatementSections::Orderer::Editor);
}

void TF_DetailGrid5::setDetailGrid(korva::ui::DbGrid *grid, QAbstractButton *doubleClickButton)
{
    // The lambda keeps the grid, so several detail grids in one editor each order their own query.
    ui::connectGuarded(grid, &korva::ui::DbGrid::titleClicked, this,
                       [this, grid](int column) { CliqueTitulo(grid, column); });
    if (!doubleClickButton)
        return;
    ui::connectGuarded(grid, &QAbstractItemView::doubleClicked, this, [doubleClickButton] {
        if (doubleClickButton->isEnabled())
            doubleClickButton->click();
    });
}

void TF_DetailGrid5::B_NovoClick()
{
    // The order matters: pending text, save, new row. An exception in the first two steps stops
    // here, and no new row is inserted over unsaved work.
    ExecutaOnExit();
    Grava();
    Novo();
    // Calls FormShow directly, not through OnShow, to bring the focus back to the first field for
    // the next record.
    FormShow(B_Novo);
}

void TF_DetailGrid5::B_GravaClick()
{
    // An exception here or in Grava skips close, so the window stays open with the user's input.
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick()
{
    // Neither saves nor asks; close leads to done, and FormClose puts the question.
    close();
}

void TF_DetailGrid5::FormCreate()
{
    // Overwrites both handlers, so a derived editor sets its own after calling this method.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // Taken before the first showing; it may be null, and FormShow then leaves the focus alone.
    FirstTabField = focusWidget();
}

void TF_DetailGrid5::FormShow(QObject *sender)
{
    Q_UNUSED(sender)
    if (canTakeFocus(FirstTabField))
        FirstTabField->setFocus();
}

void TF_DetailGrid5::FormActivate()
{
    // Runs at each activation and again from showEvent; the flag lets the takeover happen once per
    // change call.
    if (!SaveObjectsNow)
        return;
    // After an earlier change call entry 0 holds the handler already and the
    // controls are recorded: their states from before that call stay.
    if (SavedObjectsCount == 0) {
        // Entry 0 is reserved for the handler, so the count is at least 1 when takeOverControls
        // searches from entry 1.
        SavedObjects[0] = TSavedObject();
        SavedObjects[0].OnShow = OnShow;
        SavedObjectsCount = 1;
    }
    OnShow = nullptr;
    takeOverControls();
    // Cleared last, so a takeover that throws is tried again at the next activation.
    SaveObjectsNow = false;
}

// Disables every speed button but B_Sair and every menu item but Sair1, and makes
// every classic data grid read-only. A control already recorded is only switched
// off again. Controls beyond the table's room are left alone, so nothing stays
// disabled that cannot be given back.
void TF_DetailGrid5::takeOverControls()
{
    // Searches all descendants, not just direct children, so the menu items and the controls of a
    // derived editor are reached. Objects of other classes come back with an empty name and are
    // skipped.
    const QList<QObject *> components = findChildren<QObject *>();
    for (QObject *component : components) {
        const QString className = TSavedObject::classOf(component);
        if (className.isEmpty())
            continue;
        if ((className == TSavedObject::SpeedButton && component->objectName() == QLatin1String("B_Sair"))
            || (className == TSavedObject::MenuItem && component->objectName() == QLatin1String("Sair1")))
            continue;
        const auto used = SavedObjects.begin() + SavedObjectsCount;
        const bool recorded = std::any_of(SavedObjects.begin() + 1, used, [component](const TSavedObject &entry) {
            return entry.SavedObject == component;
        });
        // A throwaway entry switches the control off without recording it: its state is by now the
        // disabled one and would replace the true one.
        if (recorded) {
            TSavedObject().takeOver(component, className);
        } else if (SavedObjectsCount < int(SavedObjects.size())) {
            SavedObjects[size_t(SavedObjectsCount)].takeOver(component, className);
            ++SavedObjectsCount;
        }
    }
}

void TF_DetailGrid5::FormClose(bool &canClose)
{
    // Returning early leaves canClose true, so the window closes without a question.
    if (!MainTable || NO_Update)
        return;
    Query &table = *MainTable;
    // Brings the text still in the focused control into the row, so the test below counts it as a
    // change.
    if (isEditing(table))
        ExecutaOnExit();
    // One of the two signs of change is enough to ask. A query without cached updates closes
    // without a question.
    if (!table.cachedUpdates() || !(table.updatesPending() || korva::RegistroAlterado(&table)))
        return;
    switch (ui::UiServices::current().messages().show(ui::MessageKind::Confirmation,
                                                      siLang_F_DetailGrid5->string(QStringLiteral("IDS_1")),
                                                      ui::MessageButtons::YesNoCancel)) {
    case ui::MessageAnswer::Yes:
        Grava(); // a failure keeps the window open
        break;
    case ui::MessageAnswer::No:
        Cancela();
        break;
    // Cancel, or another answer, keeps the window open and the changes untouched.
    default:
        canClose = false;
        break;
    }
}

void TF_DetailGrid5::FormKeyPress(QChar &key)
{
    if (EnterKey::navigate(*this, key, true))
        focusNextPrevChild(true);
}

void TF_DetailGrid5::done(int result)
{
    // Starts as false and is set only after FormClose has returned, so an exception from a failed
    // save leaves the window open.
    bool canClose = false;
    ui::guarded([&] {
        bool close = true;
        FormClose(close);
        canClose = close;
    });
    if (canClose)
        TF_Global_Form5::done(result);
}

bool TF_DetailGrid5::event(QEvent *event)
{
    // Guarded because an exception must not travel through Qt's event delivery.
    if (event->type() == QEvent::WindowActivate)
        ui::guarded([this] { FormActivate(); });
    return TF_Global_Form5::event(event);
}

// The show handler, then the activation: a modal window shown is the active one,
// also where the platform never reports it.
void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Must precede the show handler: FormCreate sets the FirstTabField that FormShow focuses.
    created();
    if (OnShow)
        ui::guarded([this] { OnShow(this); });
    ui::guarded([this] { FormActivate(); });
}

// Escape that reaches the window as a key (its shortcut did not take it) closes
// through the exit button too, never straight through the dialog's own rejection.
void TF_DetailGrid5::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        B_Sair->click();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

} // namespace korva::forms
