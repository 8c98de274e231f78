#pragma once

#include <QString>
#include <functional>

namespace korva::db {
class Database;
}

namespace korva::schema {

// Creates the module's tables, sequences and server routines on the database the
// layer is attached to, in one transaction: a failure leaves nothing behind.
// Running it again on a database that has them only adds what is missing and
// replaces the routine bodies. Throws korva::db::DatabaseError.
void createSchema(korva::db::Database &db);

// Moves a sequence of the schema ("korva_pcp.sq_ficha_tecnica") so that its next value
// is lastValue + 1, for rows written with keys of their own. Throws DatabaseError.
void setSequence(korva::db::Database &db, const QString &sequence, qint64 lastValue);

// Runs work in one transaction: a transaction of its own, or a savepoint inside
// the caller's. Any exception undoes the work and is passed on.
void runInOneTransaction(korva::db::Database &db, const std::function<void()> &work);

} // namespace korva::schema
