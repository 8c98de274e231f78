/*
 * Times the two mark buttons of the shown list beside the same edits made directly on a second
 * query of the same statement. A round marks every row and then inverts every mark, on both sides,
 * so it ends with no row marked and the next round starts from the same state. MarkButton wraps
 * each click, counts what the progress bar does meanwhile and throws when the bar changes too
 * often. Since the marks stay in memory, the results are reported on the thread's CPU time.
 */
#include "SheetMarksScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "ModuleSessionScope.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "PaintCounter.h"
#include "Samples.h"
#include "SheetListWindow.h"

#include "Database.h"
#include "Query.h"
#include "SheetStatements.h"
#include "U_FichaTecnica.h"

#include <QApplication>
#include <QProgressBar>
#include <QScopeGuard>
#include <QToolButton>
#include <algorithm>

namespace korva::bench {

namespace {

const QString markField = QStringLiteral("IMPRIMIR");

// A bar above this many changes a second is repainted for far more than the eye follows.
constexpr double mostChangesPerSecond = 50;

int markedRows(const korva::db::Query &query)
{
    // The index is looked up once for the whole walk. A null value converts to 0 and so counts as
    // unmarked.
    const int index = query.fieldByName(markField).index();
    int marked = 0;
    for (int row = 0; row < query.recordCount(); ++row)
        marked += query.rowValue(row, index).toDouble() == 1 ? 1 : 0;
    return marked;
}

void expectMarked(const korva::db::Query &query, int expected, const QString &side)
{
    const int marked = markedRows(query);
    if (marked != expected)
        throw BenchError(QStringLiteral("%1: %2 rows marked, not %3").arg(side).arg(marked).arg(expected));
}

// The lower bound: the mark set on every row of an open query, by its own edit and post.
void markEvery(korva::db::Query &query)
{
    korva::db::Field &mark = query.fieldByName(markField);
    for (query.first(); !query.eof(); query.next()) {
        query.edit();
        mark.setValue(1);
        query.post();
    }
}

void invertEvery(korva::db::Query &query)
{
    korva::db::Field &mark = query.fieldByName(markField);
    for (query.first(); !query.eof(); query.next()) {
        query.edit();
        // Only an exact 1 turns into 0; any other number turns into 1. After markEvery() this
        // therefore leaves no row marked.
        mark.setValue(mark.asFloat() == 1 ? 0 : 1);
        query.post();
    }
}

// What the progress bar did during the walk of one button that changed it most often
// for the walk's time.
struct ProgressFigures {
    int changes = 0; // of its value
    int paints = 0;
    double seconds = 0;
    double rate = 0; // changes a second
};

// One of the list's mark buttons clicked, its progress bar watched.
class MarkButton {
public:
    MarkButton(korva::sheets::TF_FichaTecnica &list, QToolButton *button)
        : m_button(button), m_paints(*list.ProgressBarSelecao)
    {
        // The connection has m_paints as its context, so it ends with this object, whose address
        // the lambda holds.
        QObject::connect(list.ProgressBarSelecao, &QProgressBar::valueChanged, &m_paints, [this] { ++m_changes; });
    }

    Lap click(int rows)
    {
        // Both MarkButton objects watch the same bar, so this also drops the changes counted while
        // the other button was clicked.
        m_changes = 0;
        m_paints.reset();
        const Stopwatch clock;
        m_button->click();
        const Lap lap = clock.lap();
        // Judged after the lap is taken, so the check costs the sample nothing. Wall time is used
        // because the limit is about what the eye sees, whatever clock the report uses.
        judge(rows, lap.wall);
        return lap;
    }

    const ProgressFigures &figures() const { return m_figures; }

private:
    // Once per row (or anything near it) fails the scenario.
    void judge(int rows, double seconds)
    {
        // The 2 leaves room for the change at the start and at the end. A walk of 0.1 s may change
        // the bar 7 times, one of 2 s 102 times.
        const double allowed = 2 + mostChangesPerSecond * seconds;
        // The second test catches a slow walk that moves the bar once per row: 2000 changes over
        // 2000 rows in 60 s stay under the 3002 allowed by time, yet fail here. With 10 rows or
        // fewer only the time limit counts.
        if (m_changes > allowed || (rows > 10 && m_changes >= rows))
            throw BenchError(QStringLiteral("%1: the progress bar changed %2 times (%3 repaints) in %4 over %5 rows")
                                 .arg(m_button->objectName())
                                 .arg(m_changes)
                                 .arg(m_paints.count())
                                 .arg(BenchReport::duration(seconds))
                                 .arg(rows));
        // A lap of zero length gives a rate of 0 instead of a division by zero.
        const double rate = seconds > 0 ? m_changes / seconds : 0;
        // With >= the first walk is kept even at a rate of 0, and of two equal walks the later one
        // stays.
        if (rate >= m_figures.rate)
            m_figures = {m_changes, m_paints.count(), seconds, rate};
    }

