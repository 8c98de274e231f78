/*
 * Opens the second session through PostgreSQL or SQLite, depending on whether the location is a
 * PostgreSQL URI.
 */
#include "ExtraConnection.h"

#include "PostgresConnection.h"

namespace korva::test {

ExtraConnection::ExtraConnection(const QString &location) : m_link(QStringLiteral("korva-extra-"))
{
    if (korva::db::isPostgresUri(location))
        m_link.attach(korva::db::openPostgresConnection(location, m_link.name()));
    else
        m_link.attachSqlite(location);
}

} // namespace korva::test
