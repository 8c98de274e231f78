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
            if (type == QMetaType::Double || type == QMetaType::LongLong)
                totals.numberSum += value.toDouble();
        }
    }
    return totals;
}

} // namespace korva::bench
