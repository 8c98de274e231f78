/*
 * Tests two clocks against a tolerance and supplies the warning text.
 */
#include "ClockCheck.h"

namespace korva {

bool clocksDifferTooMuch(const QDateTime &server, const QDateTime &local)
{
    constexpr qint64 threeHours = 3 * 60 * 60 * 1000;
    // Server 12:00 accepts local 09:00 through 15:00, both ends included.
    return server.addMSecs(-threeHours) > local || server.addMSecs(threeHours) < local;
}

QString serverClockWarning()
{
    return QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
}

} // namespace korva
