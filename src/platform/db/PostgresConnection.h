#pragma once

#include <QSqlDatabase>
#include <QString>

namespace korva::db {

// "postgresql://..." or "postgres://...": a libpq connection URI.
bool isPostgresUri(const QString &text);

// Opens a Qt QPSQL connection of the given name to a libpq URI such as
// postgresql://user@host:5432/db or postgresql://user@/db?host=/socket/folder.
// Without a password in the URI, libpq takes it from its usual sources (PGPASSWORD,
// ~/.pgpass). Throws DatabaseError; the message never holds the password. On failure
// the Qt connection is removed again.
QSqlDatabase openPostgresConnection(const QString &uri, const QString &connectionName);

// The URI without its password, for messages and logs.
QString postgresUriForDisplay(const QString &uri);

} // namespace korva::db
