/*
 * Reads the session back through the database layer and prints it as a plain report. The caller's
 * connection is only borrowed: a Database is set on it for the length of the call and detached on
 * every way out. All queries run before the first line is printed, so a query that throws leaves
 * no half report.
 */
#include "HostCheck.h"

#include "HostOptions.h"

#include <Cursor.h>
#include <Database.h>

#include <QDateTime>
#include <QTextStream>

namespace korva::host {

namespace {

// A query without rows gives an invalid QVariant, which the callers turn into 0, an empty text or
// an invalid date.
QVariant firstValue(korva::db::Database &db, const QString &sql, const korva::db::Params &params = {})
{
    auto cursor = db.openQuery(sql, params);
    return cursor->next() ? cursor->value(0) : QVariant();
}

// Numbers start at 1 and the list at 0. Anything outside 1 to 3 gives "?", because value() checks
// the index.
QString languageName(int number)
{
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    return names.value(number - 1, QStringLiteral("?"));
}

} // namespace

void printCheck(QTextStream &out, QSqlDatabase &connection, const HostOptions &options,
                const QStringList &parameterNames, const QString &libraryPath)
{
    korva::db::Database db;
    db.setHandle(&connection);
    // Declared after db, so its destructor runs first and takes the handle away while db still
    // exists, also when a query throws.
    struct Detach {
        korva::db::Database &db;
        ~Detach() { db.setHandle(nullptr); }
    } detach{db};

    // In LIKE only the % is a wildcard here; the asterisks stand for themselves.
    const qlonglong rowsLeft =
        firstValue(db, QStringLiteral("SELECT count(1) FROM korva.korva_session WHERE name LIKE '*BDE*%'")).toLongLong();
    const QVariant company = firstValue(db, QStringLiteral("SELECT KORVA.PKG_KORVA.Get_Empresa EMPRESA FROM dual"));
    korva::db::Params code;
    code.set(QStringLiteral("empresa"), company, korva::db::FieldKind::Number);
    const QString companyName =
        firstValue(db, QStringLiteral("SELECT razao_social FROM korva_fis.empresa WHERE codigo_empresa = :empresa"), code)
            .toString();
    const QDateTime server = firstValue(db, QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")).toDateTime();
    // Read right after the server's clock, so that little more than the query's own time enters
    // the difference. A server at 12:00:05 against 12:00:00 here prints 5; a server that is behind
    // gives a negative number.
    const QDateTime local = QDateTime::currentDateTime();
    const QString format = QStringLiteral("dd/MM/yyyy HH:mm:ss");

    out << "database: " << options.database.displayText() << '\n'
        << "module: " << libraryPath << '\n'
        << "parameters handed over: " << parameterNames.join(QStringLiteral(", ")) << '\n'
        << "parameter rows left in korva.korva_session: " << rowsLeft
        << (rowsLeft == 0 ? " (the module took them over)" : " (the module did not read them)") << '\n'
        << "language: " << options.language << " (" << languageName(options.language) << ")\n"
        << "company: " << company.toLongLong() << ' ' << companyName << '\n'
        << "server clock: " << server.toString(format) << '\n'
        << "local clock: " << local.toString(format) << '\n'
        << "difference: " << local.secsTo(server) << " s (server minus local)\n";
}

} // namespace korva::host
