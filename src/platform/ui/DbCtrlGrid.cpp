/*
 * Scrolls a window of equal panels over a query. refresh() works out from the current record which
 * rows are in view, fills the display copies and lays the one editable panel over the current
 * slot. Clicks, the wheel and the scroll bar all end in moveToRow(), which commits pending text
 * and moves the query; the data source's signals then lead back to refresh(). Copies are not bound
 * to the source and are paired with the editable controls by index, so the factory must build the
 * same controls in the same order on every run.
 */
#include "DbCtrlGrid.h"

#include "DataSource.h"
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "Field.h"
#include "FieldText.h"
#include "HandlerGuard.h"
#include "PendingEdits.h"
#include "Query.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace korva::ui {

namespace {

// Labels and other widgets the factory made match none of the three kinds and are left alone.
void bind(QWidget *control, db::DataSource *source)
{
    if (auto *edit = qobject_cast<DbEdit *>(control))
        edit->setDataSource(source);
    else if (auto *combo = qobject_cast<DbComboBox *>(control))
        combo->setDataSource(source);
    else if (auto *check = qobject_cast<DbCheckBox *>(control))
        check->setDataSource(source);
}

QString fieldNameOf(const QWidget *control)
{
    if (auto *edit = qobject_cast<const DbEdit *>(control))
        return edit->fieldName();
    if (auto *combo = qobject_cast<const DbComboBox *>(control))
        return combo->fieldName();
    if (auto *check = qobject_cast<const DbCheckBox *>(control))
        return check->fieldName();
    return QString();
}

bool sameItems(const QComboBox &a, const QComboBox &b)
{
    if (a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i)
        if (a.itemText(i) != b.itemText(i) || a.itemData(i) != b.itemData(i))
            return false;
    return true;
}

// A display copy offers the items its editable original offers now (a window may
// fill a list after the panels were built).
void mirrorItems(DbComboBox &copy, const QComboBox &original)
{
    // refresh() runs on every value change, so an unchanged list is kept rather than cleared and
    // filled again.
    if (sameItems(copy, original))
        return;
    copy.clear();
    for (int i = 0; i < original.count(); ++i)
        copy.addItem(original.itemText(i), original.itemData(i));
}

void showValue(DbComboBox &combo, const QVariant &value)
{
    // A null value is not looked up: the box then shows neither an item nor a placeholder.
    const QString text = value.isNull() ? QString() : db::Field::textOf(value);
    int match = -1;
    if (!text.isEmpty())
        for (int i = 0; i < combo.count(); ++i)
            if (db::Field::textOf(combo.itemValue(i)) == text) {
                match = i;
                break;
            }
    combo.setCurrentIndex(match);
    combo.setPlaceholderText(match < 0 ? text : QString()); // a value outside the list still shows
}

void showValue(DbEdit &edit, const QVariant &value, const db::Field &field)
{
    edit.setText(displayText(value, field.kind(), field.displayFormat()));
    const bool number = field.kind() == db::FieldKind::Number || field.kind() == db::FieldKind::Integer;
    edit.setAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // setText() leaves the cursor at the end, which would scroll a long text; this shows its
    // beginning.
    edit.setCursorPosition(0);
}

} // namespace

DbCtrlGrid::DbCtrlGrid(QWidget *parent)
    : QFrame(parent), m_viewport(new QWidget(this)), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_viewport->setObjectName(QStringLiteral("viewport"));
    m_viewport->installEventFilter(this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    layout->setSpacing(0);
    layout->addWidget(m_viewport, 1);
    layout->addWidget(m_scrollBar);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        // refresh() also moves the scroll bar; the flag tells its changes from the user's, which
        // move the query.
        if (!m_syncingScrollBar)
            guarded([this, value] { moveToRow(value); });
    });
    // Even without a factory this makes empty panels, so that m_edit.widget exists before
    // refresh() and placePanels() use it.
    rebuild();
}

DbCtrlGrid::~DbCtrlGrid() = default;

void DbCtrlGrid::setDataSource(db::DataSource *source)
{
    if (!m_link.setSource(source))
        return;
    if (source) {
        m_link.add(connect(source, &db::DataSource::layoutChanged, this, &DbCtrlGrid::refresh));
        m_link.add(connect(source, &db::DataSource::recordChanged, this, &DbCtrlGrid::refresh));
        m_link.add(connect(source, &db::DataSource::valuesChanged, this, &DbCtrlGrid::refresh));
    }
    // Runs for a null source too, which releases the controls from the old one.
    bindEditPanel();
    refresh();
}

void DbCtrlGrid::setRowCount(int rows)
{
    m_rowCount = std::max(1, rows);
    rebuild();
}

void DbCtrlGrid::setPanelHeight(int height)
{
    m_panelHeight = std::max(1, height);
    rebuild();
}

void DbCtrlGrid::setPanelFactory(PanelFactory factory)
{
    m_factory = std::move(factory);
    rebuild();
}

QWidget *DbCtrlGrid::displayPanel(int slot) const
{
    return slot >= 0 && slot < int(m_display.size()) ? m_display[size_t(slot)].widget : nullptr;
}

