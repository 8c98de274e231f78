/*
 * Shows a list window over its own cached query, with actions to add, change, delete, filter and
 * print. The constructor wires buttons, menu and query events; the first showing runs FormCreate,
 * and each showing reads the user's rights, opens the query and sets the buttons. Later the
 * query's events and the data source's signals lead back to Ativa_Desativa_Botoes, which derives
 * the states from the rights and from whether there is a row. New, change and delete are empty
 * here for a derived screen to override. Closing keeps the main query open; it is closed when the
 * window is destroyed.
 */
#include "C_EntryGrid5.h"

#include "BusyCursor.h"
#include "C_FiltroGlobal2.h"
#include "CriteriaTable.h"
#include "DataSource.h"
#include "DbGrid.h"
#include "EnterKey.h"
#include "HandlerGuard.h"
#include "Label.h"
#include "LanguageDispatcher.h"
#include "ModuleSession.h"
#include "SpeedButton.h"
#include "TitleClickOrder.h"
#include "ToolBarButtons.h"
#include "TranslationTable.h"
#include "U_Listagem5.h"
#include "UserRights.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

namespace korva::forms {

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent)
    : TF_Global_Form5(parent)
    , MainTable(ModuleSession::database())
    , DS_MainTable(new korva::db::DataSource(this))
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    // A list window is sized by its screen.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // Lifts the size limits, so the window can be resized and maximised; QWIDGETSIZE_MAX is Qt's
    // value for no maximum.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    // The order matters: the menu items link to the buttons, and the query events wired by
    // prepareData end in Ativa_Desativa_Botoes, which uses both.
    buildToolBar();
    buildPopupMenu();
    prepareData();
    buildTranslations();
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // Named with its class because a derived part is already gone in a destructor and its override
    // can no longer run. Guarded, since an exception leaving a destructor would end the program.
    ui::guarded([this] { TF_EntryGrid5::FormDestroy(); });
}

void TF_EntryGrid5::buildToolBar()
{
    auto add = [this](const char *name, const char *caption, const char *hint, QStyle::StandardPixmap glyph) {
        return ui::addSpeedButton(ToolBar1, QString::fromLatin1(name), QString::fromUtf8(caption),
                                  QString::fromUtf8(hint), glyph);
    };
    auto separator = [this](const char *name) {
        QAction *action = ToolBar1->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    Template_Separator1 = separator("Template_Separator1");
    B_Novo = add("B_Novo", "&Novo", "Cria um novo registro", QStyle::SP_FileIcon);
    B_Altera = add("B_Altera", "&Altera", "Altera o registro corrente", QStyle::SP_FileDialogDetailedView);
    B_Exclui = add("B_Exclui", "&Exclui", "Exclui o registro corrente", QStyle::SP_TrashIcon);
    Template_Separator2 = separator("Template_Separator2");
    B_Localiza = add("B_Localiza", "&Localiza", "Localiza um registro", QStyle::SP_FileDialogContentsView);
    B_Pesquisa_Principal = add("B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro",
                               QStyle::SP_FileDialogContentsView);
    // Starts hidden and is given no handler below; a derived screen that shows it has to connect
    // it as well.
    ToolBarButtons::setShown(B_Pesquisa_Principal, false);
    B_Filtro = add("B_Filtro", "&Filtro", "Filtra os dados", QStyle::SP_FileDialogListView);
    B_Print = add("B_Print", "&Imprime", "Imprime relatório de conferência", QStyle::SP_FileDialogInfoView);
    Template_Separator3 = separator("Template_Separator3");
    B_Sair = add("B_Sair", "&Sair", "Fechar a janela", QStyle::SP_DialogCloseButton);

    // The methods are virtual, so a derived screen only overrides them and the buttons and menu
    // items follow.
    ui::connectGuarded(B_Novo, &QToolButton::clicked, this, &TF_EntryGrid5::B_NovoClick);
    ui::connectGuarded(B_Altera, &QToolButton::clicked, this, &TF_EntryGrid5::B_AlteraClick);
    ui::connectGuarded(B_Exclui, &QToolButton::clicked, this, &TF_EntryGrid5::B_ExcluiClick);
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, &TF_EntryGrid5::B_LocalizaClick);
    ui::connectGuarded(B_Filtro, &QToolButton::clicked, this, &TF_EntryGrid5::B_FiltroClick);
    ui::connectGuarded(B_Print, &QToolButton::clicked, this, &TF_EntryGrid5::B_PrintClick);
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, &TF_EntryGrid5::B_SairClick);
}

