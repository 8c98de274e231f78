#pragma once

#include "Dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::bench {

struct BenchOptions;

// The data set of a run with the database layer attached to it: a SQLite file
// (reused when it holds the requested data, generated otherwise) or a PostgreSQL
// database reached through the layer's own connection.
class BenchDatabase {
public:
    // Throws BenchError or korva::db::DatabaseError when the data cannot be had.
    BenchDatabase(const BenchOptions &options, QTextStream &log);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    korva::db::Database &db() { return *m_db; }
    korva::db::Dialect dialect() const { return m_dialect; }
    // The Qt driver's own handle of the connection: sqlite3* or PGconn*.
    QVariant driverHandle() const;
    const QString &description() const { return m_description; }

private:
    void openSqlite(const BenchOptions &options, QTextStream &log);
    void openPostgres(const BenchOptions &options, QTextStream &log);
    void attachSqlite(const QString &path);
    int sheetCount();
    void recordDataSet(int sheets);

    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_connectionName;
    QSqlDatabase m_connection; // SQLite only: PostgreSQL uses the layer's own connection
    std::unique_ptr<korva::db::Database> m_db;
    korva::db::Dialect m_dialect = korva::db::Dialect::Sqlite;
    QString m_description;
};

} // namespace korva::bench
