#pragma once

#include <QString>
#include <functional>

namespace korva::db {
class Query;
}

namespace korva::sheets {

// The 0/1 selection marks of a list's rows (its check-box column), walked in display
// order. The marks are memory-only values of the query: nothing is written. The
// current row is the same one afterwards.
class SelectionMarks {
public:
    // Told the index of each row as it is reached (0 .. rows - 1).
    using Progress = std::function<void(int index)>;

    // Every row's mark becomes value.
    static void setAll(korva::db::Query &query, const QString &markField, int value, const Progress &progress);
    // Every row's mark is turned round, except a row carrying the same key as the row
    // turned just before it (the rows of one key count once).
    static void invert(korva::db::Query &query, const QString &markField, const QString &keyField,
                       const Progress &progress);
};

} // namespace korva::sheets
