#pragma once

class QChar;
class QWidget;

namespace korva::forms {

// The module's Enter convention, shared by the window bases: for the character 13,
// a classic data grid that has the focus (or whose cell editor has it) selects its
// next column, wrapping to the first, and still gets the key; in a multi-line text
// box the key starts a new line when multiLineKeepsEnter is set; anywhere else the
// key is swallowed and the focus is to move to the next control in tab order, which
// the window does when navigate returns true (moving the focus is the window's own
// protected business). Other characters pass unchanged.
struct EnterKey {
    [[nodiscard]] static bool navigate(QWidget &window, QChar &key, bool multiLineKeepsEnter);
};

} // namespace korva::forms
