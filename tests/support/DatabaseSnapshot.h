#pragma once

#include <QString>

class QSqlDatabase;

namespace korva::test {

// Every table of a SQLite connection as text, read straight from the connection
// (past the database layer and any failure it injects): one "table: rows" block per
// table in name order, rows sorted, so two snapshots compare the whole database.
class DatabaseSnapshot {
public:
    static QString take(QSqlDatabase &connection);
};

} // namespace korva::test
