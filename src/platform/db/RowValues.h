#pragma once

#include "FieldKind.h"

#include <QAnyStringView>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstring>
#include <new>

namespace korva::db {

// The values of one row of a query, packed for a hundred thousand rows in memory:
// one byte of kind and eight bytes of payload per column in a single block. Numbers
// and dates sit in the payload; texts read from the database point into the query's
// RowStore, which must outlive the row; anything else is boxed in a QVariant.
// Each column also carries the row's "large object changed" flag.
class RowValues {
public:
    enum class Kind : quint8 { Null, Integer, Real, SharedText, Utf8Text, DateTime, Boxed, Bytes };

    RowValues() = default; // no block: holds no columns
    explicit RowValues(int columns);
    // In memory of someone else's (a RowStore), never freed by the row itself; a copy
    // of it has a block of its own.
    RowValues(int columns, void *memory);
    static size_t bytesFor(int columns) { return payloadOffset(columns) + size_t(columns) * 8; }
    RowValues(const RowValues &other);
    RowValues &operator=(const RowValues &other);
    RowValues(RowValues &&other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    RowValues &operator=(RowValues &&other) noexcept;
    ~RowValues();

    bool isEmpty() const { return m_block == nullptr; }
    int size() const { return m_block ? int(load<quint32>(m_block) & countMask) : 0; }
    Kind kind(int column) const { return Kind(tags()[column] & kindMask); }
    // As QVariant::isNull() tells it of value().
    bool isNull(int column) const
    {
        const Kind k = kind(column);
        return k == Kind::Null || (k == Kind::Boxed && boxedIsNull(column));
    }
    // The value as read or as set (null, qlonglong, double, QString, QDateTime or as given).
    QVariant value(int column) const;
    // The value typed as a field of this kind hands it out (numbers as double, integers as qlonglong).
    QVariant typedValue(int column, FieldKind fieldKind) const
    {
        // Grids read every cell of every row: numbers go straight to their type.
        const Kind k = kind(column);
        if (fieldKind == FieldKind::Number) {
            if (k == Kind::Real)
                return QVariant(load<double>(payload(column)));
            if (k == Kind::Integer)
                return QVariant(double(load<qint64>(payload(column))));
        } else if (fieldKind != FieldKind::Integer && k != Kind::Boxed) {
            return value(column);
        }
        return convertedValue(column, fieldKind);
    }

    // Typed reads for readers of many cells, without a QVariant in between.
    // A number as a field of this kind hands it out through typedValue() (null counts
    // as 0); false when the value is no number, or would be converted.
    bool number(int column, FieldKind fieldKind, double &out) const
    {
        const Kind k = kind(column);
        if (k == Kind::Null)
            out = 0;
        else if (k == Kind::Integer)
            out = double(load<qint64>(payload(column)));
        else if (k == Kind::Real && fieldKind != FieldKind::Integer)
            out = load<double>(payload(column));
        else
            return false;
        return true;
    }
    // The text held, in place: UTF-8 as read, UTF-16 once shared or set. Valid until
    // the column changes or the row goes; empty for null and for values that are no text.
    QAnyStringView textView(int column) const;
    // The date held, in place (same validity); null for any other value.
    const QDateTime *dateTime(int column) const
    {
        return kind(column) == Kind::DateTime ? std::launder(reinterpret_cast<const QDateTime *>(payload(column)))
                                              : nullptr;
    }

    // Replaces what the column held.
    void set(int column, const QVariant &value);
    void setNull(int column);
    void setInteger(int column, qint64 value);
    void setReal(int column, double value);
    // For a column still null as made (no release of an older value). Texts:
    // Kind::SharedText with a QString the RowStore owns, Kind::Utf8Text and Kind::Bytes
    // with an entry of the RowStore (the byte count, then the bytes).
    template <typename T>
    void initialize(int column, Kind kind, T payloadValue)
    {
        store(payload(column), payloadValue);
        tags()[column] = quint8(kind);
    }

    bool blobModified(int column) const { return tags()[column] & blobFlag; }
    void setBlobModified(int column, bool on);
    void clearBlobModified();

private:
    static constexpr quint32 countMask = 0x7fffffff;
    static constexpr quint32 borrowedFlag = 0x80000000;
    static constexpr quint8 kindMask = 0x0f;
    static constexpr quint8 blobFlag = 0x80;
    // Block: the column count, the kind bytes, padding to 8, then the payloads.
    static size_t payloadOffset(int columns) { return (sizeof(quint32) + size_t(columns) + 7) & ~size_t(7); }
    static char *allocate(int columns);
    static void format(char *block, int columns, quint32 flags);

    template <typename T>
    static T load(const char *from)
    {
        T value;
        std::memcpy(&value, from, sizeof(T));
        return value;
    }
    template <typename T>
    static void store(char *to, T value)
    {
        static_assert(sizeof(T) <= 8);
        std::memcpy(to, &value, sizeof(T));
    }
    bool boxedIsNull(int column) const;
    QVariant convertedValue(int column, FieldKind fieldKind) const;

    quint8 *tags() const { return reinterpret_cast<quint8 *>(m_block + sizeof(quint32)); }
    char *payload(int column) const { return m_block + payloadOffset(size()) + size_t(column) * 8; }
    void release(int column);
    void copyCell(int column, const RowValues &from);
    void setKind(int column, Kind kind) { tags()[column] = quint8((tags()[column] & blobFlag) | quint8(kind)); }
    void destroy();

    char *m_block = nullptr;
};

static_assert(sizeof(QDateTime) <= 8 && alignof(QDateTime) <= 8, "a QDateTime must fit a payload");

} // namespace korva::db