// Each item clicks its button, so it runs whatever the button runs at that moment.
QAction *TF_EntryGrid5::addMenuItem(const QString &name, const QString &caption, const QKeySequence &shortcut,
                                    QToolButton *button)
{
    QAction *item = PopupMenu1->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    addAction(item); // a shortcut works only on an action of a widget of the window
    // A disabled button ignores click, so a shortcut obeys the same rights and row test as the
    // button.
    ui::connectGuarded(item, &QAction::triggered, this, [button] { button->click(); });
    return item;
}

void TF_EntryGrid5::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = addMenuItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = addMenuItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return),
                          B_Altera);
    // Replaces the single shortcut just set: Qt tells the main Return key from the keypad's Enter,
    // and both should open the row.
    Altera1->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    Exclui1 = addMenuItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                          B_Exclui);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Filtro1 = addMenuItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F),
                          B_Filtro);
    Imprime1 = addMenuItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                           B_Print);
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    // Escape is not a shortcut here; keyPressEvent turns it into a click on the same button.
    Sair1 = addMenuItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { PopupMenu1->popup(mapToGlobal(position)); });
}

void TF_EntryGrid5::buildTranslations()
{
    siLang_F_EntryGrid5 = new i18n::TranslationTable(this);
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    // Slots 1, 2 and 3 are Portuguese, Spanish and English. The key is the object name given in
    // buildToolBar, so the two must be changed together.
    auto caption = [this](const char *name, const char *pt, const char *es, const char *en) {
        const QString objectName = QString::fromLatin1(name);
        siLang_F_EntryGrid5->setCaption(objectName, "text", 1, QString::fromUtf8(pt));
        siLang_F_EntryGrid5->setCaption(objectName, "text", 2, QString::fromUtf8(es));
        siLang_F_EntryGrid5->setCaption(objectName, "text", 3, QString::fromUtf8(en));
    };
    caption("B_Novo", "&Novo", "&Nuevo", "&New");
    caption("B_Altera", "&Altera", "&Edita", "&Edit");
    caption("B_Exclui", "&Exclui", "&Borra", "&Delete");
    caption("B_Localiza", "&Localiza", "En&contra", "&Find");
    caption("B_Filtro", "&Filtro", "&Filtro", "&Filter");
    caption("B_Print", "&Imprime", "&Imprime", "&Print");
    caption("B_Sair", "&Sair", "&Salir", "E&xit");
    siLang_F_EntryGrid5->setString(QStringLiteral("IDS_0"), 1, QStringLiteral("Listagem "));
    siLang_F_EntryGrid5->setString(QStringLiteral("IDS_0"), 2, QStringLiteral("Listado"));
    siLang_F_EntryGrid5->setString(QStringLiteral("IDS_0"), 3, QStringLiteral("Report"));
    ModuleSession::attachLanguage(*siLang_F_EntryGrid5);
}

void TF_EntryGrid5::prepareData()
{
    MainTable.setObjectName(QStringLiteral("MainTable"));
    // An editor handed this query depends on the cache: it saves through applyUpdates, and on
    // closing it asks about changes only when cached updates are on.
    MainTable.setCachedUpdates(true);
    MainTable.setUpdateObject(&UPD_MainTable);
    MainTable.afterOpen = [this](korva::db::Query &) { MainTableAfterOpen(); };
    MainTable.afterPost = [this](korva::db::Query &) { MainTableAfterPost(); };
    MainTable.afterDelete = [this](korva::db::Query &) { MainTableAfterDelete(); };
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(&MainTable);
    // Cached changes undone (a failed delete brings its row back) fire none of the
    // query's events, yet the actions must follow the rows that are there again; so
    // must they once work done with the controls disabled is over.
    const auto followRows = [this] {
        // Signals sent while a row is being inserted or edited are left out, so typing does not
        // switch buttons. A hidden window needs nothing, as FormShow sets them at the next
        // showing.
        if (isVisible() && MainTable.state() == korva::db::Query::State::Browse)
            Ativa_Desativa_Botoes();
    };
    connect(DS_MainTable, &korva::db::DataSource::layoutChanged, this, followRows);
    connect(DS_MainTable, &korva::db::DataSource::valuesChanged, this, followRows);
    // Keeps the criteria of the last confirmed filter between two filter windows, each of which
    // has its own copy.
    Q_Criterio_Filtro2.setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    CriteriaTable::prepare(Q_Criterio_Filtro2, Upd_Criterio, ModuleSession::database());
}

