#pragma once

#include <QString>
#include <stdexcept>

namespace korva::hostcommon {

// The --database text names no engine we know, or is malformed.
class DatabaseUriError : public std::invalid_argument {
public:
    explicit DatabaseUriError(const QString &message)
        : std::invalid_argument(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Where a program of ours connects (the --database option of korva-sql and korva-host): "sqlite:PATH" or a libpq URI "postgresql://user@host/db".
class DatabaseUri {
public:
    enum class Engine { None, Sqlite, Postgres };

    // Throws DatabaseUriError when the text names no engine we know.
    static DatabaseUri parse(const QString &text);

    Engine engine() const { return m_engine; }
    bool isValid() const { return m_engine != Engine::None; }

    // SQLite: the database file, "~/" expanded.
    const QString &sqlitePath() const { return m_path; }

    // PostgreSQL: the parts of the URI. The password is a secret.
    const QString &userName() const { return m_userName; }
    const QString &host() const { return m_host; }
    int port() const { return m_port; }
    const QString &databaseName() const { return m_databaseName; }
    const QString &password() const { return m_password; }

    // PostgreSQL: the URI as given, for libpq. A secret: it may hold the password.
    const QString &connectionUri() const { return m_uri; }

    // For messages: never contains the password.
    QString displayText() const;

private:
    static DatabaseUri parseSqlite(const QString &path);
    static DatabaseUri parsePostgres(const QString &text);

    Engine m_engine = Engine::None;
    QString m_path;
    QString m_userName;
    QString m_host;
    int m_port = -1;
    QString m_databaseName;
    QString m_password;
    QString m_uri;
};

} // namespace korva::hostcommon
