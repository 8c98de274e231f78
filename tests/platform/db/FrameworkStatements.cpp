/*
 * Builds the statement texts by running the framework's own section routines, so that tests work
 * on what those routines really produce. Lists are taken by value: a routine edits the local copy
 * in place and the builder returns it, leaving the caller's list as it was. The filter's two
 * builders share filterBody, which cuts the statement at its marker lines.
 */
#include "FrameworkStatements.h"

#include "ColumnSearchDialog.h"
#include "ReportSearchStatement.h"
#include "StatementSections.h"
#include "ToggledSort.h"

namespace korva::test::statements {

using korva::StatementSections;

namespace {

// The filter's working copy: the WHERE section replaced, the ORDER BY section apart.
QStringList filterBody(QStringList sql, const QStringList &criteria, QStringList *orderSection)
{
    const int where = StatementSections::lastLineWith(sql, korva::MarcadorWhere);
    const int order = StatementSections::lastLineWith(sql, korva::MarcadorOrderBy);
    // Index 0 counts as no marker, since a statement has at least one line ahead of its sections.
    // The order lines are cut off first, so the WHERE cut below leaves them intact in
    // orderSection.
    if (order > 0) {
        *orderSection = sql.mid(order);
        sql = sql.mid(0, order);
    }
    if (where > 0)
        sql = sql.mid(0, where);
    // Without criteria the old condition is dropped and no WHERE marker is written.
    if (!criteria.isEmpty())
        sql << korva::MarcadorWhere << QStringLiteral("WHERE ") << criteria;
    return sql;
}

} // namespace

QStringList titleClickOrder(QStringList sql, const QString &field, const QString &direction)
{
    StatementSections::orderBy(sql, field, StatementSections::Orderer::Browse, direction);
    return sql;
}

QStringList editorTitleClickOrder(QStringList sql, const QString &field)
{
    StatementSections::orderBy(sql, field, StatementSections::Orderer::Editor);
    return sql;
}

QStringList filterWhere(QStringList sql, const QStringList &criteria)
{
    QStringList orderSection;
    // The plus takes orderSection by reference, so it sees the lines filterBody has stored by
    // then.
    return filterBody(std::move(sql), criteria, &orderSection) + orderSection;
}

QStringList filterTrial(QStringList sql, const QStringList &criteria)
{
    QStringList orderSection;
    QStringList trial = filterBody(std::move(sql), criteria, &orderSection);
    // With no criteria filterBody writes no WHERE, so the trial line has to open the clause
    // itself; otherwise it continues the one already there.
    trial << (criteria.isEmpty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
    return trial;
}

QStringList searchLayout(const QString &callerSql, const QString &orderField)
{
    return korva::lookup::ColumnSearchDialog::queryLayout(callerSql, orderField);
}

QStringList searchWhere(QStringList layout, const QString &condition)
{
    StatementSections::replaceSearchCondition(layout, QStringLiteral("WHERE ") + condition);
    return layout;
}

QStringList searchOrder(QStringList layout, const QString &field)
{
    StatementSections::orderBy(layout, field, StatementSections::Orderer::Search);
    return layout;
}

QStringList multiSelectLayout(const QString &callerSql, const QString &condition, const QString &activeLine)
{
    QStringList sql = korva::ReportSearchStatement::layout(callerSql);
    if (!condition.isEmpty())
        StatementSections::replaceSearchCondition(sql, QStringLiteral("WHERE ") + condition);
    // The line goes in last, after any search condition has been put in place.
    sql << activeLine;
    return sql;
}

QStringList legacySearchOrder(const QString &callerSql, const QString &column)
{
    return {korva::lookup::ToggledSort::statement(callerSql, column)};
}

} // namespace korva::test::statements
