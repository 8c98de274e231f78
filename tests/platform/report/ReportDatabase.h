#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace korva::db {
class Database;
class Query;
}

namespace korva::test {

// A throw-away SQLite file with the database layer attached and only the engine's
// own objects: report tests create the few tables they print.
class ReportDatabase {
public:
    ReportDatabase();
    ~ReportDatabase();
    ReportDatabase(const ReportDatabase &) = delete;
    ReportDatabase &operator=(const ReportDatabase &) = delete;

    korva::db::Database &db() { return *m_db; }
    void run(const QString &script); // SQLite's own dialect
    // An open query over Oracle-dialect lines.
    std::unique_ptr<korva::db::Query> query(const QStringList &sql, const QString &name = QString());

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
    QSqlDatabase m_connection;
    std::unique_ptr<korva::db::Database> m_db;
};

} // namespace korva::test
