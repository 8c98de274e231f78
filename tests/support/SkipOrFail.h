#pragma once

#include "TestEngine.h"

#include <QString>
#include <QTest>

namespace korva::test {

// True where every test must run: test.sh (and so CI) sets KORVA_REQUIRE_ALL=1.
bool everyTestMustRun();

// The failure text of a test that cannot run where every test must.
QString mustRunMessage(const QString &reason);

} // namespace korva::test

// A test that cannot run here (no PostgreSQL server, a tool missing). Run by hand it
// is skipped, and CTest reports the suite as skipped; where every test must run it
// fails, so that a suite that never ran cannot pass. The tests skip through here only.
#define KORVA_SKIP(reason)                                                                    \
    do {                                                                                      \
        const QString korvaReason = (reason);                                                 \
        if (korva::test::everyTestMustRun())                                                  \
            QFAIL(qPrintable(korva::test::mustRunMessage(korvaReason)));                      \
        QSKIP(qPrintable(korvaReason));                                                       \
    } while (false)

// Skips (as KORVA_SKIP) a test of an engine whose test server is not set up.
#define KORVA_REQUIRE_ENGINE(engine)                                                          \
    do {                                                                                      \
        const QString korvaUnavailable = korva::test::unavailableReason(engine);              \
        if (!korvaUnavailable.isEmpty())                                                      \
            KORVA_SKIP(korvaUnavailable);                                                     \
    } while (false)
