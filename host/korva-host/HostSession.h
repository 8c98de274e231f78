#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace korva::host {

struct HostOptions;

// Selects user and company on the connection and writes the connection parameters
// for the module into korva.korva_session ("*BDE*" names, n_value giving the order).
// Returns the parameter names written. Throws on any database error.
QStringList prepareSession(QSqlDatabase &connection, const HostOptions &options);

} // namespace korva::host