DbCtrlGrid::Panel DbCtrlGrid::makePanel(bool editable)
{
    Panel panel;
    auto *frame = new QFrame(m_viewport);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setAutoFillBackground(true);
    if (editable) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight).lighter(185));
        frame->setPalette(palette);
    }
    panel.widget = frame;
    if (m_factory)
        m_factory(*frame);
    // The search is recursive, so widgets nested inside a control are listed as well. A widget's
    // index here is what pairs a copy with its editable original.
    for (QWidget *control : frame->findChildren<QWidget *>())
        panel.controls.push_back(control);
    return panel;
}

void DbCtrlGrid::rebuild()
{
    // Cleared before the panels go: the keys are pointers to their widgets, and events sent during
    // deletion still pass through eventFilter().
    m_displayParts.clear();
    for (Panel &panel : m_display)
        delete panel.widget;
    m_display.clear();
    delete m_edit.widget;
    m_edit = Panel();

    for (int slot = 0; slot < m_rowCount; ++slot) {
        Panel panel = makePanel(false);
        panel.widget->setObjectName(QStringLiteral("displayPanel%1").arg(slot));
        panel.widget->installEventFilter(this);
        // The panel itself is entered as control -1, so a click beside the controls still selects
        // the row but is not forwarded.
        m_displayParts.insert(panel.widget, {slot, -1});
        for (int i = 0; i < int(panel.controls.size()); ++i) {
            QWidget *control = panel.controls[size_t(i)];
            control->setObjectName(QString());
            // Keeps Tab and clicks from giving a copy the focus.
            control->setFocusPolicy(Qt::NoFocus);
            control->installEventFilter(this);
            m_displayParts.insert(control, {slot, i});
        }
        m_display.push_back(std::move(panel));
    }
    // Made last, so that its controls follow whatever precedes the grid in tab order.
    m_edit = makePanel(true);
    m_edit.widget->setObjectName(QStringLiteral("editPanel"));
    followItemLists();
    // With the defaults this is 8 * 29 = 232 pixels, and the grid adds its frame at top and
    // bottom. Both kinds of panel must exist by now, since a resize of the viewport calls
    // placePanels().
    m_viewport->setFixedHeight(m_rowCount * m_panelHeight);
    setFixedHeight(m_rowCount * m_panelHeight + 2 * frameWidth());
    bindEditPanel();
    refresh();
}

// The copies offer the items of their editable originals, also when a window fills
// a list after the panels were made.
void DbCtrlGrid::followItemLists()
{
    for (QWidget *control : m_edit.controls)
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // A rebuild makes new boxes with new models, so these connections are made again each
            // time. The copies' own models are not followed, so filling them in mirrorItems() does
            // not start another refresh.
            QAbstractItemModel *items = combo->model();
            connect(items, &QAbstractItemModel::rowsInserted, this, &DbCtrlGrid::refresh);
            connect(items, &QAbstractItemModel::rowsRemoved, this, &DbCtrlGrid::refresh);
            connect(items, &QAbstractItemModel::modelReset, this, &DbCtrlGrid::refresh);
            connect(items, &QAbstractItemModel::dataChanged, this, &DbCtrlGrid::refresh);
        }
}

void DbCtrlGrid::bindEditPanel()
{
    for (QWidget *control : m_edit.controls)
        bind(control, m_link.source());
}

// Shows the rows around the current one: the current row stays in view, and no
// slot stays empty while rows above the top are hidden.
void DbCtrlGrid::refresh()
{
    const db::Query *q = query();
    const bool active = q && q->isActive();
    const int count = active ? q->recordCount() : 0;
    // recNo() counts from 1 and rows here from 0; -1 stands for no current row.
    const int current = active && count > 0 ? q->recNo() - 1 : -1;
    // The upper bound keeps the last slot filled: 20 records in 8 slots allow a top row of 12 at
    // most, and 5 records allow only 0. The steps below then shift the window just far enough to
    // hold the current row. From top row 0, current row 12 gives 12 - 8 + 1 = 5 and lands in slot
    // 7.
    m_topRow = std::clamp(m_topRow, 0, std::max(0, count - m_rowCount));
    if (current >= 0 && current < m_topRow)
        m_topRow = current;
    else if (current >= m_topRow + m_rowCount)
        m_topRow = current - m_rowCount + 1;
    m_currentSlot = current >= 0 ? current - m_topRow : 0;

    for (int slot = 0; slot < int(m_display.size()); ++slot) {
        Panel &panel = m_display[size_t(slot)];
        const int row = m_topRow + slot;
        if (row < count)
            fillDisplay(panel, row);
        panel.widget->setVisible(row < count);
    }
    // The editable panel stays visible without any rows, in slot 0. raise() keeps it above the
    // display panel of the same slot.
    m_edit.widget->show();
    m_edit.widget->raise();
    placePanels();

    // setRange() can clamp the value and emit valueChanged just as setValue() does, so the flag
    // covers both. The bar's value is the current row, not the top one: 20 records give the range
    // 0 to 19.
    m_syncingScrollBar = true;
    m_scrollBar->setRange(0, std::max(0, count - 1));
    m_scrollBar->setPageStep(m_rowCount);
    m_scrollBar->setValue(std::max(0, current));
    m_syncingScrollBar = false;
}

