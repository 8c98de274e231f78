/*
 * Draws a label as a link and emits clicked(). The mouse handlers only set the hover and press
 * flags and then call restyle(), which derives font, colour and cursor from both flags together,
 * so the look cannot depend on the order of events.
 */
#include "LinkLabel.h"

#include <QMouseEvent>

namespace korva::ui {

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    restyle();
}

void LinkLabel::restyle()
{
    QFont f = font();
    f.setUnderline(true);
    f.setBold(m_hovered);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_pressed ? QColor(Qt::red) : QColor(0, 0, 128));
    setPalette(p);
    setCursor(m_hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    m_hovered = true;
    restyle();
}

void LinkLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    m_hovered = false;
    restyle();
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    m_pressed = true;
    restyle();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    const bool wasPressed = m_pressed;
    m_pressed = false;
    restyle();
    // Dragging off the label before letting go cancels the click, and other buttons turn the text
    // red without clicking.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace korva::ui
