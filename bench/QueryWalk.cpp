/*
 * Reads all cells of a query in one of two ways and returns totals that can be compared with
 * another reader's. One way takes a QVariant per cell; the other picks a typed read by the field's
 * kind and falls back to a QVariant. In both, nulls count towards the rows but not the values.
 */
#include "QueryWalk.h"

#include "Query.h"

namespace korva::bench {

RowTotals QueryWalk::walk(korva::db::Query &query)
{
    RowTotals totals;
    const int fields = query.fieldCount();
    for (query.first(); !query.eof(); query.next()) {
        ++totals.rows;
        for (int i = 0; i < fields; ++i) {
            const QVariant value = query.field(i).value();
            if (value.isNull())
                continue;
            ++totals.values;
            const int type = value.typeId();
            // Texts and dates are counted above but add nothing to the sum.
            if (type == QMetaType::Double || type == QMetaType::LongLong)
                totals.numberSum += value.toDouble();
        }
    }
    return totals;
}

namespace {

void readTyped(const korva::db::Field &field, RowTotals &totals)
{
    using korva::db::FieldKind;
    if (field.isNull())
        return;
    ++totals.values;
    switch (field.kind()) {
    case FieldKind::Number:
    case FieldKind::Integer:
        totals.numberSum += field.asFloat();
        return;
    case FieldKind::DateTime:
        // The result is used so that the date conversion really has to be made.
        totals.dates += field.asDateTime().isValid() ? 1 : 0;
        return;
    default:
        break;
    }
    const QAnyStringView text = field.textView();
    // An empty view does not yet mean there is no value, so such a cell goes on to the QVariant
    // read below.
    if (!text.isEmpty()) {
        totals.textLength += text.size();
        return;
    }
    const QVariant value = field.value(); // a number or a date in a column of no declared kind
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::LongLong)
        totals.numberSum += value.toDouble();
}

} // namespace

RowTotals QueryWalk::walkTyped(korva::db::Query &query)
{
    RowTotals totals;
    const int fields = query.fieldCount();
    std::vector<const korva::db::Field *> columns;
    // The addresses are looked up once for the whole walk, so the query must keep its Field
    // objects in place while it moves from row to row.
    for (int i = 0; i < fields; ++i)
        columns.push_back(&query.field(i));
    for (query.first(); !query.eof(); query.next()) {
        ++totals.rows;
        for (const korva::db::Field *field : columns)
            readTyped(*field, totals);
    }
    return totals;
}

} // namespace korva::bench
