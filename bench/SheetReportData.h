#pragma once

#include "SheetRows.h"

#include <QList>

namespace korva::db {
class Database;
}

namespace korva::bench {

// Sheets that the sheet report scenario writes beside the data set once (SheetRows).
// Every sheet's tree is made of uses of a component sheet of materials: `sheets` finished sheets of `linesPerSheet` exploded lines each (uses of a component
// of 19 materials, 20 lines a use) with two products each, and one sheet of
// `bigSheetNodes` nodes (uses of a component of 199 materials, 200 nodes a use).
class SheetReportData {
public:
    // Throws BenchError or DatabaseError when the rows cannot be written.
    SheetReportData(korva::db::Database &db, int sheets, int linesPerSheet, int bigSheetNodes);

    const QList<double> &sheets() const { return m_sheets; }
    double bigSheet() const { return m_bigSheet; }

private:
    void writeOnce(int sheets, int linesPerSheet, int bigSheetNodes);
    void write(int sheets, int linesPerSheet, int bigSheetNodes);

    korva::db::Database &m_db;
    SheetRows m_rows;
    QList<double> m_sheets;
    double m_bigSheet = 0;
};

} // namespace korva::bench
