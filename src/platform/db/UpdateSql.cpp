#include "UpdateSql.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Query.h"
#include "SqlToken.h"

namespace korva::db {

const QStringList &UpdateSql::statement(Kind kind) const
{
    switch (kind) {
    case Kind::Insert:
        return m_insert;
    case Kind::Modify:
        return m_modify;
    case Kind::Delete:
        break;
    }
    return m_delete;
}

bool UpdateSql::isCommentOnly(const QString &text)
{
    try {
        return tokenizeSql(text).size() == 1; // only the end
    } catch (const TranslationError &) {
        return false;
    }
}

void UpdateSql::apply(Database &db, const Query &query, const QueryRow &row, Kind kind) const
{
    const QString text = statement(kind).join(u'\n');
    if (isCommentOnly(text))
        return;
    Params params;
    for (const QString &name : bindVariableNames(text)) {
        if (params.contains(name))
            continue;
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString fieldName = old ? name.mid(4) : name;
        const Field *field = query.findField(fieldName);
        if (!field)
            throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(query.objectName(), fieldName));
        const QVariant &raw = old ? row.oldValue(field->index()) : row.values[size_t(field->index())];
        params.set(name, raw, field->kind());
    }
    const qint64 rows = db.execSql(text, params);
    if (kind != Kind::Insert && rows == 0)
        throw DatabaseError(QStringLiteral("%1: o registro foi alterado ou excluído por outro usuário (nenhuma linha atingida)")
                                .arg(query.objectName().isEmpty() ? QStringLiteral("Query") : query.objectName()));
}

} // namespace korva::db
