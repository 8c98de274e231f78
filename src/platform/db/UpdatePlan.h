#pragma once

#include "FieldKind.h"
#include "Translation.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace korva::db {

class Database;
class Query;
struct QueryRow;

// One statement of an UpdateSql made ready for the rows of a query: joined, checked and
// translated once, each parameter tied to its field (OLD_<name>: the value as read) and
// the field's kind. A row then costs its binds and the engine's execution. Valid while
// the query keeps its fields and the statement its lines.
class UpdatePlan {
public:
    // Throws DatabaseError when a parameter names no field of the query.
    UpdatePlan(Database &db, const Query &query, const QStringList &statement);

    // An empty or comment-only statement: nothing to write.
    bool writesNothing() const { return m_nothing; }
    // Writes a row; returns the rows affected.
    qint64 apply(const QueryRow &row);

private:
    struct Bind {
        QString name; // as in the statement
        int field = -1;
        bool old = false;
        FieldKind kind = FieldKind::Unknown;
    };
    static QVariant valueOf(const QueryRow &row, const Bind &bind);
    qint64 applyByName(const QueryRow &row);

    Database &m_db;
    QString m_text;
    bool m_nothing = false;
    TranslationPtr m_translation;
    std::vector<Bind> m_named;       // every name of the statement, once
    std::vector<size_t> m_order;       // the engine's parameter order, into m_named
    std::vector<QVariant> m_binds;     // reused from row to row
};

} // namespace korva::db
