/*
 * Rewrites a statement's ORDER BY by plain text search, without parsing the SQL; the only memory
 * of the last direction is the sort text inside the statement.
 */
#include "ToggledSort.h"

#include "SearchCondition.h"
#include "StatementSections.h"

namespace korva::lookup {

QString ToggledSort::ascending(const QString &fieldName)
{
    return QStringLiteral(" order by ") + StatementSections::quoted(fieldName) + QStringLiteral(" ASC /* ORDER ASC */");
}

QString ToggledSort::descending(const QString &fieldName)
{
    return QStringLiteral(" order by ") + StatementSections::quoted(fieldName)
           + QStringLiteral(" DESC /* ORDER DESC */");
}

QString ToggledSort::statement(const QString &text, const QString &fieldName)
{
    const qsizetype where = text.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    const qsizetype order = text.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    const qsizetype headEnd = where >= 0 ? where : (order >= 0 ? order : text.size());
    // Trailing blanks of the head go, so that toggling does not make the text grow.
    qsizetype cut = headEnd;
    while (cut > 0 && text[cut - 1].isSpace())
        --cut;
    QString rebuilt = text.left(cut);
    if (where >= 0) {
        const qsizetype start = where + qsizetype(sizeof("where") - 1);
        // An "order by" that is absent (-1) or stands before the "where" does not end the
        // condition, which then runs to the end of the text.
        const qsizetype end = order > where ? order : text.size();
        const QString condition = SearchCondition::trimmed(text.mid(start, end - start));
        if (!condition.isEmpty())
            rebuilt += QStringLiteral(" where ") + condition;
    }
    // Looks in the original text, since rebuilt has already lost its sort. Clicking X repeatedly
    // gives ASC, DESC, then ASC again; another field starts at ASC.
    const bool ascendingAlready = text.contains(SearchCondition::trimmed(ascending(fieldName)));
    return rebuilt + (ascendingAlready ? descending(fieldName) : ascending(fieldName));
}

} // namespace korva::lookup
