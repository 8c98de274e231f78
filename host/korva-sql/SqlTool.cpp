/*
 * Carries out the tool's two jobs in a fixed order, each on a connection of its own: first the
 * optional schema and demo data, then the statements. Schema and demo data share one transaction,
 * while each statement gets its own, so a failing statement stops the run but leaves the earlier
 * ones committed. Results go to the output device given at construction, after the commit they
 * report on. Errors leave as exceptions; in a script run, database errors first get the script's
 * name and the line.
 */
#include "SqlTool.h"

#include "DatabaseFileGuard.h"
#include "RowPrinter.h"
#include "ToolConnection.h"
#include "ToolError.h"
#include "TransactionScope.h"

#include <Database.h>
#include <DatabaseError.h>
#include <DemoGenerator.h>
#include <SchemaScripts.h>

#include <QFile>
#include <QFileInfo>

namespace korva::sqltool {

namespace {

// Keeps an error message on one line. The CR LF pair is replaced first, so that it gives one space
// and not two.
QString oneLine(const QString &message)
{
    QString text = message.trimmed();
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

SqlTool::SqlTool(const SqlToolOptions &options, QIODevice &out)
    : m_options(options), m_out(out)
{
}

void SqlTool::run()
{
    // Setup has to come first: the statements open the database in ExistingOnly mode and may rely
    // on the new tables.
    if (m_options.createSchema || m_options.loadDemo)
        setUpDatabase();
    if (m_options.runsStatements())
        runStatements();
}

void SqlTool::setUpDatabase()
{
    // Restoring applies only to a SQLite file under createSchema; when demo data alone is loaded,
    // a failure leaves the file in place.
    const bool creates = m_options.createSchema && m_options.database.engine() == DatabaseUri::Engine::Sqlite;
    // Built before the connection, because opening in MayCreate mode may already bring the file
    // into being.
    const DatabaseFileGuard guard(m_options.database.sqlitePath());
    try {
        ToolConnection connection(m_options.database, m_options.createSchema ? ToolConnection::Mode::MayCreate
                                                                              : ToolConnection::Mode::ExistingOnly);
        createAndLoad(connection);
    } catch (...) {
        // The connection is closed here, so the file may go.
        if (creates)
            guard.restore();
        throw;
    }
}

void SqlTool::createAndLoad(ToolConnection &connection)
{
    korva::db::Database &db = connection.database();
    // Checked before anything is written. This error passes through restore() as well, which does
    // nothing to a file that already had content.
    if (m_options.createSchema && connection.holdsTables())
        throw ToolError(m_options.database.displayText()
                        + QStringLiteral(" already holds tables; --create-schema needs a new or empty database"));
    // One transaction covers both steps: when loading the demo data throws, commit() is not
    // reached for the schema either.
    TransactionScope transaction(db);
    if (m_options.createSchema)
        korva::schema::createSchema(db);
    if (m_options.loadDemo)
        korva::demo::loadDemo(db, m_options.demo);
    transaction.commit();

    if (m_options.createSchema)
        write("schema created in " + m_options.database.displayText().toUtf8() + '\n');
    if (m_options.loadDemo)
        write(QStringLiteral("demo data loaded: %1 sheets, seed %2\n")
                  .arg(m_options.demo.sheets).arg(m_options.demo.seed).toUtf8());
}

void SqlTool::runStatements()
{
    // The script is read and split before connecting, so a missing file or a script without
    // statements fails before the database is opened.
    const std::vector<SqlScript::Statement> list = statements();
    ToolConnection connection(m_options.database, ToolConnection::Mode::ExistingOnly);
    korva::db::Database &db = connection.database();
    prepareSession(db);
    for (const SqlScript::Statement &statement : list) {
        try {
            runInTransaction(db, statement.text);
        } catch (const korva::db::DatabaseError &error) {
            // A statement given directly has no file or line worth naming, so its error goes on
            // unchanged. For a script the error becomes, for example, "load.sql:12: message".
            if (m_options.file.isEmpty())
                throw;
            throw ToolError(QStringLiteral("%1:%2: %3").arg(scriptName()).arg(statement.line).arg(oneLine(error.message())));
        }
    }
}

void SqlTool::prepareSession(korva::db::Database &db)
{
    if (!m_options.user.isEmpty())
        db.engine().setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), m_options.user);
    if (m_options.company) {
        korva::db::Params company;
        company.set(QStringLiteral("empresa"), *m_options.company, korva::db::FieldKind::Number);
        db.execSql(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"), company);
    }
}

void SqlTool::runInTransaction(korva::db::Database &db, const QString &statement)
{
    const QString sql = SqlScript::withoutTerminator(statement);
    const korva::db::Params binds = params();
    QByteArray output;
    TransactionScope transaction(db);
    if (SqlScript::isQuery(sql)) {
        // The cursor lives only in this block: it is read to its last row and destroyed before
        // commit() is called.
        const std::unique_ptr<korva::db::Cursor> cursor = db.openQuery(sql, binds);
        output = RowPrinter::print(*cursor);
    } else {
        const qint64 rows = db.execSql(sql, binds);
        output = "rows affected: " + QByteArray::number(rows) + '\n';
    }
    transaction.commit();
    // Rows are shown only once the statement has been committed.
    write(output);
}

std::vector<SqlScript::Statement> SqlTool::statements() const
{
    if (m_options.file.isEmpty())
        return {{m_options.statement, 1}};
    const QString script = m_options.readsStandardInput() ? readStandardInput() : readScriptFile();
    std::vector<SqlScript::Statement> list = SqlScript::split(script);
    if (list.empty())
        throw ToolError(scriptName() + QStringLiteral(" holds no statement"));
    return list;
}

QString SqlTool::readScriptFile() const
{
    // Existence and kind are tested before opening, so that a wrong path or a folder gets its own
    // message instead of a general read error.
    const QFileInfo info(m_options.file);
    if (!info.exists())
        throw ToolError(QStringLiteral("file ") + m_options.file + QStringLiteral(" does not exist"));
    if (!info.isFile())
        throw ToolError(m_options.file + QStringLiteral(" is not a file"));
    QFile file(m_options.file);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(QStringLiteral("cannot read ") + m_options.file + QStringLiteral(": ") + file.errorString());
    return QString::fromUtf8(file.readAll());
}

QString SqlTool::readStandardInput()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw ToolError(QStringLiteral("cannot read standard input"));
    return QString::fromUtf8(in.readAll());
}

QString SqlTool::scriptName() const
{
    return m_options.readsStandardInput() ? QStringLiteral("standard input") : m_options.file;
}

korva::db::Params SqlTool::params() const
{
    korva::db::Params binds;
    // Called anew for each statement, so every statement of a script receives the same full set of
    // bindings.
    for (const BindOption &bind : m_options.binds)
        binds.set(bind.name, bind.boundValue());
    return binds;
}

void SqlTool::write(const QByteArray &text)
{
    m_out.write(text);
}

} // namespace korva::sqltool
