#include "SelectionMarks.h"

#include "Query.h"

namespace korva::sheets {

namespace {

using korva::db::Field;
using korva::db::Query;

void setMark(Query &query, Field &mark, int value)
{
    query.edit();
    try {
        mark.setValue(value);
        query.post();
    } catch (...) {
        query.cancel();
        throw;
    }
}

// Runs step on every row in order and puts the cursor back where it was.
void walk(Query &query, const SelectionMarks::Progress &progress, const std::function<void()> &step)
{
    const int current = query.recNo();
    const int rows = query.recordCount();
    for (int i = 0; i < rows; ++i) {
        query.moveTo(i + 1);
        step();
        if (progress)
            progress(i);
    }
    if (current > 0)
        query.moveTo(current);
}

} // namespace

void SelectionMarks::setAll(Query &query, const QString &markField, int value, const Progress &progress)
{
    Field &mark = query.fieldByName(markField);
    walk(query, progress, [&] {
        if (mark.asInteger() != value)
            setMark(query, mark, value);
    });
}

void SelectionMarks::invert(Query &query, const QString &markField, const QString &keyField, const Progress &progress)
{
    Field &mark = query.fieldByName(markField);
    const Field &key = query.fieldByName(keyField);
    double turnedKey = 0;
    walk(query, progress, [&] {
        const double id = key.asFloat();
        if (id == turnedKey)
            return;
        setMark(query, mark, mark.asInteger() == 1 ? 0 : 1);
        turnedKey = id;
    });
}

} // namespace korva::sheets