    QToolButton *m_button;
    PaintCounter m_paints;
    int m_changes = 0;
    ProgressFigures m_figures;
};

void noteProgress(BenchContext &c, const QString &what, const ProgressFigures &figures)
{
    c.report.note(QStringLiteral("%1: the progress bar's busiest walk changed it %2 times, its start and end "
                                 "included (%3 repaints), in %4: %5 times a second")
                      .arg(what)
                      .arg(figures.changes)
                      .arg(figures.paints)
                      .arg(BenchReport::duration(figures.seconds))
                      .arg(figures.rate, 0, 'f', 1));
}

} // namespace

void SheetMarksScenario::run(BenchContext &c)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the sheet marks scenario needs a QApplication (its windows)"));
    ModuleSessionScope module(c.database.db());
    SheetListWindow window;
    korva::sheets::TF_FichaTecnica &list = window.list();
    const int rows = list.MainTable.recordCount();
    korva::db::Query plain(&c.database.db());
    plain.setSql(korva::sheets::MainTableSql());
    plain.open();
    // Set before the first edit, so that the bound's marks stay in memory as the list's do.
    plain.fieldByName(markField).setMemoryOnly(true);
    // An empty list is refused too: every later count would agree at 0 and nothing would have been
    // measured.
    if (plain.recordCount() != rows || rows == 0)
        throw BenchError(QStringLiteral("the list holds %1 rows, the query %2").arg(rows).arg(plain.recordCount()));
    c.report.title(QStringLiteral("sheet marks: Selecionar Todos and Inverter Seleção on the %1 rows of the shown list, "
                                  "%2 runs of each side")
                       .arg(rows)
                       .arg(c.options.repetitions));

    // Made once for all rounds, because each keeps the figures of its busiest walk, the warm-up
    // round included.
    MarkButton markAll(list, list.b_SelecionarTodos);
    MarkButton invert(list, list.b_InverterSelecao);
    Samples markBound, markWindow, invertBound, invertWindow;
    // The first round warms up both sides; every round proves they set the same marks.
    for (int i = 0; i <= c.options.repetitions; ++i) {
        const Stopwatch markClock;
        markEvery(plain);
        const Lap markPlain = markClock.lap();
        // The counts are checked between the laps, outside the measured time.
        expectMarked(plain, rows, QStringLiteral("the query after marking every row"));
        const Lap marked = markAll.click(rows);
        expectMarked(list.MainTable, rows, QStringLiteral("the list after Selecionar Todos"));

        const Stopwatch invertClock;
        invertEvery(plain);
        const Lap invertPlain = invertClock.lap();
        expectMarked(plain, 0, QStringLiteral("the query after inverting every mark"));
        const Lap inverted = invert.click(rows);
        expectMarked(list.MainTable, 0, QStringLiteral("the list after Inverter Seleção"));
        // Five repetitions make six rounds, of which the last five are sampled.
        if (i == 0)
            continue;
        markBound.add(markPlain);
        markWindow.add(marked);
        invertBound.add(invertPlain);
        invertWindow.add(inverted);
    }
    module.expectNoMessages(QStringLiteral("the list"));
    if (list.MainTable.updatesPending())
        throw BenchError(QStringLiteral("the marks left changes to write in the list"));

    // Marks live in the list's memory: no statement reaches the engine on either side.
    const Clock engineClock = c.report.useClock(Clock::Cpu);
    // useClock() hands back the clock that was in use; the guard puts it back on every way out,
    // also when a later call throws.
    const auto restore = qScopeGuard([&] { c.report.useClock(engineClock); });
    if (engineClock != Clock::Cpu)
        c.report.note(QStringLiteral("no statement reaches the engine: both sides on the CPU time of this thread"));
    c.report.bound(QStringLiteral("Query edit / setValue / post of every row, marking"), markBound);
    const double markRatio = c.report.timing(QStringLiteral("b_SelecionarTodosClick on the shown list"), markWindow, markBound);
    noteProgress(c, QStringLiteral("Selecionar Todos"), markAll.figures());
    c.report.bound(QStringLiteral("Query edit / setValue / post of every row, inverting"), invertBound);
    const double invertRatio =
        c.report.timing(QStringLiteral("b_InverterSelecaoClick on the shown list"), invertWindow, invertBound);
    noteProgress(c, QStringLiteral("Inverter Seleção"), invert.figures());
    c.report.goal(QStringLiteral("mark all <= 2x the lower bound"), markRatio, 2.0, BenchReport::ratio(markRatio));
    c.report.goal(QStringLiteral("invert marks <= 2x the lower bound"), invertRatio, 2.0, BenchReport::ratio(invertRatio));
}

} // namespace korva::bench
