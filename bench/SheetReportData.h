#pragma once

#include "BenchSheets.h"

#include <QList>

namespace korva::db {
class Database;
}

namespace korva::bench {

// Sheets that the sheet report scenario writes beside the data set and removes again
// when it ends. Every sheet's tree is made of uses of a component sheet of materials:
// `sheets` finished sheets of `linesPerSheet` exploded lines each (uses of a component
// of 19 materials, 20 lines a use) with two products each, and one sheet of
// `bigSheetNodes` nodes (uses of a component of 199 materials, 200 nodes a use).
// Keys lie above every key of the data set.
class SheetReportData {
public:
    // Throws BenchError or DatabaseError when the rows cannot be written.
    SheetReportData(korva::db::Database &db, int sheets, int linesPerSheet, int bigSheetNodes);

    const QList<double> &sheets() const { return m_sheets; }
    double bigSheet() const { return m_bigSheet; }

private:
    BenchSheets m_rows;
    QList<double> m_sheets;
    double m_bigSheet = 0;
};

} // namespace korva::bench
