/*
 * Gives typed and textual access to one column of the query's current row. A field holds no value
 * itself: reads and writes go to the query by column index, so they follow the row it stands on.
 * Conversion to text is gathered in textOf, which asString uses directly and displayText falls
 * back to when no display format applies.
 */
#include "Field.h"

#include "NumberFormat.h"
#include "Query.h"

#include <QLocale>
#include <array>
#include <iterator>
#include <cmath>

namespace korva::db {

Field::Field(Query &query, int index, const QString &name, FieldKind kind)
    : m_query(query), m_index(index), m_name(name), m_kind(kind)
{
}

QVariant Field::value() const
{
    return m_query.currentTypedValue(m_index, m_kind);
}

QVariant Field::oldValue() const
{
    return valueOfKind(m_query.currentOldValue(m_index), m_kind);
}

bool Field::isNull() const
{
    return m_query.currentIsNull(m_index);
}

void Field::setValue(const QVariant &value)
{
    m_query.setCurrentValue(m_index, value);
}

namespace {

// Writes the digits from the back of the buffer to the front: 305 puts down 5, 0, 3. The 24 places
// are enough for the 19 digits and the sign of a qint64.
QString wholeNumberText(qint64 n)
{
    constexpr int kept = 256;
    // Built on the first call. Returning one of these texts shares its data instead of allocating
    // a new string.
    static const std::array<QString, kept> small = [] {
        std::array<QString, kept> texts;
        for (int i = 0; i < kept; ++i)
            texts[size_t(i)] = QString::number(i);
        return texts;
    }();
    if (n >= 0 && n < kept)
        return small[size_t(n)];
    char16_t digits[24];
    char16_t *end = digits + std::size(digits);
    char16_t *at = end;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and a signed
    // negation would overflow.
    quint64 rest = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        *--at = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (n < 0)
        *--at = u'-';
    return QString(reinterpret_cast<const QChar *>(at), end - at);
}

} // namespace

QString Field::textOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole numbers have no decimal point to localize (keys and marks compared row
        // by row); the smallest are made once.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return wholeNumberText(qint64(d));
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads 0.3. Whole numbers
        // from 1e15 on land here as well, and 1e15 itself reads 1e+15.
        QString text = QString::number(d, 'g', 15);
        text.replace(u'.', QLocale().decimalPoint());
        return text;
    }
    case QMetaType::QDateTime: {
        const QDateTime d = value.toDateTime();
        if (d.time() == QTime(0, 0))
            return d.toString(QStringLiteral("dd/MM/yyyy"));
        return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return value.toString();
    }
}

QString Field::asString() const
{
    return textOf(value());
}

double Field::asFloat() const
{
    double number;
    // number has no initial value, so it is read only when currentNumber returns true. Otherwise
    // the variant is converted, and a null variant gives 0.
    return m_query.currentNumber(m_index, m_kind, number) ? number : value().toDouble();
}

qlonglong Field::asInteger() const
{
    // The cast cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    return qlonglong(asFloat());
}

QDateTime Field::asDateTime() const
{
    if (const QDateTime *date = m_query.currentDateTime(m_index))
        return *date;
    return value().toDateTime();
}

QAnyStringView Field::textView() const
{
    return m_query.currentTextView(m_index);
}

QByteArray Field::asBytes() const
{
    return value().toByteArray();
}

void Field::setDisplayFormat(const QString &picture)
{
    // Setting the same format again must not make the controls refresh.
    if (picture == m_displayFormat)
        return;
    m_displayFormat = picture;
    m_query.notifyValues();
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (v.isNull())
        return QString();
    // A format counts only for numbers and dates; fields of other kinds ignore it and fall through
    // to textOf.
    if ((m_kind == FieldKind::Number || m_kind == FieldKind::Integer) && !m_displayFormat.isEmpty())
        return formatNumber(v.toDouble(), m_displayFormat, QLocale());
    if (m_kind == FieldKind::DateTime && !m_displayFormat.isEmpty())
        return v.toDateTime().toString(m_displayFormat);
    return textOf(v);
}

bool Field::blobModified() const
{
    return m_query.currentBlobModified(m_index);
}

} // namespace korva::db
