#include "NumEdit.h"

#include "NumEditFormat.h"
#include "NumEditKeyFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <utility>

namespace korva::lookup {

namespace {

// QLineEdit keeps this many pixels between its contents rectangle and the text.
constexpr int kLineEditHorizontalMargin = 2;
constexpr int kLineEditVerticalMargin = 1;

// Window switches and pop-up menus take the keyboard away without leaving the control.
bool suspendsEditing(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || reason == Qt::MenuBarFocusReason;
}

bool isRefusedControl(QChar c)
{
    return (c.unicode() < 0x20 || c.unicode() == 0x7f) && !NumEditKeyFilter::isAllowedControl(c);
}

bool insertsText(QChar c)
{
    return c.isPrint();
}

QString textAfterTyping(const NumEditKeyFilter::State &state, const NumEditKeyFilter::Decision &decision)
{
    const QString text = decision.text.value_or(state.text);
    const bool collapsed = decision.text || decision.caret;
    const int caret = collapsed ? decision.caret.value_or(state.caret) : state.caret;
    const int selected = collapsed ? 0 : state.selectionLength;
    return text.left(caret) + decision.character + text.mid(caret + selected);
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent), m_beep([] { QApplication::beep(); })
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(NumEditFormat().editForm(0, m_decimals));
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(*this);
    });
}

TNumEdit::~TNumEdit() = default;

double TNumEdit::Value() const
{
    return NumEditFormat().parse(text());
}

void TNumEdit::setValue(double value)
{
    setText(NumEditFormat().editForm(value, m_decimals));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(quint8 decimals)
{
    const double value = Value();
    m_decimals = decimals;
    setText(NumEditFormat().editForm(value, m_decimals));
    if (hasFocus())
        selectAll();
    update();
}

Qt::Alignment TNumEdit::Alignment() const
{
    return alignment() & Qt::AlignHorizontal_Mask;
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == Alignment())
        return;
    QLineEdit::setAlignment(horizontal | (this->alignment() & Qt::AlignVertical_Mask));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

QString TNumEdit::paintedText() const
{
    return NumEditFormat().paintedForm(Value(), m_decimals, m_showSeparator);
}

void TNumEdit::setBeep(std::function<void()> beep)
{
    m_beep = std::move(beep);
}

void TNumEdit::beep() const
{
    if (m_beep)
        m_beep();
}

// --- focus -----------------------------------------------------------------

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    if (m_editing && suspendsEditing(event->reason())) {
        QLineEdit::focusInEvent(event);
        return;
    }
    m_editing = true;
    m_clickEntered = event->reason() == Qt::MouseFocusReason;
    setText(NumEditFormat().editForm(Value(), m_decimals));
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter(*this);
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    if (!m_editing || suspendsEditing(event->reason())) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (leavesWithinWindow() && !inRange()) {
        refuseLeaving();
        return;
    }
    m_editing = false;
    update();
    QLineEdit::focusOutEvent(event);
    if (OnExit)
        OnExit(*this);
}

bool TNumEdit::inRange() const
{
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double value = Value();
    return value >= m_minValue && value <= m_maxValue;
}

// The check applies when the focus moves to another control of this window; a control
// being hidden or disabled, or a focus cleared to nowhere, cannot be held back.
bool TNumEdit::leavesWithinWindow() const
{
    const QWidget *next = QApplication::focusWidget();
    return next && next != this && next->window() == window() && isVisible() && isEnabled();
}

void TNumEdit::refuseLeaving()
{
    // Qt is still handing the focus over: taking it back without a reason sends no
    // further focus events, so the other control neither enters nor leaves. It is done
    // before OnOutOfRange so that a message box shown there returns the focus here.
    setFocus(Qt::NoFocusReason);
    selectAll();
    update();
    if (OnOutOfRange)
        OnOutOfRange(*this);
    else
        beep();
}

// --- keyboard --------------------------------------------------------------

bool TNumEdit::event(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QLineEdit::event(event);
    // Undo, select-all and the like are refused here, so the window's shortcuts win.
    const bool handled = QLineEdit::event(event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (const auto typed = typedCharacter(*key); typed && isRefusedControl(*typed))
        key->ignore();
    return handled;
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyDown) {
        OnKeyDown(*this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    const std::optional<QChar> typed = typedCharacter(*event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar character = *typed;
    if (OnKeyPress) {
        OnKeyPress(*this, character);
        if (character.isNull()) {
            event->accept();
            return;
        }
    }
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    typeCharacter(character);
    event->accept();
}

void TNumEdit::keyReleaseEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyUp) {
        OnKeyUp(*this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyReleaseEvent(event);
}

// The character a key types, as the filter sees it: printable text, Backspace, the
// clipboard keys as their control characters, and Ctrl+letter as the control character
// it stands for (refused). Enter, Esc, Tab, Delete and the moving keys type nothing.
std::optional<QChar> TNumEdit::typedCharacter(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Copy))
        return QChar(NumEditKeyFilter::kCopy);
    if (event.matches(QKeySequence::Paste))
        return QChar(NumEditKeyFilter::kPaste);
    if (event.matches(QKeySequence::Cut))
        return QChar(NumEditKeyFilter::kCut);
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const int key = event.key();
    if (key == Qt::Key_Backspace)
        return QChar(modifiers & Qt::ControlModifier ? char16_t(0x7f) : NumEditKeyFilter::kBackspace);
    if (modifiers & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(char16_t(key - Qt::Key_A + 1));
        return std::nullopt;
    }
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint())
        return text.at(0);
    return std::nullopt;
}

