#pragma once

#include <QString>
#include <QVariant>

namespace korva::db {

// Kinds of values as the module sees them (numbers travel as doubles).
enum class FieldKind { Unknown, Number, Integer, Text, DateTime, Blob };

// Maps a declared column type ("NUMBER(10)", "VARCHAR2(60)", "DATE", "BLOB") to a kind.
FieldKind fieldKindFromDeclaredType(const QString &declaredType);
QString fieldKindName(FieldKind kind);
// The kind of a value by its type, a NULL's too: floating numbers are Number, whole
// numbers and booleans Integer; Unknown only for a value without a type.
FieldKind kindOfValue(const QVariant &value);
// A value as a field of this kind hands it out: numbers as double, integers as
// qlonglong, anything else as it is; null stays null.
QVariant valueOfKind(const QVariant &value, FieldKind kind);

} // namespace korva::db
