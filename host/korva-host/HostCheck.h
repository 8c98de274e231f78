#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;
class QTextStream;

namespace korva::host {

struct HostOptions;

// What the module took over, read back from the connection once the module let go
// of it: the parameter names handed over (never their values), whether the module
// consumed the rows, the language handed over, the session's company and the clocks.
void printCheck(QTextStream &out, QSqlDatabase &connection, const HostOptions &options,
                const QStringList &parameterNames, const QString &libraryPath);

} // namespace korva::host
