/*
 * Hides behind one interface whether a test runs on SQLite or PostgreSQL. The constructor creates
 * exactly one of the two engine fixtures, and the other methods forward to whichever is set.
 * open() has to come before the database is used; openTestDatabase() does both steps and turns
 * exceptions into text.
 */
#include "DatabaseFixture.h"

#include "ExtraConnection.h"
#include "PostgresFixture.h"
#include "SqliteFixture.h"

#include <exception>

namespace korva::test {

DatabaseFixture::DatabaseFixture(TestEngine engine) : m_engine(engine)
{
    if (m_engine == TestEngine::Postgres)
        m_postgres = std::make_unique<PostgresFixture>();
    else
        m_sqlite = std::make_unique<SqliteFixture>();
}

DatabaseFixture::~DatabaseFixture() = default;

void DatabaseFixture::open(bool withSchema)
{
    if (m_postgres)
        m_postgres->open(withSchema);
    else
        m_sqlite->open(withSchema);
}

korva::db::Database &DatabaseFixture::db()
{
    return m_postgres ? m_postgres->db() : m_sqlite->db();
}

QSqlDatabase &DatabaseFixture::connection()
{
    return m_postgres ? m_postgres->connection() : m_sqlite->connection();
}

QString DatabaseFixture::uri() const
{
    return m_postgres ? m_postgres->uri() : QStringLiteral("sqlite:") + m_sqlite->filePath();
}

std::unique_ptr<ExtraConnection> DatabaseFixture::connectAgain()
{
    // The SQLite path goes in without the "sqlite:" prefix of uri(), as ExtraConnection opens
    // whatever is not a PostgreSQL URI as a file.
    return std::make_unique<ExtraConnection>(m_postgres ? m_postgres->uri() : m_sqlite->filePath());
}

QString openTestDatabase(std::unique_ptr<DatabaseFixture> &fixture,
                         const std::function<void(korva::db::Database &)> &fill)
{
    try {
        // Assigned before open(), so after a failure the caller still holds the fixture, though
        // perhaps not an opened one.
        fixture = std::make_unique<DatabaseFixture>();
        fixture->open();
        if (fill)
            fill(fixture->db());
        return {};
    } catch (const std::exception &e) {
        return QStringLiteral("the test database: ") + QString::fromUtf8(e.what());
    }
}

} // namespace korva::test
