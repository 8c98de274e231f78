/*
 * Carries the choices of one command line from parse() to the code that acts on them, with an
 * empty string or an unset optional meaning that the option was not given.
 */
#pragma once

#include "BindOption.h"
#include "DatabaseUri.h"

#include <DemoGenerator.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace korva::sqltool {

using korva::hostcommon::DatabaseUri;

// The parsed command line of korva-sql.
struct SqlToolOptions {
    bool help = false;
    DatabaseUri database;
    bool createSchema = false;
    bool loadDemo = false;
    korva::demo::DemoOptions demo;
    QString user;
    // Optional, so that company 0 can be told from none.
    std::optional<QVariant> company;
    std::vector<BindOption> binds;
    QString statement;
    QString file;

    // False for a run that only creates the schema or loads demo data.
    bool runsStatements() const { return !statement.isEmpty() || !file.isEmpty(); }
    bool readsStandardInput() const { return file == QLatin1String("-"); }

    // arguments: without the program name. Throws UsageError.
    static SqlToolOptions parse(const QStringList &arguments);
    static QString helpText();
};

} // namespace korva::sqltool