void DbCtrlGrid::placePanels()
{
    const int width = m_viewport->width();
    for (int slot = 0; slot < int(m_display.size()); ++slot)
        m_display[size_t(slot)].widget->setGeometry(0, slot * m_panelHeight, width, m_panelHeight);
    m_edit.widget->setGeometry(0, m_currentSlot * m_panelHeight, width, m_panelHeight);
}

// Needs an active query and a row below its record count, which refresh() checks before the call.
// Values are read by row number, so the current record does not move.
void DbCtrlGrid::fillDisplay(Panel &panel, int row)
{
    const db::Query *q = query();
    for (size_t i = 0; i < panel.controls.size(); ++i) {
        QWidget *control = panel.controls[i];
        const db::Field *field = q->findField(fieldNameOf(control));
        const QVariant value = field ? q->rowValue(row, field->index()) : QVariant();
        if (auto *combo = qobject_cast<DbComboBox *>(control)) {
            // Items come from the editable box at the same index and must be in place before
            // showValue() looks for a match.
            if (i < m_edit.controls.size())
                if (auto *original = qobject_cast<const QComboBox *>(m_edit.controls[i]))
                    mirrorItems(*combo, *original);
            showValue(*combo, value);
        } else if (auto *edit = qobject_cast<DbEdit *>(control)) {
            if (field)
                showValue(*edit, value, *field);
            else
                edit->clear();
        } else if (auto *check = qobject_cast<DbCheckBox *>(control)) {
            check->setChecked(!value.isNull() && db::Field::textOf(value) == check->checkedValue());
        }
    }
}

bool DbCtrlGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        placePanels();
    const auto part = m_displayParts.constFind(watched);
    // True ends the event here, so the copy does not see it.
    if (part != m_displayParts.constEnd() && displayEvent(part->first, part->second, event))
        return true;
    return QFrame::eventFilter(watched, event);
}

// What reaches a display panel: the mouse makes its row current and goes on to the
// editable panel; nothing else may change the copies.
bool DbCtrlGrid::displayEvent(int slot, int control, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            guarded([&] { clickedInto(slot, control, mouse); });
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // The rest of a click that began here, while the editable panel covers this one.
        if (slot == m_currentSlot && control >= 0)
            forwardMouse(control, static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // One row per event, however large the delta; turning the wheel away from the user is
        // positive and moves up.
        if (delta != 0)
            guarded([&] { moveBy(delta > 0 ? -1 : 1); });
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    // Painting, resizing and the like go on to the copy as usual.
    default:
        return false;
    }
}

void DbCtrlGrid::clickedInto(int slot, int control, QMouseEvent *event)
{
    // With top row 5, a click in slot 2 asks for row 7. The move has to bring m_currentSlot up to
    // date through refresh() before the test below; if another slot is current afterwards, the
    // click goes no further. An exception from the move also ends the click here.
    moveToRow(m_topRow + slot);
    if (control < 0 || slot != m_currentSlot || size_t(control) >= m_edit.controls.size())
        return;
    QWidget *target = m_edit.controls[size_t(control)];
    // A press passed on by sendEvent() does not give focus as a real one does, so the focus is set
    // here, under the same policy.
    if (target->isEnabled() && (target->focusPolicy() & Qt::ClickFocus))
        target->setFocus(Qt::MouseFocusReason);
    forwardMouse(control, event);
}

void DbCtrlGrid::forwardMouse(int control, QMouseEvent *event)
{
    if (size_t(control) >= m_edit.controls.size())
        return;
    QWidget *target = m_edit.controls[size_t(control)];
    // The local position can be reused unchanged because the copy and its original lie at the same
    // place in panels of equal size, one over the other.
    QMouseEvent copy(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                     event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &copy);
}

void DbCtrlGrid::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        guarded([&] { moveBy(delta > 0 ? -1 : 1); });
    // Accepting the event keeps a surrounding scroll area from scrolling as well.
    event->accept();
}

void DbCtrlGrid::moveBy(int rows)
{
    const db::Query *q = query();
    // The sum may lie one row outside the query; moveToRow() clamps it, so at either end nothing
    // happens.
    if (q && q->isActive() && !q->isEmpty())
        moveToRow(q->recNo() - 1 + rows);
}

// Typed text belongs to the row it was typed for: it reaches the field before
// another row becomes current.
void DbCtrlGrid::moveToRow(int row)
{
    db::Query *q = query();
    if (!q || !q->isActive() || q->isEmpty()) {
        // No row to go to: the refresh puts the scroll bar back in step.
        refresh();
        return;
    }
    row = std::clamp(row, 0, q->recordCount() - 1);
    // A click into the current row ends here, so text being typed there stays pending.
    if (row == q->recNo() - 1)
        return;
    try {
        commitPendingEdits(m_edit.widget);
        // Records are numbered from 1, so row 7 is record 8.
        q->moveTo(row + 1);
    } catch (...) {
        refresh(); // the scroll bar goes back to the row that stayed current
        throw;
    }
}

} // namespace korva::ui
