#pragma once

#include <QString>

namespace korva::db {

// Kinds of values as the module sees them (numbers travel as doubles).
enum class FieldKind { Unknown, Number, Integer, Text, DateTime, Blob };

// Maps a declared column type ("NUMBER(10)", "VARCHAR2(60)", "DATE", "BLOB") to a kind.
FieldKind fieldKindFromDeclaredType(const QString &declaredType);
QString fieldKindName(FieldKind kind);

} // namespace korva::db
