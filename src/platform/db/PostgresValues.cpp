/*
 * Converts between Qt values and the text format in which PostgreSQL parameters and results travel
 * here. Outgoing, postgresParameterText writes a value and postgresTypeOfValue names the type it
 * is sent under; incoming, postgresColumns records the type of each column, and readPostgresValue
 * or readPostgresCell parses a field by that type. The cell reader does without a QVariant and
 * leaves what it does not parse at the default kind, so a change to number parsing has to be made
 * in both readers. Empty text counts as NULL in both directions, as in Oracle. Error texts and
 * SQLSTATE codes are drawn from results here as well.
 */
#include "PostgresValues.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <cctype>
#include <charconv>
#include <cmath>
#include <libpq-fe.h>

namespace korva::db {

namespace {

QByteArray numberText(double value)
{
    // Below 2^53 every whole double is exact and fits qint64, so 1000000.0 is written 1000000 and
    // not in the exponent form that 'g' can choose.
    if (std::floor(value) == value && std::fabs(value) < 9007199254740992.0)
        return QByteArray::number(qint64(value));
    // The shortest text that reads back as the same double: 0.1 stays 0.1.
    return QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1();
}

QByteArray dateTimeText(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
}

// "2025-03-05 14:30:00[.ffffff][+hh[:mm]]", as DateStyle ISO writes it.
QDateTime parseTimestamp(const QByteArray &text, bool withZone)
{
    // Shorter texts such as infinity, and dates marked BC, come back invalid and so end as null.
    if (text.size() < 10 || text.endsWith("BC"))
        return QDateTime();
    const QDate date = QDate::fromString(QString::fromLatin1(text.left(10)), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return QDateTime();
    // A date column carries no time, so it becomes midnight.
    if (text.size() < 19)
        return QDateTime(date, QTime(0, 0));
    QTime time = QTime::fromString(QString::fromLatin1(text.mid(11, 8)), QStringLiteral("HH:mm:ss"));
    qsizetype pos = 19;
    if (pos < text.size() && text.at(pos) == '.') {
        qsizetype end = pos + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text.at(end))))
            ++end;
        // Padded and cut to milliseconds: .5 becomes 5000 and then 500, .123456 becomes 123; the
        // rest is dropped without rounding.
        const QByteArray fraction = (text.mid(pos + 1, end - pos - 1) + "000").left(3);
        time = time.addMSecs(fraction.toInt());
        pos = end;
    }
    if (!withZone || pos >= text.size())
        return QDateTime(date, time);
    // For -03:30 the sign is kept apart, since it covers the minutes too: 3 * 3600 + 30 * 60 =
    // 12600, negated to -12600 seconds from UTC, then converted to local time.
    const int sign = text.at(pos) == '-' ? -1 : 1;
    const QList<QByteArray> parts = text.mid(pos + 1).split(':');
    int offset = parts.value(0).toInt() * 3600;
    if (parts.size() > 1)
        offset += parts.at(1).toInt() * 60;
    if (parts.size() > 2)
        offset += parts.at(2).toInt();
    return QDateTime(date, time, QTimeZone(sign * offset)).toLocalTime();
}

QVariant numericValue(const QByteArray &text)
{
    const qsizetype dot = text.indexOf('.');
    // Whole values stay integers, so digits beyond a double's precision survive: 12.000 has only
    // zeros after the point and gives 12, 12.500 goes on to the double. An N marks NaN, which ends
    // as null.
    bool integral = text.indexOf('e') < 0 && text.indexOf('E') < 0 && text.indexOf('N') < 0;
    for (qsizetype i = dot + 1; integral && dot >= 0 && i < text.size(); ++i)
        integral = text.at(i) == '0';
    if (integral) {
        bool ok = false;
        const qlonglong whole = (dot >= 0 ? text.left(dot) : text).toLongLong(&ok);
        // A whole number too large for 64 bits falls through and becomes a double.
        if (ok)
            return QVariant(whole);
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? QVariant(value) : QVariant();
}

QByteArray hexDecoded(const QByteArray &text)
{
    // The hex form of bytea_output; the escape form goes to libpq, whose buffer must be given back
    // with PQfreemem.
    if (text.startsWith("\\x"))
        return QByteArray::fromHex(text.mid(2));
    size_t length = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text.constData()), &length);
    if (!bytes)
        return QByteArray();
    QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return out;
}

} // namespace

