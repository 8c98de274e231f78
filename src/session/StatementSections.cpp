/*
 * Finds the marker lines in a statement's list of lines and rewrites the sections they open,
 * changing the caller's list in place. Both rewriting methods rely on lastLineWith, so the last
 * marker counts when an inner query carries one too.
 */
#include "StatementSections.h"

namespace korva {

int StatementSections::lastLineWith(const QStringList &lines, const QString &text)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(text))
            return int(i);
    return -1;
}

QString StatementSections::quoted(const QString &fieldName)
{
    QString name = fieldName;
    // A field named a"b becomes "a""b", which SQL reads as one name.
    name.replace(u'"', QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

void StatementSections::orderBy(QStringList &sql, const QString &fieldName, Orderer orderer, const QString &direction)
{
    const bool hadWhere = sql.join(u'\n').contains(MarcadorWhere);
    int orderLine = lastLineWith(sql, MarcadorOrderBy);
    // The browse window and the editor do not count a marker on the first line.
    if (orderer != Orderer::Search && orderLine == 0)
        orderLine = -1;
    if (orderLine >= 0)
        sql.erase(sql.begin() + orderLine, sql.end());
    if ((orderer == Orderer::Browse && !hadWhere) || (orderer == Orderer::Editor && orderLine < 0))
        sql.append(MarcadorWhere);
    sql.append(MarcadorOrderBy);
    QString line = QStringLiteral("ORDER BY ") + quoted(fieldName);
    if (!direction.isEmpty())
        line += u' ' + direction;
    sql.append(line);
}

void StatementSections::replaceSearchCondition(QStringList &sql, const QString &conditionLine)
{
    const int whereLine = std::max(0, lastLineWith(sql, MarcadorWhere));
    const int orderLine = std::max(0, lastLineWith(sql, MarcadorOrderBy));
    if (orderLine > whereLine)
        sql.erase(sql.begin() + whereLine, sql.begin() + orderLine);
    // The marker is inserted second and pushes the condition down, so it ends up above it.
    sql.insert(whereLine, conditionLine);
    sql.insert(whereLine, MarcadorWhere);
}

} // namespace korva
