#pragma once

#include <QDateTime>
#include <QString>

namespace korva {

// True when the server's clock and the local one differ by more than 3 hours;
// exactly 3 hours still passes.
bool clocksDifferTooMuch(const QDateTime &server, const QDateTime &local);

QString serverClockWarning();

} // namespace korva
