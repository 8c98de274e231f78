#pragma once

#include <QStringList>

namespace korva::db {

class Database;
class Query;
class UpdatePlan;
struct QueryRow;

// The insert, modify and delete statements of a query with cached updates.
// Parameters take the row's field of the same name; OLD_<name> takes the value as
// read. An empty or comment-only statement does nothing. A modify or delete that
// touches no row is an error: the row changed under us.
class UpdateSql {
public:
    enum class Kind { Insert, Modify, Delete };

    QStringList &insertSql() { return m_insert; }
    QStringList &modifySql() { return m_modify; }
    QStringList &deleteSql() { return m_delete; }
    const QStringList &statement(Kind kind) const;

    // Writes one row. Throws DatabaseError when a modify or delete touches no row.
    void apply(Database &db, const Query &query, const QueryRow &row, Kind kind) const;
    // The same for many rows: the statement made ready once (see UpdatePlan).
    UpdatePlan plan(Database &db, const Query &query, Kind kind) const;
    static void apply(UpdatePlan &plan, const Query &query, const QueryRow &row, Kind kind);

    static bool isCommentOnly(const QString &text);

private:
    QStringList m_insert;
    QStringList m_modify;
    QStringList m_delete;
};

} // namespace korva::db
