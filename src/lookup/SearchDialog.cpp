/*
 * Assembles a modal search window and runs the common part of a database search. The constructor
 * builds the widgets and wires buttons, menu items and title clicks to virtual handlers, so a
 * variant supplies searchClicked and DBGrid1TitleClick and inherits the rest. When Query opens,
 * its fields become the grid's columns, and a reset of the grid's model refits their widths. A
 * variant's search can end in settleSearch, which closes the window or leaves it open on the first
 * row; currentValue then reads the current row. attachDatabase gives Query the module's database
 * and has to come before a search.
 */
#include "SearchDialog.h"

#include "Abort.h"
#include "DbGrid.h"
#include "Field.h"
#include "HandlerGuard.h"
#include "ModalService.h"
#include "SpeedButton.h"
#include "U_Datamodule_Library.h"
#include "UiServices.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace korva::lookup {

namespace {

QAction *menuItem(QMenu *menu, const QString &objectName, const QString &caption, const QList<QKeySequence> &keys)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(objectName);
    item->setShortcuts(keys);
    return item;
}

// Qt has separate codes for the main Return key and the keypad Enter, so both are listed. The list
// is built during static initialization; a dialog constructed by another file's static initializer
// could find it not yet built.
const QList<QKeySequence> EnterKeys{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};

} // namespace

SearchDialog::SearchDialog(const SearchButton &button, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(560, 380);
    Query.setObjectName(QStringLiteral("Query"));
    // The call goes through this, so a variant's override of QueryAfterOpen runs at each open.
    Query.afterOpen = [this](db::Query &) { QueryAfterOpen(); };
    DataSource1.setObjectName(QStringLiteral("DataSource1"));
    DataSource1.setAutoEdit(false);
    DataSource1.setDataSet(&Query);

    // The order matters: buildMenus uses DBGrid1 and Word_Search, the layout takes the finished
    // bars and grid, and connectHandlers needs the buttons and actions to exist.
    buildToolBar(button);
    buildPanel();
    buildGrid();
    buildMenus(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    connectHandlers();
}

SearchDialog::~SearchDialog() = default;

void SearchDialog::buildToolBar(const SearchButton &button)
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    B_OK = ui::addSpeedButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QString(),
                              QStyle::SP_DialogOkButton);
    B_Cancela = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString(),
                                   QStyle::SP_DialogCancelButton);
    m_searchButton = ui::addSpeedButton(ToolBar1, button.objectName, button.caption, button.hint,
                                        QStyle::SP_FileDialogContentsView);
    // A tool-bar widget is shown and hidden through its action.
    for (QAction *action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == m_searchButton)
            m_searchButtonAction = action;
}

void SearchDialog::buildPanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->installEventFilter(this);
    m_panelLayout = new QHBoxLayout(Panel1);
    m_panelLayout->setContentsMargins(4, 4, 4, 4);
    m_panelLayout->addWidget(Word_Search, 1);
}

void SearchDialog::buildGrid()
{
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont titles = DBGrid1->horizontalHeader()->font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    DBGrid1->setDataSource(&DataSource1);
    // Mouse events of a scroll area arrive at its viewport, so a filter on DBGrid1 itself would
    // miss the double click that eventFilter looks for.
    DBGrid1->viewport()->installEventFilter(this);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, &SearchDialog::fitColumns);
}

// Rows that differ only at the end of a long name must be told apart: each column is
// as wide as its title and the rows shown need.
void SearchDialog::fitColumns()
{
    DBGrid1->resizeColumnsToContents();
}

void SearchDialog::buildMenus(const SearchButton &button)
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(PopupMenu1, QStringLiteral("Pesquisar1"), button.menuCaption, {QKeySequence(Qt::Key_F3)});
    PopupMenu1->addSeparator();
    OK1 = menuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), EnterKeys);
    Cancela1 = menuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                        {QKeySequence(Qt::Key_Escape)});
    for (QAction *item : {Pesquisar1, OK1, Cancela1}) {
        item->setShortcutContext(Qt::WindowShortcut);
        addAction(item); // a shortcut works only on an action of a widget of the window
    }
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Enter in the search text reaches it through the text's key handling (eventFilter),
    // so that it never competes with OK1.
    Localizar1 = menuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), EnterKeys);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(mapToGlobal(at)); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport; mapping through the grid would shift the menu by the height of the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(Word_Search->mapToGlobal(at)); });
}

// The handlers are pointers to virtual members, resolved at call time, so overrides in a variant
// run although the connections are made in the base constructor. Double click and Enter in the
// search text come through eventFilter instead.
void SearchDialog::connectHandlers()
{
    ui::connectGuarded(B_OK, &QToolButton::clicked, this, &SearchDialog::B_OKClick);
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, &SearchDialog::B_CancelaClick);
    ui::connectGuarded(m_searchButton, &QToolButton::clicked, this, &SearchDialog::searchClicked);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, &SearchDialog::Pesquisar1Click);
    ui::connectGuarded(OK1, &QAction::triggered, this, &SearchDialog::OK1Click);
    ui::connectGuarded(Cancela1, &QAction::triggered, this, &SearchDialog::Cancela1Click);
    ui::connectGuarded(Localizar1, &QAction::triggered, this, &SearchDialog::Localizar1Click);
    ui::connectGuarded(DBGrid1, &ui::DbGrid::titleClicked, this, &SearchDialog::DBGrid1TitleClick);
}

