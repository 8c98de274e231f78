/*
 * Opens a Qt connection from a PostgreSQL URI by spreading its parts over QSqlDatabase's fields,
 * and renders such a URI without its password for messages. For each field the main part of the
 * URI wins and the query item of the same meaning is the fallback; other query items become
 * connection options.
 */
#include "PostgresConnection.h"

#include "DatabaseError.h"

#include <QSqlError>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace korva::db {

namespace {

QUrl parsed(const QString &uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    // The message leaves out the text it was given, which may contain a password.
    if (!url.isValid() || !isPostgresUri(uri))
        throw DatabaseError(QStringLiteral("malformed PostgreSQL URI (expected postgresql://USER@HOST/DATABASE)"));
    return url;
}

// What QSqlDatabase has no field for goes to libpq as connection options.
QString connectOptions(const QUrlQuery &query)
{
    QStringList options;
    // Items that have a field of their own are skipped:
    // "host=/tmp&sslmode=require&connect_timeout=5" gives "sslmode=require;connect_timeout=5".
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host") || key == QLatin1String("port") || key == QLatin1String("dbname")
            || key == QLatin1String("user") || key == QLatin1String("password"))
            continue;
        options << key + u'=' + value;
    }
    return options.join(u';');
}

} // namespace

bool isPostgresUri(const QString &text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QSqlDatabase openPostgresConnection(const QString &uri, const QString &connectionName)
{
    const QUrl url = parsed(uri);
    const QUrlQuery query(url);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw DatabaseError(QStringLiteral("Qt's PostgreSQL driver is missing (Debian package libqt6sql6-psql)"));
    // Qt replaces an existing connection of the same name, so the caller must pick one that is not
    // in use.
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    QString host = url.host(QUrl::FullyDecoded);
    if (host.isEmpty())
        host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    connection.setHostName(host);
    int port = url.port();
    // QUrl gives -1 when the URI has no port. A query value that is no number becomes 0, and the
    // port is then left unset.
    if (port < 0 && query.hasQueryItem(QStringLiteral("port")))
        port = query.queryItemValue(QStringLiteral("port")).toInt();
    if (port > 0)
        connection.setPort(port);
    // The path starts with a slash, so "/db" gives "db".
    QString database = url.path(QUrl::FullyDecoded).mid(1);
    if (database.isEmpty())
        database = query.queryItemValue(QStringLiteral("dbname"), QUrl::FullyDecoded);
    connection.setDatabaseName(database);
    QString user = url.userName(QUrl::FullyDecoded);
    if (user.isEmpty())
        user = query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded);
    connection.setUserName(user);
    QString password = url.password(QUrl::FullyDecoded);
    if (password.isEmpty())
        password = query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
    connection.setPassword(password);
    connection.setConnectOptions(connectOptions(query));
    if (!connection.open()) {
        // The error text has to be read first, because the next line lets go of the connection it
        // belongs to.
        const QString reason = connection.lastError().text();
        // removeDatabase() expects no QSqlDatabase object to refer to the connection any more, so
        // this handle is emptied before it.
        connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(QStringLiteral("cannot connect to %1: %2").arg(postgresUriForDisplay(uri), reason));
    }
    return connection;
}

QString postgresUriForDisplay(const QString &uri)
{
    QUrl url(uri, QUrl::StrictMode);
    // A text that does not parse cannot have its password picked out, so none of it is shown.
    if (!url.isValid())
        return QStringLiteral("postgresql://...");
    url.setPassword(QString());
    QUrlQuery query(url);
    // The password can stand in the user part or among the query items, and both are removed.
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString(QUrl::PrettyDecoded);
}

} // namespace korva::db
