#pragma once

class QWidget;

namespace korva::ui {

// Writes the typed text of every data-aware edit box and memo under root to its
// field. A window calls it before it saves, because a save through a shortcut or a
// menu does not move the focus. Throws like DbEdit::commit.
void commitPendingEdits(QWidget *root);

} // namespace korva::ui
