#include "PostgresFixture.h"

#include "Database.h"
#include "DatabaseError.h"
#include "PostgresConnection.h"
#include "PostgresSystemObjects.h"
#include "SchemaScripts.h"
#include "SqlEngine.h"
#include "TestEngine.h"
#include "Translation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUrl>
#include <stdexcept>

namespace korva::test {

namespace {

// Databases per test program, so that programs may run side by side.
QString databaseOfThisProgram()
{
    QString name = QCoreApplication::applicationName().toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("korva_") + (name.isEmpty() ? QStringLiteral("test") : name.left(40));
}

QString withDatabase(const QString &server, const QString &database)
{
    QUrl url(server);
    url.setPath(u'/' + database);
    return url.toString();
}

// Fixtures alive at once (a test comparing two databases) each take a database of
// their own, marked by this lock of their connection.
constexpr int fixtureLock = 7206;
constexpr int maxDatabases = 8;

// What the schema is built from: another text, another schema.
QString scriptsFingerprint()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(korva::db::postgresSystemObjects().toUtf8());
    for (const char *resource : {":/postgres/schema.sql", ":/postgres/routines.sql"}) {
        QFile file(QString::fromLatin1(resource));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(std::string("schema script missing: ") + resource);
        hash.addData(file.readAll());
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Tables, views, indexes, sequences and routines outside PostgreSQL's own schemas.
constexpr char objectCount[] =
    "SELECT (SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
    "        WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema') "
    "     + (SELECT count(*) FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
    "        WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema')";

// Everything but PostgreSQL's own schemas goes; public comes back empty.
QString dropEverythingScript()
{
    return QStringLiteral(R"SQL(
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT nspname FROM pg_catalog.pg_namespace
              WHERE nspname NOT LIKE 'pg\_%' AND nspname NOT IN ('information_schema', 'public') LOOP
        EXECUTE format('DROP SCHEMA %I CASCADE', r.nspname);
    END LOOP;
END $$;
DROP SCHEMA public CASCADE;
CREATE SCHEMA public;
)SQL");
}

// Rows out, keys back to 1. Every table that holds pages is truncated rather than
// emptied by DELETE: its rows then lie in the order they are inserted, whatever earlier
// tests wrote, so a statement without ORDER BY reads the same order on every run.
// Tables never written stay as they are (truncating costs a new file per table).
QString emptyTablesScript()
{
    return QStringLiteral(R"SQL(
DO $$
DECLARE
    tables text;
BEGIN
    SELECT string_agg(format('%I.%I', n.nspname, c.relname), ', ')
      INTO tables
      FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
     WHERE c.relkind = 'r' AND n.nspname NOT LIKE 'pg\_%' AND n.nspname <> 'information_schema'
       AND (n.nspname, c.relname) NOT IN (('public', 'dual'), ('public', 'korva_test_fixture'),
                                          ('korva', 'mensagem_erro'))
       AND pg_catalog.pg_relation_size(c.oid) > 0;
    IF tables IS NOT NULL THEN
        EXECUTE 'TRUNCATE ' || tables || ' CASCADE';
    END IF;
    PERFORM setval(format('%I.%I', n.nspname, c.relname), 1, false)
       FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
      WHERE c.relkind = 'S' AND n.nspname NOT LIKE 'pg\_%';
END $$;
)SQL");
}

QVariant firstValue(korva::db::SqlEngine &engine, const QString &sql, const std::vector<QVariant> &binds = {})
{
    auto cursor = engine.query({sql, {}, true}, binds);
    return cursor->next() ? cursor->value(0) : QVariant();
}

} // namespace

PostgresFixture::PostgresFixture() : m_link(QStringLiteral("korva-pg-test-"))
{
}

void PostgresFixture::createDatabase(const QString &server, const QString &name)
{
    const QString admin = m_link.name() + QStringLiteral("-admin");
    QString error;
    {
        QSqlDatabase connection = korva::db::openPostgresConnection(server, admin);
        {
            QSqlQuery query(connection);
            query.prepare(QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = ?"));
            query.addBindValue(name);
            if (!query.exec())
                error = query.lastError().text();
            else if (!query.next() && !query.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name)))
                error = query.lastError().text();
        }
        connection.close();
    }
    QSqlDatabase::removeDatabase(admin);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

bool PostgresFixture::connect(const QString &server, const QString &name)
{
    m_uri = withDatabase(server, name);
    m_link.attach([&] {
        try {
            return korva::db::openPostgresConnection(m_uri, m_link.name());
        } catch (const korva::db::DatabaseError &) {
            // The first fixture of this program on this server: no database yet.
            createDatabase(server, name);
            return korva::db::openPostgresConnection(m_uri, m_link.name());
        }
    }());
    // The lock is the connection's: it ends with it.
    if (firstValue(db().engine(), QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(fixtureLock)).toLongLong() == 1)
        return true;
    m_link.close();
    return false;
}

void PostgresFixture::connectToFreeDatabase(const QString &server)
{
    const QString base = databaseOfThisProgram();
    for (int slot = 1; slot <= maxDatabases; ++slot) {
        if (connect(server, slot == 1 ? base : base + QStringLiteral("_%1").arg(slot)))
            return;
    }
    throw std::runtime_error("every test database of this program is in use");
}

bool PostgresFixture::holdsThisSchema()
{
    korva::db::SqlEngine &engine = db().engine();
    if (firstValue(engine, QStringLiteral("SELECT to_regclass('public.korva_test_fixture') IS NOT NULL")).toLongLong() != 1)
        return false;
    auto cursor = engine.query({QStringLiteral("SELECT fingerprint, objects FROM public.korva_test_fixture"), {}, true}, {});
    if (!cursor->next() || cursor->value(0).toString() != scriptsFingerprint())
        return false;
    return cursor->value(1).toLongLong() == firstValue(engine, QString::fromLatin1(objectCount)).toLongLong();
}

// SYSDATE is the server's clock in the session's zone; the tests compare it with their own.
void PostgresFixture::useTheTestsTimeZone()
{
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (zone.isEmpty())
        return;
    firstValue(db().engine(), QStringLiteral("SELECT set_config('TimeZone', $1, false)"), {zone});
}

void PostgresFixture::emptyTables()
{
    db().engine().runScript(emptyTablesScript());
}

void PostgresFixture::dropEverything()
{
    db().engine().runScript(dropEverythingScript());
    db().engine().refreshCatalog();
}

void PostgresFixture::buildSchema()
{
    dropEverything();
    korva::schema::createSchema(db());
    korva::db::SqlEngine &engine = db().engine();
    engine.runScript(QStringLiteral("CREATE TABLE public.korva_test_fixture (fingerprint text, objects bigint)"));
    engine.execute({QStringLiteral("INSERT INTO public.korva_test_fixture VALUES ($1, 0)"), {}, false},
                   {scriptsFingerprint()});
    engine.execute({QStringLiteral("UPDATE public.korva_test_fixture SET objects = (") + QString::fromLatin1(objectCount)
                        + u')',
                    {}, false},
                   {});
}

void PostgresFixture::open(bool withSchema)
{
    const QString server = postgresTestServer();
    if (server.isEmpty())
        throw std::runtime_error(unavailableReason(TestEngine::Postgres).toStdString());
    connectToFreeDatabase(server);
    useTheTestsTimeZone();
    if (!withSchema)
        dropEverything();
    else if (holdsThisSchema())
        emptyTables();
    else
        buildSchema();
}

} // namespace korva::test
