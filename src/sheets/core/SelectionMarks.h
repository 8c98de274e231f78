#pragma once

#include <QString>
#include <functional>
#include <vector>

class QVariant;

namespace korva::db {
class Field;
class Query;
} // namespace korva::db

namespace korva::sheets {

// The 0/1 selection marks of a window's rows, walked in display order (the query's
// order). Each change is an edit and a post of that row in memory: the query keeps
// it cached and never writes it. The current row stays where it was.
class SelectionMarks {
public:
    // Called with each row's index (from 0) once the walk has passed it.
    using Progress = std::function<void(int row)>;

    SelectionMarks(korva::db::Query &rows, const QString &markField, Progress progress = {});

    void markAll();
    void unmarkAll();
    // Flips each row's mark, remembering the key of the row flipped last (0 at the
    // start): a row with that same key is left as it is, so a sheet listed on
    // consecutive rows changes only on its first row.
    void invert(const QString &keyField);

    // The rows whose mark is 1, in order.
    std::vector<int> markedRows() const;
    bool isMarked(int row) const;

    // Whether two keys read the same as text (Field::textOf), so that 4, 4.0 and "4"
    // are one key and a null is the empty text; numbers are compared as numbers
    // wherever that gives the same answer, without making their text.
    static bool sameKey(const QVariant &a, const QVariant &b);
    // Whether a mark's value reads "1" as text.
    static bool isMark(const QVariant &value);

private:
    // The mark field is found once a walk, not once a row.
    void walk(const std::function<void(korva::db::Field &mark, int row)> &step);
    void setMark(korva::db::Field &mark, int row, bool marked);
    korva::db::Field &markField() const;

    korva::db::Query &m_rows;
    QString m_markField;
    Progress m_progress;
};

} // namespace korva::sheets
