/*
 * Turns a cursor into text by joining escaped column names and formatted values with tabs. Values
 * are dispatched on their QVariant type; floating-point numbers are first split into digits and a
 * decimal exponent, then laid out in positional or exponent form. The complete output is built in
 * memory and returned, which leaves it to the caller when to show it.
 */
#include "RowPrinter.h"

#include <Cursor.h>

#include <QDateTime>
#include <QStringList>
#include <charconv>
#include <cmath>

namespace korva::sqltool {

namespace {

constexpr int significantDigits = 15;

QString formatDateTime(const QDateTime &dateTime)
{
    // A time of exactly midnight counts as no time of day: 05/03/2024 00:00:00 prints as
    // 05/03/2024.
    if (dateTime.time() == QTime(0, 0))
        return dateTime.toString(QStringLiteral("dd/MM/yyyy"));
    return dateTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Digits without the point and the decimal exponent of the first one, trailing zeros dropped.
void splitDigits(double magnitude, QString *digits, int *exponent)
{
    // to_chars, unlike printf, ignores the C locale that QCoreApplication sets from the environment.
    char buffer[40];
    // The precision counts digits after the point, hence one less than the significant digits.
    // 1234.5 becomes 1.23450000000000e+03, which leaves the digits 12345 and the exponent 3.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                   significantDigits - 1).ptr;
    const QString text = QString::fromLatin1(buffer, end - buffer);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    *digits = text.left(e).remove(QLatin1Char('.'));
    *exponent = text.mid(e + 1).toInt();
    while (digits->size() > 1 && digits->endsWith(QLatin1Char('0')))
        digits->chop(1);
}

// The exponent belongs to the first digit. For the digits 12345, exponent 3 gives 1234.5, exponent
// 6 pads with zeros to 1234500, and exponent -3 gives 0.0012345.
QString placeDigits(const QString &digits, int exponent)
{
    const int pointAt = exponent + 1; // digits before the decimal point
    const int count = int(digits.size());
    // 1e20 has 21 integer digits and is still written in full; 1e21 falls through to the last form
    // and becomes 1e+21.
    if (pointAt >= count && pointAt <= 21)
        return digits + QString(pointAt - count, QLatin1Char('0'));
    if (pointAt > 0 && pointAt <= 21)
        return digits.left(pointAt) + QLatin1Char('.') + digits.mid(pointAt);
    // 1e-6 gives pointAt -5 and prints as 0.000001; 1e-7 gives -6 and takes the exponent form.
    if (pointAt <= 0 && pointAt > -6)
        return QStringLiteral("0.") + QString(-pointAt, QLatin1Char('0')) + digits;
    QString mantissa = digits.left(1);
    if (count > 1)
        mantissa += QLatin1Char('.') + digits.mid(1);
    return mantissa + QLatin1Char('e') + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QString::number(std::abs(exponent));
}

} // namespace

QByteArray RowPrinter::print(korva::db::Cursor &cursor)
{
    // A query without rows still yields its header line.
    QByteArray out = headerLine(cursor).toUtf8() + '\n';
    while (cursor.next())
        out += rowLine(cursor).toUtf8() + '\n';
    return out;
}

QString RowPrinter::headerLine(const korva::db::Cursor &cursor)
{
    QStringList names;
    for (int i = 0; i < cursor.columnCount(); ++i)
        names << escapeText(cursor.column(i).name);
    return names.join(QLatin1Char('\t'));
}

QString RowPrinter::rowLine(const korva::db::Cursor &cursor)
{
    QStringList fields;
    for (int i = 0; i < cursor.columnCount(); ++i)
        fields << formatValue(cursor.value(i));
    return fields.join(QLatin1Char('\t'));
}

QString RowPrinter::formatValue(const QVariant &value)
{
    // NULL prints the same as empty text: nothing between the tabs.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    // Unsigned types have their own branch because values above the signed 64-bit maximum would
    // not survive toLongLong().
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray:
        // Only the size is shown; raw bytes could hold tabs or line ends and are not necessarily
        // text.
        return QStringLiteral("<blob %1 bytes>").arg(value.toByteArray().size());
    default:
        return escapeText(value.toString());
    }
}

QString RowPrinter::formatNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0)
        return QStringLiteral("0"); // also -0
    QString digits;
    int exponent = 0;
    // The sign is taken off here and put back at the end, so the two digit steps see only
    // positive, finite values.
    splitDigits(std::fabs(value), &digits, &exponent);
    const QString magnitude = placeDigits(digits, exponent);
    return value < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

QString RowPrinter::escapeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

} // namespace korva::sqltool
