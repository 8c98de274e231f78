#pragma once

#include <QString>
#include <QStringList>

// The statement text the framework's routines put together around a screen's
// statement (title clicks, the filter, the search dialogs), for concrete values. Where
// the framework has the routine as a function of its own, the builder calls it.
namespace korva::test::statements {

// Browse window: ordering by a clicked title (a direction when it comes from a grid view).
QStringList titleClickOrder(QStringList sql, const QString &field, const QString &direction = {});
// Record editor: ordering by a clicked title.
QStringList editorTitleClickOrder(QStringList sql, const QString &field);
// Filter window: the statement once the criteria (condition lines) are confirmed...
QStringList filterWhere(QStringList sql, const QStringList &criteria);
// ...and the trial of the new WHERE section.
QStringList filterTrial(QStringList sql, const QStringList &criteria);
// Search dialog: the caller's statement as an inline view with the two markers.
QStringList searchLayout(const QString &callerSql, const QString &orderField = {});
// Search dialog: a search replaces the condition below the WHERE marker.
QStringList searchWhere(QStringList layout, const QString &condition);
// Search dialog: a title click replaces the ORDER BY section.
QStringList searchOrder(QStringList layout, const QString &field);
// Multi-select search: its own opening lines, a search and the active-rows line.
QStringList multiSelectLayout(const QString &callerSql, const QString &condition, const QString &activeLine);
// The oldest search dialog: a title click rebuilds the statement on one line.
QStringList legacySearchOrder(const QString &callerSql, const QString &column);

} // namespace korva::test::statements
