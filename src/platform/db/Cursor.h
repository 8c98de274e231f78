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

// Forward-only rows of one open statement. Values: null, qlonglong, double,
// QString, QDateTime or QByteArray. Empty text never comes back (it is null).
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int columnCount() const = 0;
    virtual const ColumnInfo &column(int index) const = 0;
    virtual bool next() = 0;
    virtual QVariant value(int index) const = 0;
    int indexOf(const QString &name) const; // case-insensitive, -1 when absent
};

} // namespace korva::db
