#pragma once

#include <QString>

class QLineEdit;

namespace korva::test {

// What a user does to replace a field's text: clicks into it, selects all of it and
// types the new text over it (an empty text deletes it), the keys going to the widget
// that has the focus.
void typeOver(QLineEdit &edit, const QString &text);

} // namespace korva::test
