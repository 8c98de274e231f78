#pragma once

#include "SheetRows.h"

namespace korva::db {
class Database;
}

namespace korva::bench {

// Sheets for the batch replacement window, written beside the data set once
// (SheetRows): two new materials (the origin and the destination of a
// replacement) and `sheets` product sheets of three items each, one of them the
// origin material, the other two materials of the data set.
class BatchSheetsData {
public:
    // Throws BenchError or DatabaseError when the rows cannot be written.
    BatchSheetsData(korva::db::Database &db, int sheets);

    double origin() const { return m_origin; }
    double destination() const { return m_destination; }
    const QList<double> &sheets() const { return m_sheets; }
    // The items that use the origin (or the destination, once replaced), one a sheet.
    const QList<double> &replacedItems() const { return m_items; }

private:
    void write(int sheets);

    SheetRows m_rows;
    double m_origin = 0;
    double m_destination = 0;
    QList<double> m_sheets;
    QList<double> m_items;
};

} // namespace korva::bench
