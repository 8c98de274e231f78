#pragma once

#include <QString>
#include <QStringList>

// The statements of the error dialog and of the accounting-inconsistency list. The
// statement battery runs every one of them on each engine.
namespace korva {

QStringList MensagemErroSql();        // the user's text for the raw error text bound as :1
// The accounting branch: record the inconsistencies of the failed run, and reset them
// once the list was shown. One line each, as the server expects them.
QString GravaInconsistenciaSql();
QString ZeraInconsistenciaSql();
QStringList QInconsistenciaSql();     // the list window's rows

} // namespace korva
