#pragma once

#include "Cursor.h"
#include "Dialect.h"
#include "RoutineCatalog.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace korva::db {

struct EngineSql;

// One physical connection in one engine's dialect. Statements come translated.
class SqlEngine : public RoutineCatalog {
public:
    ~SqlEngine() override = default;

    virtual Dialect dialect() const = 0;
    virtual std::unique_ptr<Cursor> query(const EngineSql &sql, const std::vector<QVariant> &binds) = 0;
    virtual qint64 execute(const EngineSql &sql, const std::vector<QVariant> &binds) = 0;
    // The same statement once per row of binds, in order; the rows affected in all. An
    // engine may send them without waiting for each answer inside a batch.
    virtual qint64 executeMany(const EngineSql &sql, const std::vector<std::vector<QVariant>> &rows)
    {
        qint64 affected = 0;
        for (const std::vector<QVariant> &binds : rows)
            affected += execute(sql, binds);
        return affected;
    }
    // Prepares text as it stands and throws the engine's error when it does not prepare.
    virtual void checkSyntax(const QString &text) = 0;

    virtual void begin() = 0;          // read committed
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual void savepoint(const QString &name) = 0;
    virtual void releaseSavepoint(const QString &name) = 0;
    virtual void rollbackToSavepoint(const QString &name) = 0;
    // Between these the caller undoes the writes as a whole when one fails (a savepoint
    // of its own, WriteBatch): a statement needs no protection of its own then. Nested
    // calls count.
    virtual void beginBatch() {}
    virtual void endBatch() {}
    // Writes rows into a table in one go where the engine has a way to (PostgreSQL's
    // COPY), as one statement: a failure leaves none of them written. False when it has
    // none; the caller then inserts them one by one. Names as the Oracle dialect writes
    // them (schema.table), already checked.
    virtual bool copyRows(const QString & /*table*/, const QStringList & /*columns*/,
                          const std::vector<std::vector<QVariant>> & /*rows*/)
    {
        return false;
    }

    // Session context of the connection (namespace and attribute upper case).
    virtual void setContext(const QString &nameSpace, const QString &attribute, const QVariant &value) = 0;
    virtual QVariant context(const QString &nameSpace, const QString &attribute) = 0;

    // Checks the password of a database role; throws DatabaseError when wrong.
    virtual void setRole(const QString &role, const QString &password) = 0;
    // Stores (a salted hash of) the password of a role.
    virtual void setRolePassword(const QString &role, const QString &password) = 0;

    // Creates the engine's own objects (dual, sequences, routine catalog) when absent.
    virtual void createSystemObjects() = 0;
    // Runs a script of the engine's own dialect (schema files).
    virtual void runScript(const QString &script) = 0;
    // Reloads what the engine caches about the database (routines, schemas).
    virtual void refreshCatalog() = 0;
};

} // namespace korva::db