void TNumEdit::typeCharacter(QChar typed)
{
    const NumEditKeyFilter filter(NumEditFormat(), m_decimals);
    const NumEditKeyFilter::State state{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                                        int(selectedText().size())};
    const NumEditKeyFilter::Decision decision = filter.decide(typed, state);
    using Action = NumEditKeyFilter::Decision::Action;
    if (decision.action == Action::Refuse) {
        beep();
        return;
    }
    // The box does not scroll sideways: a character that would not fit is refused.
    if (decision.action == Action::Pass && insertsText(decision.character)
        && !fits(textAfterTyping(state, decision))) {
        beep();
        return;
    }
    if (decision.text)
        setText(*decision.text);
    if (decision.caret)
        setCursorPosition(*decision.caret);
    if (decision.action == Action::Pass)
        deliver(decision.character);
}

void TNumEdit::deliver(QChar character)
{
    switch (character.unicode()) {
    case NumEditKeyFilter::kBackspace:
        backspace();
        break;
    case NumEditKeyFilter::kCopy:
        copy();
        break;
    case NumEditKeyFilter::kCut:
        cut();
        break;
    case NumEditKeyFilter::kPaste:
        pasteIfItFits();
        break;
    default:
        insert(QString(character));
        break;
    }
}

void TNumEdit::pasteIfItFits()
{
    const QString clip = QApplication::clipboard()->text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const QString current = text();
    const QString after = current.left(start) + clip + current.mid(start + selectedText().size());
    if (!fits(after)) {
        beep();
        return;
    }
    paste();
}

bool TNumEdit::fits(const QString &text) const
{
    // QLineEdit starts scrolling when the text plus the one-pixel cursor is wider.
    return fontMetrics().horizontalAdvance(text) + 1 <= textLineRect().width();
}

// --- mouse -----------------------------------------------------------------

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (std::exchange(m_clickEntered, false) && event->button() == Qt::LeftButton)
        selectAll();
    if (OnMouseDown)
        OnMouseDown(*this, *event);
}

void TNumEdit::mouseMoveEvent(QMouseEvent *event)
{
    QLineEdit::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(*this, *event);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp(*this, *event);
    if (OnClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClick(*this);
}

void TNumEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(*this);
}

// --- painting --------------------------------------------------------------

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (paintsAsEditBox())
        QLineEdit::paintEvent(event);
    else
        paintNumber();
}

bool TNumEdit::paintsAsEditBox() const
{
    return m_editing && window()->focusWidget() == this;
}

// The rectangle QLineEdit lays its text line in: the style's contents rectangle (inside
// the border), less the text margins and the edit box's own horizontal margin.
QRect TNumEdit::textLineRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return contents.adjusted(kLineEditHorizontalMargin, 0, -kLineEditHorizontalMargin, 0);
}

// Paints the number where the edit box would show its text, so that it does not move
// when the focus arrives; the frame and background are the style's edit panel.
void TNumEdit::paintNumber()
{
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    painter.setClipRect(contents);
    const QRect line = textLineRect();
    const QFontMetrics metrics = fontMetrics();
    const QString number = paintedText();
    const int slack = line.width() - (metrics.horizontalAdvance(number) + 1);

    const Qt::Alignment placement = QStyle::visualAlignment(layoutDirection(), alignment());
    int x = line.left();
    if (placement & Qt::AlignRight)
        x += slack - 1;
    else if (placement & Qt::AlignHCenter)
        x += slack / 2;
    int y = contents.y() + (contents.height() - metrics.height() + 1) / 2;
    if (alignment() & Qt::AlignTop)
        y = contents.y() + kLineEditVerticalMargin;
    else if (alignment() & Qt::AlignBottom)
        y = contents.bottom() + 1 - metrics.height() - kLineEditVerticalMargin;

    // The current colour group gives the grey of disabled text.
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QPoint(x, y + metrics.ascent()), number);
}

} // namespace korva::lookup
