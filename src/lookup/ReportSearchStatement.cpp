/*
 * Supplies the pieces of the multi-select search statement as text only; running them is left to
 * the caller.
 */
#include "ReportSearchStatement.h"

#include "SearchCondition.h"
#include "StatementSections.h"

namespace korva {

QStringList ReportSearchStatement::layout(const QString &callerSql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), callerSql, QStringLiteral(") T "), MarcadorWhere, MarcadorOrderBy};
}

QString ReportSearchStatement::activeColumn(const QString &nomeCampoAtivo, const QString &callerSql)
{
    static const QString Ativo = QStringLiteral("ATIVO");
    if (nomeCampoAtivo.isEmpty() && SearchCondition::asciiUpper(callerSql).contains(Ativo))
        return Ativo;
    return nomeCampoAtivo;
}

QString ReportSearchStatement::activeLine(const QString &nomeCampoAtivo, bool ativos, bool inativos)
{
    // Exactly one flag must be set for a filter: ativos alone with column ATIVO gives " AND ATIVO
    // = 1 ", while both or neither give an empty string and so no restriction.
    if (ativos && !inativos)
        return QStringLiteral(" AND ") + nomeCampoAtivo + QStringLiteral(" = 1 ");
    if (inativos && !ativos)
        return QStringLiteral(" AND ") + nomeCampoAtivo + QStringLiteral(" = 0 ");
    return QString();
}

} // namespace korva
