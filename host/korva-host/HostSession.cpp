#include "HostSession.h"

#include "HostOptions.h"

#include <Database.h>

#include <QSqlDatabase>
#include <utility>
#include <vector>

namespace korva::host {

namespace {

using Parameter = std::pair<QString, QString>;

// Only what is known; a secret only when the deployment gave one. The server is named
// without the URI's password: the module's own connection takes it from libpq's sources.
std::vector<Parameter> parametersFor(const HostOptions &options)
{
    std::vector<Parameter> parameters{{QStringLiteral("SERVER NAME"), options.database.displayText()}};
    if (!options.user.isEmpty())
        parameters.emplace_back(QStringLiteral("USER NAME"), options.user);
    const QString password = qEnvironmentVariable("KORVA_PASSWORD");
    if (!password.isEmpty())
        parameters.emplace_back(QStringLiteral("PASSWORD"), password);
    parameters.emplace_back(QStringLiteral("DEFAULT COMPANY"), QString::number(options.company));
    parameters.emplace_back(QStringLiteral("LANGUAGE"), QString::number(options.language));
    return parameters;
}

// Detaches on every way out: the module attaches its own session to the same connection.
class AttachedSession {
public:
    explicit AttachedSession(QSqlDatabase &connection) { m_database.setHandle(&connection); }
    ~AttachedSession() { m_database.setHandle(nullptr); }
    korva::db::Database &operator*() { return m_database; }

private:
    korva::db::Database m_database;
};

} // namespace

QStringList prepareSession(QSqlDatabase &connection, const HostOptions &options)
{
    AttachedSession session(connection);
    korva::db::Database &db = *session;
    if (!options.user.isEmpty())
        db.engine().setContext(QStringLiteral("KORVA"), QStringLiteral("USUARIO"), options.user);
    korva::db::Params company;
    company.set(QStringLiteral("empresa"), options.company, korva::db::FieldKind::Number);
    db.execSql(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"), company);

    QStringList names;
    db.startTransaction();
    try {
        // Rows a host that ended early left behind would be taken for this session's.
        db.execSql(QStringLiteral("DELETE FROM korva.korva_session WHERE name LIKE '*BDE*%'"));
        int order = 0;
        for (const auto &[name, value] : parametersFor(options)) {
            korva::db::Params row;
            row.set(QStringLiteral("name"), QStringLiteral("*BDE*") + name, korva::db::FieldKind::Text);
            row.set(QStringLiteral("value"), value, korva::db::FieldKind::Text);
            row.set(QStringLiteral("n"), ++order, korva::db::FieldKind::Number);
            db.execSql(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES (:name, :value, :n)"),
                       row);
            names << name;
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    return names;
}

} // namespace korva::host
