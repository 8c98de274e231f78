#pragma once

class QWidget;

namespace korva::test {

// Shows the window and waits until it is the active one, so that the keys a test
// sends reach it (offscreen the activation may come late); a failure is the test's.
void showActive(QWidget &window);

} // namespace korva::test