void TF_EntryGrid5::created()
{
    if (m_created)
        return;
    // Set first, so a FormCreate that fails does not run a second time when the window is shown
    // again.
    m_created = true;
    ui::guarded([this] { FormCreate(); });
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // Depends on the right alone, since an empty list must still take its first row.
    B_Novo->setEnabled(!NO_Insert);
    // With three rows and NO_Delete set, change and print are on and delete is off; with no rows
    // or a closed query all three are off. NO_Update plays no part: without that right the editor
    // can still be opened and shows the row read-only.
    const bool hasRow = MainTable.isActive() && !MainTable.isEmpty();
    // A button the screen hides keeps the state it has.
    if (ToolBarButtons::isShown(B_Altera))
        B_Altera->setEnabled(hasRow);
    if (ToolBarButtons::isShown(B_Exclui))
        B_Exclui->setEnabled(hasRow && !NO_Delete);
    if (ToolBarButtons::isShown(B_Print))
        B_Print->setEnabled(hasRow);
    // Copied from the buttons after they are set, so an item also follows a hidden button that
    // kept its state.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

// Gives no direction, unlike CliqueTituloCxGrid, and leaves that choice to TitleClickOrder. A grid
// without a query ignores the click.
void TF_EntryGrid5::CliqueTitulo(korva::ui::DbGrid *grid, int Column)
{
    if (korva::db::Query *query = TitleClickOrder::queryOf(grid))
        TitleClickOrder::apply(*query, grid->column(Column).fieldName, StatementSections::Orderer::Browse);
}

void TF_EntryGrid5::CliqueTituloCxGrid(korva::ui::DbGrid *pGrid, int Column)
{
    // The clicked title decides: the current cell may stand in any other column.
    if (!pGrid || Column < 0 || Column >= pGrid->columns().size())
        return;
    QHeaderView *header = pGrid->horizontalHeader();
    // Only a column already marked ascending turns to DESC. Three clicks on column 2 give ASC,
    // DESC, ASC; a click on column 3 starts again with ASC.
    const bool ascendingNow = header->isSortIndicatorShown() && header->sortIndicatorSection() == Column
                              && header->sortIndicatorOrder() == Qt::AscendingOrder;
    const QString direction = ascendingNow ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // A grid of the same name inside this window is preferred; the clicked one serves when there
    // is none.
    auto *named = findChild<korva::ui::DbGrid *>(pGrid->objectName());
    korva::db::Query *query = TitleClickOrder::queryOf(named ? named : pGrid);
    if (!query)
        return;
    // Ordered before the arrow is moved: if this throws, the arrow still shows the old order and
    // the next click tries the same direction again.
    TitleClickOrder::apply(*query, pGrid->column(Column).fieldName, StatementSections::Orderer::Browse, direction);
    // The view shows the order it now has, so that the next click turns it round.
    header->setSortIndicatorShown(true);
    header->setSortIndicator(Column, ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TF_EntryGrid5::setMainGrid(korva::ui::DbGrid *grid)
{
    using korva::ui::DbGrid;
    // The kind of grid decides which of the three pointers is set, and B_PrintClick later picks
    // from them. A second grid of the same kind replaces the pointer, but the first one stays
    // connected.
    if (grid->isPlainGrid())
        Grid = grid;
    else if (grid->view() == DbGrid::View::Banded)
        cxGridBandTV = grid;
    else
        cxGridTV = grid;
    ui::connectGuarded(grid, &DbGrid::titleClicked, this, [this, grid](int column) {
        if (grid->isPlainGrid())
            CliqueTitulo(grid, column);
        else
            CliqueTituloCxGrid(grid, column);
    });
    ui::connectGuarded(grid, &QAbstractItemView::doubleClicked, this, &TF_EntryGrid5::MainGridDblClick);
}

void TF_EntryGrid5::MainGridDblClick()
{
    // Goes through the button, so a double click obeys its state, for example on an empty list,
    // and reaches the derived screen's B_AlteraClick.
    if (B_Altera->isEnabled())
        B_Altera->click();
}

void TF_EntryGrid5::B_NovoClick()
{
    // The derived screen opens its editor in insert mode.
}

// Empty for the derived screen to override; a double click on the main grid ends here as well.
void TF_EntryGrid5::B_AlteraClick()
{
}

// An override need not refresh the buttons after its delete: MainTableAfterDelete does so, and the
// data source's signals cover a delete that was undone.
void TF_EntryGrid5::B_ExcluiClick()
{
}

void TF_EntryGrid5::B_LocalizaClick()
{
    // With no control focused, typed keys come to the window's own keyPressEvent, which hands them
    // to FormKeyPress.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

// The filter window lives for one action; the criteria it confirmed are offered
// again at the next one.
void TF_EntryGrid5::B_FiltroClick()
{
    auto filter = std::make_unique<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = filter.get();
    // Declared after the window's owner and so run before it: the member is null again before the
    // filter window is destroyed, also when filtering throws.
    const auto forget = qScopeGuard([this] { F_FiltroGlobal2 = nullptr; });
    // The stored criteria go in before the user sees the window. They come back only after OK, so
    // a cancelled filter leaves the stored ones as they were.
    CriteriaTable::copy(Q_Criterio_Filtro2, filter->Q_Criterio);
    filter->Filtro(MainTable);
    if (filter->OK)
        CriteriaTable::copy(filter->Q_Criterio, Q_Criterio_Filtro2);
}

// The check listing of the grid the derived screen named; the report is freed on
// every way out.
void TF_EntryGrid5::B_PrintClick()
{
    // A plain grid wins over the other two and the banded one comes last; if the screen named
    // none, nothing is printed.
    korva::ui::DbGrid *grid = Grid ? Grid : cxGridTV ? cxGridTV : cxGridBandTV;
    if (!grid)
        return;
    // Created without a parent, so this pointer is its only owner.
    auto listing = std::make_unique<TF_Listagem5>();
    listing->CriaRelatorio(*grid);
    listing->QRLabel1->setText(siLang_F_EntryGrid5->string(QStringLiteral("IDS_0")) + windowTitle());
    listing->Preview(this);
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::FormCreate()
{
    // A derived screen creates its editor here.
}

void TF_EntryGrid5::FormShow()
{
    Q_Criterio_Filtro2.refresh();
    // Lets the window paint itself before open blocks the thread on a large list.
    QCoreApplication::processEvents();
    // Must come before open: opening fires MainTableAfterOpen, which already sets the buttons from
    // these flags.
    const UserRights rights = UserRights::read();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;
    {
        // A large list takes a while to open.
        const ui::BusyCursor busy;
        MainTable.open();
    }
    // Not left to afterOpen alone: FormClose keeps MainTable open, so at a second showing open may
    // have nothing to do while the rights just read still have to reach the buttons.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose()
{
    // Only the criteria are closed, and FormShow refreshes them at the next showing. MainTable
    // stays open until FormDestroy.
    Q_Criterio_Filtro2.close();
}

void TF_EntryGrid5::FormDestroy()
{
    MainTable.close();
}

void TF_EntryGrid5::FormKeyPress(QChar &key)
{
    // A true answer from navigate moves the focus to the next control. In this window the method
    // is called from keyPressEvent, thus only while no child control has the focus.
    if (EnterKey::navigate(*this, key, false))
        focusNextPrevChild(true);
}

// Runs at each opening, not just the one in FormShow, so a reopening that brings no rows switches
// change, delete and print off.
void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    // Posts with the controls disabled (a walk over every row) leave the actions to
    // the data source's news once the walk is over.
    if (MainTable.controlsDisabled())
        return;
    Ativa_Desativa_Botoes();
}

// When the last row goes, the query is empty and the actions that need a row are switched off at
// once.
void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Runs before FormShow, so whatever a derived screen creates in FormCreate exists by the time
    // the query opens and fires its events.
    created();
    // A failure to open the query is handled here and does not travel through Qt's event delivery.
    ui::guarded([this] { FormShow(); });
}

void TF_EntryGrid5::done(int result)
{
    // Closing cannot be refused here, unlike in the record editor: the guarded call keeps a
    // failing FormClose from stopping the base's done.
    ui::guarded([this] { FormClose(); });
    TF_Global_Form5::done(result);
}

// Without key preview the rule sees only keys sent to the window itself, that is
// while no control has the focus (after B_Localiza, for one). Escape, also when a
// control passes it on, closes through the exit button.
void TF_EntryGrid5::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        B_Sair->click();
        return;
    }
    const QWidget *focused = focusWidget();
    const bool toTheWindow = !focused || focused == this;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Both Enter keys become a carriage return, so FormKeyPress has one value to test. Keys
    // without text, such as the arrows, give a null character and go straight to the base. Of a
    // longer text only the first character counts.
    QChar key = enter ? QChar(u'\r') : (event->text().isEmpty() ? QChar() : event->text().at(0));
    if (!toTheWindow || key.isNull()) {
        TF_Global_Form5::keyPressEvent(event);
        return;
    }
    ui::guarded([&] { FormKeyPress(key); });
    // A key set to null has been used up. Accepting it keeps it from the dialog's own handling,
    // where Enter could press a default button.
    if (key.isNull())
        event->accept();
    else
        TF_Global_Form5::keyPressEvent(event);
}

} // namespace korva::forms
