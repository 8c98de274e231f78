#pragma once

#include <QString>

namespace korva::db {

// Tables whose rows belong to the connection that writes them. The schema names them
// in "sys.session_tables"; every connection then works on a temporary table of the
// same name, columns and indexes, which hides the one in the file (that one keeps no
// rows). So two programs on one file never see nor delete each other's rows.
class SqliteSessionTables {
public:
    static QString catalogDdl();
    // The statement that gives the connection its temporary copy of a table or index,
    // from the statement SQLite keeps for it (CREATE TABLE / CREATE [UNIQUE] INDEX).
    // Throws DatabaseError for any other statement.
    static QString temporaryCopy(const QString &storedSql);
};

} // namespace korva::db
