#pragma once

#include "SkipOrFail.h"
#include "TestEngine.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::test {

class ExtraConnection;
class PostgresFixture;
class SqliteFixture;

// A fresh database on the engine under test (see testEngine()): a new SQLite file,
// or the test program's emptied PostgreSQL database, with the database layer
// attached and, unless asked otherwise, the module's schema created.
class DatabaseFixture {
public:
    explicit DatabaseFixture(TestEngine engine = testEngine());
    ~DatabaseFixture();
    DatabaseFixture(const DatabaseFixture &) = delete;
    DatabaseFixture &operator=(const DatabaseFixture &) = delete;

    // Throws korva::db::DatabaseError (or std::runtime_error) when a step fails.
    void open(bool withSchema = true);

    TestEngine engine() const { return m_engine; }
    korva::db::Database &db();
    QSqlDatabase &connection();
    // The database as korva-host's --database names it (sqlite:PATH or a libpq URI).
    QString uri() const;
    // A second database session on the same database.
    std::unique_ptr<ExtraConnection> connectAgain();

private:
    TestEngine m_engine;
    std::unique_ptr<SqliteFixture> m_sqlite;
    std::unique_ptr<PostgresFixture> m_postgres;
};

// Puts a fresh, opened database of the engine under test into fixture and runs fill on
// it; returns why that failed, empty when it did not.
QString openTestDatabase(std::unique_ptr<DatabaseFixture> &fixture,
                         const std::function<void(korva::db::Database &)> &fill = {});

} // namespace korva::test

// A test's init(): skipped (a failure under KORVA_REQUIRE_ALL) without the engine under
// test, failed with the reason when its database cannot be opened or filled.
#define KORVA_OPEN_TEST_DATABASE(fixture, ...)                                                    \
    do {                                                                                         \
        KORVA_REQUIRE_ENGINE(korva::test::testEngine());                                         \
        const QString korvaFixtureError = korva::test::openTestDatabase(fixture, ##__VA_ARGS__); \
        if (!korvaFixtureError.isEmpty())                                                        \
            QFAIL(qPrintable(korvaFixtureError));                                                \
    } while (false)
