#pragma once

#include <QString>

namespace korva::db {
class Field;
}

namespace korva::sheets::itemlookups {

// A value a lookup statement carries in its text: the field's number. An empty or
// non-numeric value is refused with a message before any statement runs (what: the
// thing the value names, as the message says it).
double numberOf(const korva::db::Field &field, const QString &what);

} // namespace korva::sheets::itemlookups
