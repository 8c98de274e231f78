/*
 * Converts values between Qt and SQLite, treating empty text as NULL in both directions. Dates
 * travel as text, written by sqliteDateText and read by parseSqliteDate. Columns can be read as a
 * QVariant or as a CellValue that points into the statement's own memory; the latter leaves its
 * kind unset where a date may have to be parsed.
 */
#include "SqliteValues.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

namespace korva::db {

QString sqliteDateText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime parseSqliteDate(const QString &text)
{
    // The pattern fixes the shape, so '2024-3-5' is refused at once. An impossible day such as
    // '2024-02-30' passes it but gives an invalid date from Qt, so callers must test isValid.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    if (!pattern.match(text).hasMatch())
        return QDateTime();
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString oracleNumberText(double value)
{
    // The limit keeps the cast in range, and infinity and NaN are left to the general formatting.
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is held as 0.30000000000000004,
    // printed as "0.3" and returned as ".3".
    QString text = QString::number(value, 'g', 15);
    // Oracle writes fractions below one without the leading zero: .5, -.25
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

void bindSqliteValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (kindOfValue(value)) {
    case FieldKind::Number: {
        const double d = value.toDouble();
        // SQLite has no literal infinity or NaN to compare with, so both are bound as NULL. Whole
        // numbers are bound as integers, so 5.0 reads as '5' and not '5.0' when SQLite turns it
        // into text.
        if (!std::isfinite(d))
            sqlite3_bind_null(statement, index);
        else if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
            sqlite3_bind_int64(statement, index, sqlite3_int64(d));
        else
            sqlite3_bind_double(statement, index, d);
        return;
    }
    case FieldKind::Integer:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case FieldKind::DateTime: {
        // A plain date gets midnight, so that every bound date has the same length and text order
        // is also time order.
        const QDateTime when = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        const QByteArray text = sqliteDateText(when).toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::Blob: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isEmpty())
            sqlite3_bind_null(statement, index);
        else
            sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldKind::Text:
    case FieldKind::Unknown: {
        const QString text = value.toString();
        // Oracle stores empty text as NULL, so a filter or insert with an empty string has to
        // behave the same way here.
        if (text.isEmpty()) {
            sqlite3_bind_null(statement, index);
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

namespace {

// What readSqliteColumn tries to read as a date.
bool mayBeDate(const char *data, int size, FieldKind kind)
{
    // Without a known kind, only text as long as 'yyyy-MM-dd HH:mm:ss', 19 characters, with a dash
    // after the year is worth parsing. The size is tested first, which keeps data[4] inside the
    // text.
    return kind == FieldKind::DateTime || (kind == FieldKind::Unknown && size == 19 && data[4] == '-');
}

} // namespace

CellValue readSqliteCell(sqlite3_stmt *statement, int index, FieldKind kind)
{
    CellValue cell;
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        cell.kind = CellValue::Kind::Integer;
        cell.integer = sqlite3_column_int64(statement, index);
        break;
    case SQLITE_FLOAT:
        cell.kind = CellValue::Kind::Real;
        cell.real = sqlite3_column_double(statement, index);
        break;
    case SQLITE_TEXT: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
        const int size = sqlite3_column_bytes(statement, index);
        if (size == 0) {
            cell.kind = CellValue::Kind::Null;
        } else if (!mayBeDate(data, size, kind)) {
            cell.kind = CellValue::Kind::Text;
            // No copy is made: the pointer belongs to the statement and is valid only until it is
            // stepped, reset or finalized, or the column is converted.
            cell.data = data;
            cell.size = size;
        }
        break;
    }
    case SQLITE_BLOB: {
        const int size = sqlite3_column_bytes(statement, index);
        if (size > 0) { // an empty one stays as value() reads it
            cell.kind = CellValue::Kind::Bytes;
            cell.data = static_cast<const char *>(sqlite3_column_blob(statement, index));
            cell.size = size;
        }
        break;
    }
    case SQLITE_NULL:
        cell.kind = CellValue::Kind::Null;
        break;
    default:
        break;
    }
    return cell;
}

QVariant readSqliteColumn(sqlite3_stmt *statement, int index, FieldKind kind)
{
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, index));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(statement, index);
        return QVariant(QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(statement, index)));
    }
    case SQLITE_TEXT: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
        const int size = sqlite3_column_bytes(statement, index);
        if (size == 0)
            return QVariant();
        const QString text = QString::fromUtf8(data, size);
        if (mayBeDate(data, size, kind)) {
            const QDateTime date = parseSqliteDate(text);
            // Text that only resembled a date is returned unchanged as text below.
            if (date.isValid())
                return QVariant(date);
        }
        return QVariant(text);
    }
    default:
        return QVariant();
    }
}

} // namespace korva::db