void SearchDialog::B_OKClick()
{
    accept();
}

void SearchDialog::B_CancelaClick()
{
    reject();
}

void SearchDialog::OK1Click()
{
    B_OKClick();
}

void SearchDialog::Cancela1Click()
{
    B_CancelaClick();
}

void SearchDialog::Pesquisar1Click()
{
    searchClicked();
}

void SearchDialog::Localizar1Click()
{
    // An exception leaves before the focus moves. If the variant's search calls settleSearch and
    // several rows are found, its Abort therefore keeps the focus where it was.
    searchClicked();
    DBGrid1->setFocus();
}

void SearchDialog::DBGrid1DblClick()
{
    B_OKClick();
}

void SearchDialog::FormShow() {}

void SearchDialog::QueryAfterOpen()
{
    QList<ui::GridColumn> columns;
    for (int i = 0; i < Query.fieldCount(); ++i) {
        ui::GridColumn column;
        column.fieldName = Query.field(i).fieldName();
        column.caption = column.fieldName;
        columns << column;
    }
    DBGrid1->setColumns(columns);
}

// Closes each way to start a search together: the button goes through its tool bar action, the
// text with its Enter key goes with the panel, and a disabled Pesquisar1 no longer answers F3.
void SearchDialog::setSearchPanelShown(bool shown)
{
    if (m_searchButtonAction)
        m_searchButtonAction->setVisible(shown);
    Panel1->setVisible(shown);
    Pesquisar1->setEnabled(shown);
}

void SearchDialog::attachDatabase()
{
    if (!DataModule_Library)
        throw std::logic_error("the search dialogs need DataModule_Library");
    Query.setDatabase(&DataModule_Library->Database1);
}

bool SearchDialog::runModal()
{
    return ui::UiServices::current().modal().exec(*this) == QDialog::Accepted;
}

QVariant SearchDialog::currentValue(int position) const
{
    // This test comes before the range check, so a wrong position is reported only when there is a
    // row to read. With three fields, position 1 reads field 0 and position 3 reads field 2, while
    // 0 and 4 throw.
    if (!Query.isActive() || Query.isEmpty())
        return QVariant();
    if (position < 1 || position > Query.fieldCount())
        throw std::out_of_range("the search has no column " + std::to_string(position));
    return Query.field(position - 1).value();
}

// Tells one row from several by stepping the cursor instead of counting: if the query is not at
// its end after first and next, a second row exists. An empty result returns at once and leaves
// the dialog open.
void SearchDialog::settleSearch(bool closeOnSingleRow)
{
    if (Query.isEmpty())
        return;
    Query.first();
    Query.next();
    if (!Query.eof()) {
        Query.first();
        // Throwing, not returning, also stops whatever the calling handler would do next, so
        // callers must not rely on code after this call when several rows match.
        throw ui::Abort();
    }
    if (closeOnSingleRow)
        accept();
}

// The cast is unchecked, so call this only for key events. eventFilter tests the type first;
// ShortcutOverride and KeyPress both carry a QKeyEvent.
bool SearchDialog::isEnter(QEvent *event) const
{
    const auto *key = static_cast<QKeyEvent *>(event);
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool SearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search) {
        // The search text keeps Enter for itself: Localizar1 instead of OK1.
        if (event->type() == QEvent::ShortcutOverride && isEnter(event)) {
            // Accepting the override tells Qt not to match the key against the window's shortcuts,
            // OK1 among them. The key then comes back as an ordinary KeyPress, which the next
            // branch turns into a search.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isEnter(event)) {
            Localizar1->trigger();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down)
            return enterGrid();
    } else if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // This handler is called directly and not through connectGuarded, so it needs its own
        // guard to keep exceptions from escaping into Qt's event delivery.
        ui::guarded([this] { DBGrid1DblClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Every handler of the window (key, mouse, focus, show, close) runs inside the guard.
bool SearchDialog::event(QEvent *event)
{
    return ui::guardedEvent(event, [&] { return QDialog::event(event); });
}

// Down in the search text reaches the rows listed, on the current one.
bool SearchDialog::enterGrid()
{
    // With no rows the focus stays in the text, and false lets the line edit handle the Down key
    // itself.
    if (DBGrid1->model()->rowCount() == 0)
        return false;
    DBGrid1->setFocus(Qt::TabFocusReason);
    // Focus alone does not give the view a current cell, so when it has none the grid's selected
    // index is applied again. The query must have a row for that.
    if (!DBGrid1->currentIndex().isValid() && Query.isActive() && !Query.isEmpty())
        DBGrid1->setSelectedIndex(DBGrid1->selectedIndex());
    return true;
}

void SearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitColumns(); // the fonts of the shown window decide the widths
    if (m_centredOnScreen)
        if (const QScreen *screen = this->screen()) {
            // The frame includes the title bar and borders, and move also positions the frame, so
            // both use the same rectangle. A 560x400 frame in a 1920x1040 work area at the origin
            // lands at (680, 320).
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    // Runs last, so an override of FormShow finds the columns fitted and the window placed.
    ui::guarded([this] { FormShow(); });
}

} // namespace korva::lookup
