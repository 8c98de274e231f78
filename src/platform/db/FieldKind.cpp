/*
 * Sorts columns and values into field kinds, by a declared column type or by the type a variant
 * holds, and converts values to the two numeric kinds. Declared types are matched by the parts
 * they contain, so VARCHAR2(30) is text through CHAR. Where several parts would match, the order
 * of the tests decides.
 */
#include "FieldKind.h"

namespace korva::db {

FieldKind fieldKindFromDeclaredType(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.isEmpty())
        return FieldKind::Unknown;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIMESTAMP")))
        return FieldKind::DateTime;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("RAW")) || t.contains(QLatin1String("IMAGE"))
        || t.contains(QLatin1String("BYTEA")))
        return FieldKind::Blob;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return FieldKind::Text;
    // POINT contains INT and has to be kept out: FLOATING POINT goes on to the next test and
    // becomes Number through FLOA.
    if (t.contains(QLatin1String("INT")) && !t.contains(QLatin1String("POINT")))
        return FieldKind::Integer;
    // NUMBER(10) also ends up here through NUM, so a numeric column declared without decimals is
    // Number, not Integer.
    if (t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA"))
        || t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("DEC")))
        return FieldKind::Number;
    return FieldKind::Unknown;
}

QString fieldKindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Number: return QStringLiteral("number");
    case FieldKind::Integer: return QStringLiteral("integer");
    case FieldKind::Text: return QStringLiteral("text");
    case FieldKind::DateTime: return QStringLiteral("date-time");
    case FieldKind::Blob: return QStringLiteral("blob");
    case FieldKind::Unknown: break;
    }
    return QStringLiteral("unknown");
}

FieldKind kindOfValue(const QVariant &value)
{
    // Judged by the type alone: a null that carries the type double is still Number, while a
    // variant without a type is Unknown.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return FieldKind::Unknown;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Number;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return FieldKind::Integer;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldKind::DateTime;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    default:
        return FieldKind::Text;
    }
}

QVariant valueOfKind(const QVariant &value, FieldKind kind)
{
    // A typed null loses its type here and comes out as an invalid variant.
    if (value.isNull())
        return QVariant();
    switch (kind) {
    case FieldKind::Number:
        return value.toDouble();
    case FieldKind::Integer:
        return value.toLongLong();
    // Text, dates and blobs keep the type they came with, so a QDate stays a QDate under the kind
    // DateTime.
    default:
        return value;
    }
}

} // namespace korva::db
