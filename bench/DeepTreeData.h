#pragma once

#include "SheetRows.h"

namespace korva::db {
class Database;
}

namespace korva::bench {

// A product sheet whose item tree explodes through four levels of components, written
// beside the data set once (SheetRows); items added to it go again when it ends. The product holds nodes / 2000
// uses of component sheet 1; sheet 1 holds five uses of sheet 2 and four materials,
// sheet 2 five uses of sheet 3 and three materials, sheet 3 five uses of sheet 4 and
// three materials, and sheet 4 thirteen materials, four of them in a group. So a use
// of sheet 4 shows 15 nodes, of sheet 3 79, of sheet 2 399, of sheet 1 2000.
class DeepTreeData {
public:
    static constexpr int nodesPerUse = 2000;
    // The nodes of the tree the item scenarios work on.
    static int nodesFor(bool quick) { return quick ? 2000 : 10000; }

    // Throws BenchError or DatabaseError when the rows cannot be written.
    DeepTreeData(korva::db::Database &db, int nodes);

    double product() const { return m_product; }
    // A material of the data set, for items added to the product.
    double someMaterial() const { return m_someMaterial; }

private:
    void write(int uses);

    SheetRows m_rows;
    double m_product = 0;
    double m_someMaterial = 0;
};

} // namespace korva::bench