std::optional<QByteArray> postgresParameterText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN and infinity are sent as NULL; numberText() is meant for finite input.
        if (!std::isfinite(d))
            return std::nullopt;
        return numberText(d);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Bool:
        // These types all fit a signed 64-bit number, Bool as 1 or 0; ULongLong needs its own
        // branch for values above 9223372036854775807.
        return QByteArray::number(value.toLongLong());
    case QMetaType::ULongLong:
        return QByteArray::number(value.toULongLong());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return dateTimeText(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Empty bytes become NULL, like empty text below.
        if (bytes.isEmpty())
            return std::nullopt;
        return QByteArray("\\x") + bytes.toHex();
    }
    default: {
        const QString text = value.toString();
        if (text.isEmpty())
            return std::nullopt;
        return text.toUtf8();
    }
    }
}

unsigned int postgresTypeOfValue(const QVariant &value)
{
    switch (kindOfValue(value)) {
    case FieldKind::Unknown:
        // 0 leaves the type for the server to infer, and tryPrepare() may settle it later.
        return 0;
    case FieldKind::Number:
    case FieldKind::Integer:
        // Whole numbers go as numeric too, so 5 and 5.5 can use the same prepared statement.
        return pgtype::Numeric;
    case FieldKind::DateTime:
        return pgtype::Timestamp;
    case FieldKind::Blob:
        return pgtype::Bytea;
    case FieldKind::Text:
        break;
    }
    return pgtype::Text;
}

namespace {

bool parseWhole(const char *begin, const char *end, qint64 &value)
{
    const auto [rest, error] = std::from_chars(begin, end, value);
    // Both conditions count: from_chars stops at the first foreign character without an error, so
    // 12x would pass as 12.
    return error == std::errc() && rest == end;
}

bool parseReal(const char *begin, const char *end, double &value)
{
    const auto [rest, error] = std::from_chars(begin, end, value);
    return error == std::errc() && rest == end && std::isfinite(value);
}

// numericValue() for the plain forms "-123", "12.500", "12.000"; anything else is Other.
CellValue numericCell(const char *data, int length)
{
    CellValue cell;
    const char *end = data + length;
    const char *dot = nullptr;
    bool integral = true;
    // The scan lets through digits, one point and a leading minus, so NaN or 1e5 leaves with the
    // default kind.
    for (const char *p = data; p < end; ++p) {
        if (*p == '.' && !dot)
            dot = p;
        else if (*p == '-' && p == data)
            continue;
        else if (*p < '0' || *p > '9')
            return cell;
        else if (dot && *p != '0')
            integral = false;
    }
    // For 12.000 only 12 is parsed. Twenty nines overflow 64 bits, so this parse fails and the
    // value is read as a real below.
    if (integral && parseWhole(data, dot ? dot : end, cell.integer)) {
        cell.kind = CellValue::Kind::Integer;
        return cell;
    }
    if (parseReal(data, end, cell.real))
        cell.kind = CellValue::Kind::Real;
    return cell;
}

} // namespace

CellValue readPostgresCell(const char *data, int length, unsigned int typeOid)
{
    CellValue cell;
    switch (typeOid) {
    case pgtype::Int2:
    case pgtype::Int4:
    case pgtype::Int8:
    case pgtype::Oid:
        if (parseWhole(data, data + length, cell.integer))
            cell.kind = CellValue::Kind::Integer;
        return cell;
    case pgtype::Numeric:
        return numericCell(data, length);
    case pgtype::Float4:
    case pgtype::Float8:
        if (parseReal(data, data + length, cell.real))
            cell.kind = CellValue::Kind::Real;
        return cell;
    // These need a conversion that readPostgresValue() does; the cell keeps its default kind.
    case pgtype::Bool:
    case pgtype::Date:
    case pgtype::Timestamp:
    case pgtype::TimestampTz:
    case pgtype::Bytea:
        return cell;
    default:
        if (length == 0) {
            cell.kind = CellValue::Kind::Null;
        } else {
            cell.kind = CellValue::Kind::Text;
            // No copy: the cell points into the caller's buffer and is good only as long as that
            // lives.
            cell.data = data;
            cell.size = length;
        }
        return cell;
    }
}

