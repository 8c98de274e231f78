#include "TypeOver.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <stdexcept>

namespace korva::test {

void typeOver(QLineEdit &edit, const QString &text)
{
    // A click into a window makes it the active one, also after a message box over it
    // closed (offscreen there is no window manager to give the activation back).
    QWidget *window = edit.window();
    if (!window->isActiveWindow()) {
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            throw std::runtime_error(("the window of " + edit.objectName() + " did not become active").toStdString());
    }
    QTest::mouseClick(&edit, Qt::LeftButton);
    QWidget *focused = QApplication::focusWidget();
    if (focused != &edit)
        throw std::runtime_error(("the click did not focus " + edit.objectName() + ", but "
                                  + (focused ? focused->objectName() : QStringLiteral("nothing")) + " of "
                                  + (QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                                  : QStringLiteral("no window")))
                                     .toStdString());
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused, Qt::Key_Delete);
    if (!text.isEmpty())
        QTest::keyClicks(focused, text);
}

} // namespace korva::test
