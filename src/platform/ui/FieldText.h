#pragma once

#include "FieldKind.h"

#include <QString>
#include <QVariant>

namespace korva::db {
class Field;
}

namespace korva::ui {

// Text forms of field values as the controls show and read them, with the default
// locale's separators and dates as "dd/MM/yyyy".

// The value as typed: numbers without thousands separators, no display format.
QString editText(const db::Field &field);

// The value as shown in a control without the focus or in a grid cell: with the
// display format when there is one.
QString displayText(const QVariant &value, db::FieldKind kind, const QString &displayFormat);

// Reads typed text for a field of the kind. Empty text is null. Throws
// std::invalid_argument with a message for the user when the text is not a value.
QVariant valueFromText(const QString &text, db::FieldKind kind);

} // namespace korva::ui
