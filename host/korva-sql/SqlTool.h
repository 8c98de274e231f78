#pragma once

#include "SqlScript.h"
#include "SqlToolOptions.h"

#include <Params.h>

#include <QIODevice>

namespace korva::db {
class Database;
}

namespace korva::sqltool {

class ToolConnection;

// Runs what the command line asks for: schema, demo data, then the statements.
// Throws ToolError or korva::db::DatabaseError on failure; what was written by the
// failing step is rolled back.
class SqlTool {
public:
    SqlTool(const SqlToolOptions &options, QIODevice &out);

    void run();

private:
    void setUpDatabase();
    void createAndLoad(ToolConnection &connection);
    void runStatements();
    void prepareSession(korva::db::Database &db);
    void runInTransaction(korva::db::Database &db, const QString &statement);
    std::vector<SqlScript::Statement> statements() const;
    QString readScriptFile() const;
    static QString readStandardInput();
    QString scriptName() const;
    korva::db::Params params() const;
    void write(const QByteArray &text);

    const SqlToolOptions &m_options;
    QIODevice &m_out;
};

} // namespace korva::sqltool
