#pragma once

#include "DatabaseUri.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::sqltool {

using korva::hostcommon::DatabaseUri;

// The tool's own Qt SQL connection with the module's database layer attached;
// detaches and closes on destruction.
class ToolConnection {
public:
    enum class Mode {
        ExistingOnly, // the database must exist already
        MayCreate     // a missing SQLite file is created (a PostgreSQL database must exist)
    };

    // Throws ToolError when the database cannot be reached.
    ToolConnection(const DatabaseUri &uri, Mode mode);
    ~ToolConnection();
    ToolConnection(const ToolConnection &) = delete;
    ToolConnection &operator=(const ToolConnection &) = delete;

    korva::db::Database &database() { return *m_database; }
    // True when the database holds any table or view already.
    bool holdsTables() const;

private:
    void openSqlite(const QString &path, Mode mode);
    void openPostgres(const DatabaseUri &uri);
    void close();

    QString m_name;
    QSqlDatabase m_connection;
    DatabaseUri::Engine m_engine = DatabaseUri::Engine::None;
    std::unique_ptr<korva::db::Database> m_database;
};

} // namespace korva::sqltool
