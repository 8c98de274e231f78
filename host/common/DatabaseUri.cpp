/*
 * Turns the --database text into an engine and its connection parts. The scheme decides which of
 * two private parsers fills the object: the SQLite one sets just a path, the PostgreSQL one keeps
 * the whole URI and also splits it into parts. Text that fits neither ends in a DatabaseUriError.
 * Code that prints the target goes through displayText(), since the stored URI may carry a
 * password.
 */
#include "DatabaseUri.h"

#include <PostgresConnection.h>

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

namespace korva::hostcommon {

DatabaseUri DatabaseUri::parse(const QString &text)
{
    // The scheme is matched in any case, and 7 is the length of "sqlite:", so "SQLite:/tmp/a.db"
    // gives "/tmp/a.db".
    if (text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        return parseSqlite(text.mid(7));
    if (text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return parsePostgres(text);
    throw DatabaseUriError(QStringLiteral("--database must be sqlite:PATH or postgresql://USER@HOST/DB"));
}

DatabaseUri DatabaseUri::parseSqlite(const QString &path)
{
    if (path.isEmpty())
        throw DatabaseUriError(QStringLiteral("--database sqlite: needs a file path (sqlite:PATH)"));
    DatabaseUri uri;
    uri.m_engine = Engine::Sqlite;
    // The shell does not expand "~" after "sqlite:", so we do.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        uri.m_path = QDir::homePath() + path.mid(1);
    else
        uri.m_path = path;
    return uri;
}

DatabaseUri DatabaseUri::parsePostgres(const QString &text)
{
    // Strict mode refuses malformed text instead of letting Qt repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw DatabaseUriError(QStringLiteral("--database: malformed PostgreSQL URI (expected postgresql://USER@HOST/DB)"));
    DatabaseUri uri;
    uri.m_engine = Engine::Postgres;
    uri.m_uri = text;
    uri.m_userName = url.userName();
    uri.m_password = url.password();
    uri.m_host = url.host();
    // Qt gives -1 when the URI names no port.
    uri.m_port = url.port();
    // The path starts with a slash: "/korva" becomes "korva", and a URI without a path gives an
    // empty name.
    uri.m_databaseName = url.path().mid(1);
    // libpq takes a socket folder as ?host=DIR when the authority has no host.
    const QUrlQuery query(url);
    if (uri.m_host.isEmpty() && query.hasQueryItem(QStringLiteral("host")))
        uri.m_host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    return uri;
}

QString DatabaseUri::displayText() const
{
    switch (m_engine) {
    case Engine::Sqlite:
        return QStringLiteral("sqlite:") + m_path;
    case Engine::Postgres:
        return korva::db::postgresUriForDisplay(m_uri); // keeps libpq options, drops the password
    case Engine::None:
        break;
    }
    return {};
}

} // namespace korva::hostcommon
