#pragma once

#include <DatabaseUri.h>

#include <QString>
#include <QStringList>

namespace korva::host {

struct HostOptions {
    korva::hostcommon::DatabaseUri database; // a SQLite file or a PostgreSQL server
    QString user;         // empty: no user is selected
    int company = 1;
    int language = 1;     // 1 Portuguese, 2 Spanish, 3 English
    bool modal = false;
    bool check = false;
    QString pictures;     // set: save pictures of the windows there and stop
    bool help = false;
    QString library;      // the module; default: next to the program
};

// Throws UsageError. programFolder: where the module is looked for by default.
HostOptions parseHostOptions(const QStringList &arguments, const QString &programFolder);
QString hostUsage();
QString defaultDatabasePath();

} // namespace korva::host
