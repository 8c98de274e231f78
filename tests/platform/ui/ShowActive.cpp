/*
 * Shows a window, requests activation and fails the test if that times out.
 */
#include "ShowActive.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace korva::test {

void showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace korva::test
