#pragma once

#include "FieldKind.h"

#include <QString>
#include <QVariant>

namespace korva::db {

struct ColumnInfo {
    QString name;         // as the engine reports it
    FieldKind kind = FieldKind::Unknown;
    QString declaredType; // empty for expressions
};

// A value of the current row as the engine holds it, without a QVariant around it;
// valid until the cursor moves. Other: take value() instead.
struct CellValue {
    enum class Kind { Null, Integer, Real, Text, Bytes, Other };
    Kind kind = Kind::Other;
    qint64 integer = 0;
    double real = 0;
    const char *data = nullptr; // Text (UTF-8, not a date) and Bytes: never empty
    int size = 0;
};

// Forward-only rows of one open statement. Values: null, qlonglong, double,
// QString, QDateTime or QByteArray. Empty text never comes back (it is null).
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int columnCount() const = 0;
    virtual const ColumnInfo &column(int index) const = 0;
    virtual bool next() = 0;
    virtual QVariant value(int index) const = 0;
    // The same value for readers that keep many rows (Query): the same as value() gives.
    virtual CellValue cell(int index) const;
    int indexOf(const QString &name) const; // case-insensitive, -1 when absent
};

} // namespace korva::db
