/*
 * Collects the sheets below a sheet level by level. Each level goes to componentsOf, which reads
 * it in slices, and only sheets not seen before form the next level.
 */
#include "SheetContainment.h"

#include "Cursor.h"
#include "Database.h"
#include "Params.h"
#include "SheetStatements.h"

#include <QStringList>

namespace korva::sheets {

SheetContainment::SheetContainment(korva::db::Database &database) : m_database(database)
{
}

std::set<double> SheetContainment::containedBy(double sheet) const
{
    std::set<double> contained;
    std::set<double> level{sheet};
    while (!level.empty()) {
        std::set<double> next;
        // If 1 contains 2 and 2 contains 1, the levels are {1}, {2}, {1}; the last finds only 2
        // again, so the walk ends with {1, 2}.
        for (double found : componentsOf(level))
            if (contained.insert(found).second)
                next.insert(found);
        level = std::move(next);
    }
    return contained;
}

std::set<double> SheetContainment::componentsOf(const std::set<double> &sheets) const
{
    std::set<double> found;
    auto from = sheets.cbegin();
    while (from != sheets.cend())
        readSlice(sheets, from, found);
    return found;
}

void SheetContainment::readSlice(const std::set<double> &sheets, std::set<double>::const_iterator &from,
                                 std::set<double> &found) const
{
    QStringList names;
    korva::db::Params params;
    // Advances the caller's iterator, so the next call continues where this one stopped: 1200
    // sheets take slices of 500, 500 and 200. Names restart at f0 in each.
    for (; from != sheets.cend() && names.size() < SliceSize; ++from) {
        const QString name = QStringLiteral("f%1").arg(names.size());
        names << u':' + name;
        params.set(name, *from, korva::db::FieldKind::Number);
    }
    auto cursor = m_database.openQuery(ComponentsOfSheetsSql(names), params);
    while (cursor->next())
        found.insert(cursor->value(0).toDouble());
}

} // namespace korva::sheets
