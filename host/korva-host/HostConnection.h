#pragma once

#include <QSqlDatabase>
#include <QString>

namespace korva::host {

// The host's own Qt connection to an existing SQLite database; closed on destruction.
class HostConnection {
public:
    explicit HostConnection(const QString &sqlitePath); // throws HostError
    ~HostConnection();
    HostConnection(const HostConnection &) = delete;
    HostConnection &operator=(const HostConnection &) = delete;

    QSqlDatabase &database() { return m_connection; }

private:
    QString m_name;
    QSqlDatabase m_connection;
};

} // namespace korva::host
