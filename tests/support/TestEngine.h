#pragma once

#include <QString>

namespace korva::test {

enum class TestEngine { Sqlite, Postgres };

// The engine a database-level test runs on: PostgreSQL when KORVA_TEST_ENGINE is
// "postgres" (CTest sets it for the PostgreSQL run of a suite), else SQLite.
TestEngine testEngine();
QString testEngineName(TestEngine engine);

// The PostgreSQL server of the tests: a libpq URI in KORVA_TEST_POSTGRES (test.sh
// starts a private cluster and sets it). Empty when not set.
QString postgresTestServer();

// Why the tests of this engine cannot run here, or empty when they can
// (KORVA_REQUIRE_ENGINE in SkipOrFail.h acts on it).
QString unavailableReason(TestEngine engine);

} // namespace korva::test
