#pragma once

class QRadioButton;

namespace korva::test {

// Clicks the round mark of a choice, as a user does: the middle of a choice stretched
// by its layout may lie past its caption, where a click chooses nothing.
void clickChoice(QRadioButton &choice);

} // namespace korva::test