QVariant readPostgresValue(const char *data, int length, unsigned int typeOid)
{
    // Wraps the caller's bytes without a copy, so nothing returned may keep a reference to this
    // array; the branches build values of their own.
    const QByteArray text = QByteArray::fromRawData(data, length);
    switch (typeOid) {
    case pgtype::Bool:
        return QVariant(qlonglong(text == "t" ? 1 : 0));
    case pgtype::Int2:
    case pgtype::Int4:
    case pgtype::Int8:
    case pgtype::Oid:
        return QVariant(text.toLongLong());
    case pgtype::Numeric:
        return numericValue(text);
    case pgtype::Float4:
    case pgtype::Float8: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok && std::isfinite(value) ? QVariant(value) : QVariant();
    }
    case pgtype::Date:
    case pgtype::Timestamp:
    case pgtype::TimestampTz: {
        const QDateTime value = parseTimestamp(text, typeOid == pgtype::TimestampTz);
        return value.isValid() ? QVariant(value) : QVariant();
    }
    case pgtype::Bytea:
        return QVariant(hexDecoded(text));
    default:
        if (length == 0)
            return QVariant();
        return QVariant(QString::fromUtf8(data, length));
    }
}

FieldKind fieldKindOfPostgresType(unsigned int typeOid)
{
    switch (typeOid) {
    case pgtype::Bool:
    case pgtype::Int2:
    case pgtype::Int4:
    case pgtype::Int8:
    case pgtype::Numeric:
    case pgtype::Float4:
    case pgtype::Float8:
        return FieldKind::Number; // the module takes every number as a double
    case pgtype::Text:
    case pgtype::Varchar:
    case pgtype::Bpchar:
    case pgtype::Name:
        return FieldKind::Text;
    case pgtype::Date:
    case pgtype::Timestamp:
    case pgtype::TimestampTz:
        return FieldKind::DateTime;
    case pgtype::Bytea:
        return FieldKind::Blob;
    default:
        return FieldKind::Unknown;
    }
}

namespace {

// PostgreSQL folds plain names to lower case where Oracle folds them to upper case:
// a name without capitals is reported as Oracle reports it ("QTD", not "qtd").
QString oracleColumnName(const char *name)
{
    const QString text = QString::fromUtf8(name);
    // One capital means that the name was written in quotes, so firstName stays as it is.
    for (const QChar c : text)
        if (c.isUpper())
            return text;
    return text.toUpper();
}

} // namespace

void postgresColumns(const pg_result *result, std::vector<ColumnInfo> &columns, std::vector<unsigned int> &types)
{
    // Both lists are filled in step: types[i] belongs to columns[i], and the row stream looks the
    // type up by column index.
    const int count = PQnfields(result);
    columns.clear();
    types.clear();
    columns.reserve(size_t(count));
    types.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const unsigned int type = PQftype(result, i);
        ColumnInfo info;
        info.name = oracleColumnName(PQfname(result, i));
        info.declaredType = postgresTypeName(type);
        info.kind = fieldKindOfPostgresType(type);
        columns.push_back(std::move(info));
        types.push_back(type);
    }
}

QString postgresTypeName(unsigned int typeOid)
{
    switch (typeOid) {
    case pgtype::Bool: return QStringLiteral("boolean");
    case pgtype::Int2: return QStringLiteral("smallint");
    case pgtype::Int4: return QStringLiteral("integer");
    case pgtype::Int8: return QStringLiteral("bigint");
    case pgtype::Numeric: return QStringLiteral("numeric");
    case pgtype::Float4: return QStringLiteral("real");
    case pgtype::Float8: return QStringLiteral("double precision");
    case pgtype::Text: return QStringLiteral("text");
    case pgtype::Varchar: return QStringLiteral("varchar");
    case pgtype::Bpchar: return QStringLiteral("char");
    case pgtype::Name: return QStringLiteral("name");
    case pgtype::Date: return QStringLiteral("date");
    case pgtype::Timestamp: return QStringLiteral("timestamp");
    case pgtype::TimestampTz: return QStringLiteral("timestamptz");
    case pgtype::Bytea: return QStringLiteral("bytea");
    default: return QString();
    }
}

QString postgresErrorText(const pg_result *result, const QString &connectionMessage)
{
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!primary) {
        // Used when there is no result or it carries no primary message: "ERROR:  no such table"
        // is cut to "no such table", and an empty message gets a fixed text.
        QString text = connectionMessage.trimmed();
        if (text.startsWith(QLatin1String("ERROR:")))
            text = text.mid(6).trimmed();
        return text.isEmpty() ? QStringLiteral("the PostgreSQL server gave no answer") : text;
    }
    QString text = QString::fromUtf8(primary);
    if (const char *detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
        text += u'\n' + QString::fromUtf8(detail);
    return text;
}

QString postgresSqlState(const pg_result *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // Empty without a result or code, which untypedParameter() takes as a failure of another kind.
    return state ? QString::fromLatin1(state) : QString();
}

} // namespace korva::db
