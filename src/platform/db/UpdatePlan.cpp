/*
 * Binds the rows of a query to one update statement that is translated a single time. The
 * constructor ties each bind name to a field and, for a plain statement, works out the order in
 * which the engine wants the values. apply() then runs once per row: it gathers the values in that
 * order and executes the translation, or hands them over by name through applyByName() when the
 * translation is not a plain statement.
 */
#include "UpdatePlan.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Params.h"
#include "Query.h"
#include "SqlToken.h"
#include "UpdateSql.h"

namespace korva::db {

UpdatePlan::UpdatePlan(Database &db, const Query &query, const QStringList &statement)
    : m_db(db), m_text(statement.join(u'\n'))
{
    m_nothing = UpdateSql::isCommentOnly(m_text);
    if (m_nothing)
        return;
    // Names are compared in normalized form, so a name used twice gets a single entry in m_named.
    QStringList seen;
    for (const QString &name : bindVariableNames(m_text)) {
        const QString key = Params::normalized(name);
        if (seen.contains(key))
            continue;
        seen << key;
        // OLD_ID in any letter case becomes field ID with old set; mid(4) drops the four
        // characters of the prefix.
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString fieldName = old ? name.mid(4) : name;
        const Field *field = query.findField(fieldName);
        if (!field)
            throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(query.objectName(), fieldName));
        m_named.push_back({name, field->index(), old, field->kind()});
    }
    m_translation = m_db.prepare(m_text);
    if (m_translation->kind != Translation::Kind::Statement)
        return; // a block takes its values by name, row by row
    // With m_named holding ID, NAME and the engine expecting NAME, ID, m_order becomes 1, 0.
    for (const QString &name : m_translation->sql.paramNames) {
        const QString key = Params::normalized(name);
        size_t i = 0;
        while (i < m_named.size() && Params::normalized(m_named[i].name) != key)
            ++i;
        if (i == m_named.size())
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name));
        m_order.push_back(i);
    }
}

QVariant UpdatePlan::valueOf(const QueryRow &row, const Bind &bind)
{
    const RowValues &values = bind.old ? row.oldValues() : row.values;
    if (values.isNull(bind.field))
        return bindValue(QVariant(), bind.kind);
    // The usual cells skip QVariant's conversions; bindValue() would give the same.
    const RowValues::Kind cell = values.kind(bind.field);
    switch (bind.kind) {
    case FieldKind::Number:
    case FieldKind::Integer:
        if (cell == RowValues::Kind::Integer || cell == RowValues::Kind::Real)
            return values.typedValue(bind.field, bind.kind);
        // A cell stored as another type than its field's kind leaves the switch for the general
        // conversion at the end.
        break;
    case FieldKind::Text:
    case FieldKind::Unknown:
        if (cell == RowValues::Kind::SharedText || cell == RowValues::Kind::Utf8Text)
            return values.value(bind.field);
        break;
    default:
        break;
    }
    return bindValue(values.value(bind.field), bind.kind);
}

qint64 UpdatePlan::apply(const QueryRow &row)
{
    if (m_nothing)
        return 0;
    if (m_translation->kind != Translation::Kind::Statement)
        return applyByName(row);
    // clear() keeps the vector's capacity, so later rows need no new allocation for it.
    m_binds.clear();
    for (const size_t i : m_order)
        m_binds.push_back(valueOf(row, m_named[i]));
    return m_db.execPrepared(m_translation, m_binds);
}

qint64 UpdatePlan::applyByName(const QueryRow &row)
{
    Params params;
    for (const Bind &bind : m_named)
        params.set(bind.name, bind.old ? row.oldValues().value(bind.field) : row.values.value(bind.field), bind.kind);
    return m_db.execSql(m_text, params);
}

} // namespace korva::db
