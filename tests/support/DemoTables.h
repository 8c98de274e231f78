#pragma once

#include <QList>
#include <QString>

namespace korva::test {

struct KeyedTable {
    QString table;
    QString key; // orders its rows
};

// Every table the demo data fills.
const QList<KeyedTable> &demoTables();

} // namespace korva::test
