#pragma once

#include "ScratchSqlite.h"

#include <QStringList>
#include <memory>

namespace korva::db {
class Query;
}

namespace korva::test {

// A throw-away SQLite file with the database layer attached and only the engine's
// own objects: report tests create the few tables they print.
class ReportDatabase {
public:
    ReportDatabase();

    korva::db::Database &db() { return m_file.db(); }
    void run(const QString &script); // SQLite's own dialect
    // An open query over Oracle-dialect lines.
    std::unique_ptr<korva::db::Query> query(const QStringList &sql, const QString &name = QString());

private:
    ScratchSqlite m_file;
};

} // namespace korva::test
