/*
 * Turns a QVariant into a tagged plain value and, for an API that takes text, that value into
 * bytes. Only the member that matches the kind carries the value; a null leaves the defaults.
 */
#include "PlainValue.h"

#include <QDateTime>
#include <cmath>

namespace korva::bench {

PlainValue PlainValue::from(const QVariant &value)
{
    PlainValue plain;
    if (!value.isValid() || value.isNull())
        return plain;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        plain.kind = Kind::Integer;
        plain.integer = value.toLongLong();
        break;
    case QMetaType::Double: {
        const double d = value.toDouble();
        // The limit is 2^53, below which whole doubles convert to qint64 exactly: 3.0 becomes
        // Integer 3, while 2.5, NaN and infinity stay Real.
        if (std::floor(d) == d && std::fabs(d) < 9007199254740992.0) {
            plain.kind = Kind::Integer;
            plain.integer = qint64(d);
        } else {
            plain.kind = Kind::Real;
            plain.real = d;
        }
        break;
    }
    case QMetaType::QByteArray:
        plain.bytes = value.toByteArray();
        plain.kind = plain.bytes.isEmpty() ? Kind::Null : Kind::Blob;
        break;
    case QMetaType::QDateTime:
        plain.kind = Kind::Text;
        // Milliseconds are dropped by this format.
        plain.bytes = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        break;
    default:
        plain.bytes = value.toString().toUtf8();
        plain.kind = plain.bytes.isEmpty() ? Kind::Null : Kind::Text;
        break;
    }
    return plain;
}

QByteArray PlainValue::text() const
{
    switch (kind) {
    case Kind::Integer:
        return QByteArray::number(integer);
    case Kind::Real:
        // Seventeen significant digits are enough to read back the same double.
        return QByteArray::number(real, 'g', 17);
    case Kind::Null:
        return QByteArray();
    case Kind::Text:
    case Kind::Blob:
        break;
    }
    return bytes;
}

} // namespace korva::bench
