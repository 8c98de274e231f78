#pragma once

#include <QByteArray>
#include <QVariant>
#include <vector>

namespace korva::bench {

// A bind value in the form an engine's own API takes it, made before the clock runs.
struct PlainValue {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // UTF-8 text or the bytes of a blob

    // As the layer binds a value: whole doubles as integers, empty text as null.
    static PlainValue from(const QVariant &value);
    // The value in PostgreSQL's text format (for a blob, the bytes themselves).
    QByteArray text() const;
};

using PlainRow = std::vector<PlainValue>;

// What one side of a read comparison saw; both sides must see the same.
struct RowTotals {
    qint64 rows = 0;
    qint64 values = 0;    // not null
    double numberSum = 0; // of every numeric value, in reading order
    qint64 rawBytes = 0;  // the values themselves: 8 per number, the bytes of text and blobs
    // What typed readers saw, kept so that no read can be left out.
    qint64 textLength = 0;
    qint64 dates = 0;

    bool sameRows(const RowTotals &other) const
    {
        return rows == other.rows && values == other.values && numberSum == other.numberSum;
    }
};

} // namespace korva::bench
