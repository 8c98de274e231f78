#pragma once

#include "FieldKind.h"

#include <QString>
#include <QVariant>

namespace korva::db {
class Query;
}

namespace korva::sheets {

// Binds a statement parameter together with the kind the engine takes it as, where
// the value alone would not tell (a number held as text, a blob, a null).
void bindParam(korva::db::Query &query, const QString &name, const QVariant &value, korva::db::FieldKind kind);

} // namespace korva::sheets
