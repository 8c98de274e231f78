#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace korva::db {

class Database;

// Many rows into one table at once, as one statement writes them: inside the caller's
// transaction if there is one, and a failure leaves none of them written. The table
// and columns are named as the module's statements name them ("schema.table"); each
// row holds a value per column, bound as a statement binds it (empty text is NULL).
// An engine that can copies the rows in (PostgreSQL: COPY, one round trip for all);
// elsewhere one prepared INSERT runs for each row. Throws DatabaseError.
void insertRows(Database &db, const QString &table, const QStringList &columns,
                const std::vector<std::vector<QVariant>> &rows);

} // namespace korva::db
