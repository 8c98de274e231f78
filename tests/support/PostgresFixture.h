#pragma once

#include "AttachedConnection.h"

#include <QSqlDatabase>
#include <QString>

namespace korva::test {

// A database of the running test program on the PostgreSQL test server
// (KORVA_TEST_POSTGRES, a superuser's URI): created on first use and made fresh by
// every open(); fixtures alive at the same time each have a database of their own. Its own connection carries the database layer; everything is
// released again on destruction (the database stays for the next test).
//
// Building the schema anew takes far longer than a test, so a database that already
// holds the schema of the same scripts (and no object more or less) is only emptied:
// every table but dual and the error messages loses its rows and every sequence
// starts again at 1. A new connection is a new database session, so no session
// setting carries over.
class PostgresFixture {
public:
    PostgresFixture();

    // Throws korva::db::DatabaseError (or std::runtime_error) when a step fails.
    // Without the schema the database is empty.
    void open(bool withSchema = true);

    korva::db::Database &db() { return m_link.db(); }
    QSqlDatabase &connection() { return m_link.connection(); }
    // Where the test database is, for more connections to it.
    QString uri() const { return m_uri; }

private:
    void connectToFreeDatabase(const QString &server);
    bool connect(const QString &server, const QString &name);
    void createDatabase(const QString &server, const QString &name);
    bool holdsThisSchema();
    void useTheTestsTimeZone();
    void emptyTables();
    void dropEverything();
    void buildSchema();

    AttachedConnection m_link;
    QString m_uri;
};

} // namespace korva::test
