#pragma once

#include <DatabaseUri.h>

#include <QSqlDatabase>
#include <QString>

namespace korva::host {

// The host's own Qt connection to an existing SQLite database or a PostgreSQL server;
// closed on destruction.
class HostConnection {
public:
    explicit HostConnection(const korva::hostcommon::DatabaseUri &database); // throws HostError
    ~HostConnection();
    HostConnection(const HostConnection &) = delete;
    HostConnection &operator=(const HostConnection &) = delete;

    QSqlDatabase &database() { return m_connection; }

private:
    void openSqlite(const QString &path);
    void openPostgres(const korva::hostcommon::DatabaseUri &database);

    QString m_name;
    QSqlDatabase m_connection;
};

} // namespace korva::host
