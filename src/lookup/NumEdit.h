#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace korva::lookup {

// A single-line edit box for one number with a fixed count of decimals.
//
// While it has the focus it holds the number in plain fixed-point form (no thousands
// separators) and lets only a number be typed; without the focus it paints the number
// itself, grouped if wished. Separators are those of the default QLocale.
//
// The usual edit-box properties are QLineEdit's and QWidget's own (enabled, font, frame
// for the border, maxLength, readOnly, toolTip for the hint, tab order, visible,
// contextMenuPolicy). Events are std::function members called with the control as
// sender; a window wraps its handlers in the platform's handler guard when it assigns
// them. Context menu, drag and drop stay with Qt's own events.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(quint8 Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)

public:
    using TNotifyEvent = std::function<void(TNumEdit &sender)>;
    // Setting `key` to 0 swallows the key.
    using TKeyEvent = std::function<void(TNumEdit &sender, int &key, Qt::KeyboardModifiers shift)>;
    // May replace the typed character; a null QChar drops it without a beep.
    using TKeyPressEvent = std::function<void(TNumEdit &sender, QChar &key)>;
    using TMouseEvent = std::function<void(TNumEdit &sender, QMouseEvent &event)>;

    explicit TNumEdit(QWidget *parent = nullptr);
    ~TNumEdit() override;

    // Reading parses the current text; writing replaces it with the edit form.
    double Value() const;
    void setValue(double value);

    quint8 Decimals() const { return m_decimals; }
    void setDecimals(quint8 decimals);

    // Horizontal part only: Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment Alignment() const;
    void setAlignment(Qt::Alignment alignment);

    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // Checked when the focus leaves; both 0 means no range.
    double MinValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    // What the control paints while it does not have the focus.
    QString paintedText() const;

    // The short system beep given for a refused key or a failed range check.
    void setBeep(std::function<void()> beep);

    TNotifyEvent OnOutOfRange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static std::optional<QChar> typedCharacter(const QKeyEvent &event);
    void typeCharacter(QChar typed);
    void deliver(QChar character);
    void pasteIfItFits();
    bool fits(const QString &text) const;
    QRect textLineRect() const;
    bool inRange() const;
    bool leavesWithinWindow() const;
    void refuseLeaving();
    void paintNumber();
    bool paintsAsEditBox() const;
    void beep() const;

    quint8 m_decimals = 2;
    bool m_showSeparator = true;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_editing = false;      // between entering and leaving; survives window switches
    bool m_clickEntered = false; // the focus came with a mouse press not yet handled
    std::function<void()> m_beep;
};

} // namespace korva::lookup
