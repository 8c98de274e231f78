#pragma once

#include <QLabel>

namespace korva::ui {

// A text that works as a link: navy and underlined; bold with a hand pointer while
// the mouse is over it; red while a button is held on it; a click on release.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void restyle();

    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace korva::ui
