#pragma once

#include "FieldKind.h"

#include <QAnyStringView>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::db {

class Query;

// A column of a query's current row. Values: numbers as double, integers as
// qlonglong, text, QDateTime, QByteArray; null when empty.
class Field {
public:
    Field(Query &query, int index, const QString &name, FieldKind kind);

    const QString &fieldName() const { return m_name; }
    int index() const { return m_index; }
    FieldKind kind() const { return m_kind; }
    bool isBlob() const { return m_kind == FieldKind::Blob; }

    QVariant value() const;
    QVariant oldValue() const; // as read from the database (null for a new row)
    bool isNull() const;
    void setValue(const QVariant &value); // the query must be in edit or insert state
    void clear() { setValue(QVariant()); }

    QString asString() const; // text form without display format
    double asFloat() const;
    qlonglong asInteger() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    // The text of a text value without a copy, for readers of many rows: valid while
    // the query stays open and this value is not changed. Empty for null and for values
    // that are no text (asString() gives their text form).
    QAnyStringView textView() const;

    // Text form of a value as the module compares it: numbers without trailing
    // zeros, dates "dd/MM/yyyy" with the time when it is not midnight.
    static QString textOf(const QVariant &value);

    QString displayFormat() const { return m_displayFormat; }
    // Controls bound to the query show the values anew in the new format.
    void setDisplayFormat(const QString &picture);
    QString displayText() const; // with the display format and the default locale

    // Large objects: set when the value was changed since the row was read.
    bool blobModified() const;

    // A value kept only in the query's rows (a selection mark): changing it alone
    // never makes the row a change to write. Set again after every open.
    bool isMemoryOnly() const { return m_memoryOnly; }
    void setMemoryOnly(bool on) { m_memoryOnly = on; }

private:
    Query &m_query;
    int m_index;
    QString m_name;
    FieldKind m_kind;
    QString m_displayFormat;
    bool m_memoryOnly = false;
};

} // namespace korva::db
