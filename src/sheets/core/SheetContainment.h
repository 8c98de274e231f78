#pragma once

#include <set>

namespace korva::db {
class Database;
}

namespace korva::sheets {

// Which sheets a sheet contains anywhere in its exploded tree: the sheets its
// component items name, the sheets their component items name, and so on to any
// depth. One statement per level of the tree, with the sheets found at that level
// bound as numbers; a sheet already walked is not walked again, so a cycle in the
// data ends the walk instead of looping.
class SheetContainment {
public:
    explicit SheetContainment(korva::db::Database &database);

    // Every sheet reachable from the sheet through component items; the sheet itself
    // is among them only when a cycle leads back to it.
    std::set<double> containedBy(double sheet) const;

    // Sheets bound in one statement; a larger level is read in slices of this size.
    static constexpr int SliceSize = 500;

private:
    std::set<double> componentsOf(const std::set<double> &sheets) const;
    void readSlice(const std::set<double> &sheets, std::set<double>::const_iterator &from,
                   std::set<double> &found) const;

    korva::db::Database &m_database;
};

} // namespace korva::sheets
