/*
 * Reads the environment on each call: unset, blank or "0" leaves skipping allowed, while other
 * text, even "no", demands every test.
 */
#include "SkipOrFail.h"

#include <QtGlobal>

namespace korva::test {

bool everyTestMustRun()
{
    const QString value = qEnvironmentVariable("KORVA_REQUIRE_ALL").trimmed();
    return !value.isEmpty() && value != QLatin1String("0");
}

QString mustRunMessage(const QString &reason)
{
    return QStringLiteral("cannot run here, and KORVA_REQUIRE_ALL asks every test to run: ") + reason;
}

} // namespace korva::test
