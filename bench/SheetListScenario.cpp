/*
 * Times the opening of the sheet list window beside the engine reading the same rows with a
 * hand-written statement. An untimed read and an untimed window come first: they warm up both
 * sides and fix the row count that every later window is checked against. Each round then runs the
 * plain read, the list's statement in a query of its own and a whole window, one after the other,
 * so a change in the machine's load during the run reaches all three.
 */
#include "SheetListScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "ModuleSessionScope.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "EngineBaseline.h"
#include "PlainSheetList.h"
#include "Samples.h"
#include "SheetListWindow.h"

#include "Database.h"
#include "Query.h"
#include "SheetStatements.h"
#include "U_FichaTecnica.h"

#include <QApplication>

namespace korva::bench {

namespace {

// The list's rows as its grid and its data hold them; throws when either differs
// from the engine's count.
void checkRows(SheetListWindow &window, qint64 expected)
{
    const int held = window.list().MainTable.recordCount();
    if (held != expected || window.gridRows() != expected)
        throw BenchError(QStringLiteral("the list holds %1 rows and its grid shows %2; the plain query read %3")
                             .arg(held)
                             .arg(window.gridRows())
                             .arg(expected));
}

// The list's statement opened by a query of its own: the data layer's part of the opening.
Lap openQuery(korva::db::Database &db)
{
    korva::db::Query query(&db);
    query.setSql(korva::sheets::MainTableSql());
    // The clock starts once the statement is set and stops before the query is destroyed, so the
    // lap holds open() alone.
    const Stopwatch clock;
    query.open();
    return clock.lap();
}

} // namespace

void SheetListScenario::run(BenchContext &c)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the sheet list scenario needs a QApplication (its windows)"));
    // Declared before any window, so the session that the windows need outlives them all.
    ModuleSessionScope module(c.database.db());
    const QString plain = PlainSheetList::sql(c.database.dialect());
    c.report.title(QStringLiteral("sheet list: TF_FichaTecnica opened until its grid shows the first rows, %1 runs of each side")
                       .arg(c.options.repetitions));

    // Warm-up, and proof that both sides have the same rows.
    const RowTotals raw = c.baseline.readAll(plain);
    {
        // The inner block closes the warm-up window before its messages are checked and the first
        // timed round starts.
        SheetListWindow first;
        checkRows(first, raw.rows);
    }
    module.expectNoMessages(QStringLiteral("the list"));

    Samples bound, queryAlone, opened, made, shown, painted;
    for (int i = 0; i < c.options.repetitions; ++i) {
        const Stopwatch plainClock;
        c.baseline.readAll(plain);
        bound.add(plainClock.lap());
        queryAlone.add(openQuery(c.database.db()));
        // The constructor does the timed work and keeps its laps; checkRows and the closing of the
        // window fall outside them.
        SheetListWindow window;
        opened.add(window.total());
        made.add(window.made());
        shown.add(window.shown());
        painted.add(window.painted());
        checkRows(window, raw.rows);
    }
    c.report.bound(c.baseline.apiName() + QStringLiteral(", hand-written SQL"), bound);
    c.report.timing(QStringLiteral("Query open of the list's statement alone"), queryAlone, bound);
    const double ratio = c.report.timing(QStringLiteral("TF_FichaTecnica made, shown and painted"), opened, bound);
    const Clock clock = c.report.clock();
    c.report.note(QStringLiteral("%1 rows; of the opening: window made and created %2, shown (its data read) %3, "
                                 "grid painted %4")
                      .arg(raw.rows)
                      .arg(BenchReport::duration(made.median(clock)), BenchReport::duration(shown.median(clock)),
                           BenchReport::duration(painted.median(clock))));
    // A plain read of 40 ms and an opening of 56 ms give 1.4, which meets the goal of 1.5.
    c.report.goal(QStringLiteral("sheet list open <= 1.5x the lower bound"), ratio, 1.5, BenchReport::ratio(ratio));
}

} // namespace korva::bench
