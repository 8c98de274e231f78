/*
 * Chooses the tests' database engine from environment variables, read afresh on each call, and
 * explains when that engine has no server configured.
 */
#include "TestEngine.h"

#include <QtGlobal>

namespace korva::test {

TestEngine testEngine()
{
    // Unset or unrecognised values fall back to SQLite; "POSTGRES" matches too.
    return qEnvironmentVariable("KORVA_TEST_ENGINE").compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0
        ? TestEngine::Postgres
        : TestEngine::Sqlite;
}

QString testEngineName(TestEngine engine)
{
    return engine == TestEngine::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

QString postgresTestServer()
{
    // Trimming makes a whitespace-only value count as not set.
    return qEnvironmentVariable("KORVA_TEST_POSTGRES").trimmed();
}

QString unavailableReason(TestEngine engine)
{
    // Only the setting is checked; no connection is tried.
    if (engine == TestEngine::Postgres && postgresTestServer().isEmpty())
        return QStringLiteral("no PostgreSQL server for the tests: set KORVA_TEST_POSTGRES to a libpq URI "
                              "(./test.sh starts a private cluster and sets it)");
    return QString();
}

} // namespace korva::test
