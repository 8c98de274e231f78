/*
 * Times each statement in four ways: translated by a fresh translator, looked up in the cache by
 * the same text, looked up by an equal copy, and executed. run() opens one transaction around all
 * statements and hands each to measure(), which repeats the four timings and returns their
 * medians. Inside that transaction timedExecution() puts a savepoint around each execution, so
 * every run meets the same data. A statement that throws becomes an ERROR line and the others
 * still run; worstShare() then picks the figures for the two goals, and the failures are thrown at
 * the very end.
 */
#include "TranslationScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "Database.h"
#include "DatabaseError.h"
#include "ModuleStatementSet.h"
#include "OracleTranslator.h"
#include "Samples.h"
#include "SampleValues.h"
#include "SqlEngine.h"
#include "Translation.h"

#include <algorithm>

namespace korva::bench {

namespace {

constexpr int cachedBatch = 1000; // lookups per timed batch: one lookup is far below the clock's grain
// For a statement that executes in 50 µs, these two limits allow 0.5 µs for a lookup by the same
// text and 2.5 µs for one by a copy.
constexpr double sameTextLimit = 0.01; // of executing the statement
constexpr double copyLimit = 0.05;
const QString savepointName = QStringLiteral("korva_bench");

// Medians in seconds on the clock the report uses; cached and cachedCopy are for one lookup, not
// for a batch. When error is set, the times are not used.
struct StatementFigures {
    QString name;
    int characters = 0;
    double cold = 0;
    double cached = 0;     // the same QString again: the cache knows its data by address
    double cachedCopy = 0; // an equal text with data of its own: the cache hashes it
    double execute = 0;
    QString error;
};

// Runs the statement as the module does; reads every row of a query. Its changes
// are undone by the caller's savepoint.
void execute(korva::db::Database &db, const QString &text, const korva::db::Params &params, bool returnsRows)
{
    if (!returnsRows) {
        db.execSql(text, params);
        return;
    }
    // Each value is fetched though nobody uses it, so that the time includes reading the cells
    // through the layer and not just stepping over the rows.
    auto cursor = db.openQuery(text, params);
    const int columns = cursor->columnCount();
    while (cursor->next())
        for (int i = 0; i < columns; ++i)
            cursor->value(i);
}

// Equal texts with data of their own, as a statement built afresh (a search dialog's,
// a sort or filter section) reaches the cache.
std::vector<QString> deepCopies(const QString &text, int count)
{
    std::vector<QString> copies;
    copies.reserve(size_t(count));
    // Building from pointer and length copies the characters, while copying the QString would
    // share them and keep their address. 1000 copies of a text of 400 characters take about 800
    // kB.
    for (int i = 0; i < count; ++i)
        copies.emplace_back(text.constData(), text.size());
    return copies;
}

Lap timedExecution(korva::db::Database &db, const QString &text, const korva::db::Params &params, bool returnsRows)
{
    korva::db::SqlEngine &engine = db.engine();
    engine.savepoint(savepointName);
    try {
        const Stopwatch clock;
        execute(db, text, params, returnsRows);
        // The lap is read before the rollback, so undoing the changes is not counted; the cursor
        // is already gone by then. Rolling back to a savepoint leaves it standing, so it is
        // released as well, or each run would stack another one.
        const Lap seconds = clock.lap();
        engine.rollbackToSavepoint(savepointName);
        engine.releaseSavepoint(savepointName);
        return seconds;
    } catch (...) {
        // The same two steps after a failure take back what the statement did and leave the outer
        // transaction to the next statement.
        engine.rollbackToSavepoint(savepointName);
        engine.releaseSavepoint(savepointName);
        throw;
    }
}

// Each round takes one sample of all four figures, so a slow spell of the machine falls on all of
// them and not on one alone. What translating or executing throws goes on to run().
StatementFigures measure(korva::db::Database &db, const ModuleStatement &statement, const SampleValues &samples, int runs,
                         Clock clock, const Lap &overhead)
{
    StatementFigures figures;
    figures.name = statement.name;
    const QString text = statement.sql.join(u'\n');
    figures.characters = int(text.size());
    const korva::db::Params params = samples.paramsFor(text, statement.row, statement.overrides);
    // This first translation tells whether rows come back, and it also brings the text into the
    // cache of the database's own translator before the cached lookups are timed.
    const auto translation = db.translator().translate(text);
    const bool returnsRows =
        translation->kind == korva::db::Translation::Kind::Statement && translation->sql.returnsRows;

    Samples cold, cached, cachedCopy, executed;
    timedExecution(db, text, params, returnsRows); // warm-up: the engine's statement cache, the pages
    for (int i = 0; i < runs; ++i) {
        korva::db::OracleTranslator fresh(db.engine().dialect(), &db.engine());
        // The clock starts after the translator is built, so the cold figure holds the translation
        // alone and not the construction.
        const Stopwatch coldClock;
        fresh.translate(text);
        cold.add(coldClock.lap().less(overhead));

        korva::db::OracleTranslator &warm = db.translator();
        const Stopwatch cachedClock;
        for (int k = 0; k < cachedBatch; ++k)
            warm.translate(text);
        // The clocks' own cost is left in here, because the batch spreads it: 1 µs over 1000
        // lookups adds 1 ns to each.
        cached.addPerCall(cachedClock.lap(), cachedBatch);

        // The copies are made before the clock starts and live together until the batch is done,
        // so each lookup meets a different address and no copying is timed.
        const std::vector<QString> copies = deepCopies(text, cachedBatch);
        const Stopwatch copyClock;
        for (const QString &copy : copies)
            warm.translate(copy);
        cachedCopy.addPerCall(copyClock.lap(), cachedBatch);

        executed.add(timedExecution(db, text, params, returnsRows).less(overhead));
    }
    figures.cold = cold.median(clock);
    figures.cached = cached.median(clock);
    figures.cachedCopy = cachedCopy.median(clock);
    figures.execute = executed.median(clock);
    return figures;
}

// percent(0.5, 40) gives "1.250%"; a whole of zero or less gives a dash instead of a division.
QString percent(double part, double whole)
{
    return whole > 0 ? QString::number(100.0 * part / whole, 'f', 3) + QLatin1Char('%') : QStringLiteral("-");
}

void printFigures(BenchReport &report, const StatementFigures &f)
{
    if (!f.error.isEmpty()) {
        report.note(f.name.leftJustified(30) + QStringLiteral(" ERROR: ") + f.error);
        return;
    }
    report.note(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                    .arg(f.name.leftJustified(30), QString::number(f.characters).rightJustified(5),
                         BenchReport::duration(f.cold).rightJustified(10), BenchReport::duration(f.cached).rightJustified(10),
                         BenchReport::duration(f.cachedCopy).rightJustified(10),
                         BenchReport::duration(f.execute).rightJustified(10), percent(f.cached, f.execute).rightJustified(9),
                         percent(f.cachedCopy, f.execute).rightJustified(9), percent(f.cold, f.execute).rightJustified(10)));
}

struct WorstShare {
    double share = 0;
    QString name;
};

// The statement whose cached lookup costs the largest share of its execution.
WorstShare worstShare(const std::vector<StatementFigures> &all, double StatementFigures::*cached)
{
    // Failed statements are passed over, as are those whose execution time is 0, which Lap::less()
    // can yield, since there is nothing to divide by. On a tie the earlier statement stays; with
    // nothing measured the share is 0 and the name empty.
    WorstShare worst;
    for (const StatementFigures &f : all) {
        if (!f.error.isEmpty() || f.execute <= 0)
            continue;
        const double share = f.*cached / f.execute;
        if (share > worst.share)
            worst = {share, f.name};
    }
    return worst;
}

} // namespace

void TranslationScenario::run(BenchContext &c)
{
    korva::db::Database &db = c.database.db();
    // At least 5 runs even when fewer repetitions are asked for, so that a stray lap or two cannot
    // set the median.
    const int runs = std::max(c.options.repetitions, 5);
    const Lap overhead = Stopwatch::overhead();
    c.report.title(QStringLiteral("translation: every statement of the module, cold and cached, against executing it "
                                  "(median %1 time of %2 runs; a cached lookup is timed in batches of %3, by the same "
                                  "text again and by a fresh equal copy of it each lookup)")
                       .arg(BenchReport::clockName(c.report.clock()))
                       .arg(runs)
                       .arg(cachedBatch));
    c.report.note(QStringLiteral("the cost of reading the clocks is taken off every single lap: cpu %1, wall %2")
                      .arg(BenchReport::duration(overhead.cpu), BenchReport::duration(overhead.wall)));
    const SampleValues samples(db);
    const std::vector<ModuleStatement> statements = ModuleStatementSet::all(samples);
    c.report.note(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                      .arg(QStringLiteral("statement").leftJustified(30), QStringLiteral("chars"),
                           QStringLiteral("cold").rightJustified(10), QStringLiteral("same text").rightJustified(10),
                           QStringLiteral("copy").rightJustified(10), QStringLiteral("execute").rightJustified(10),
                           QStringLiteral("same/ex").rightJustified(9), QStringLiteral("copy/ex").rightJustified(9),
                           QStringLiteral("cold/ex").rightJustified(10)));

    db.startTransaction(); // whatever a statement writes is undone at the end
    std::vector<StatementFigures> all;
    int errors = 0;
    for (const ModuleStatement &statement : statements) {
        StatementFigures figures;
        try {
            figures = measure(db, statement, samples, runs, c.report.clock(), overhead);
        } catch (const std::exception &error) {
            // measure() threw before it could return, so figures is still empty and needs the name
            // for its ERROR line.
            figures.name = statement.name;
            figures.error = QString::fromUtf8(error.what());
            ++errors;
        }
        printFigures(c.report, figures);
        all.push_back(figures);
    }
    db.rollback();

    const WorstShare same = worstShare(all, &StatementFigures::cached);
    const WorstShare copy = worstShare(all, &StatementFigures::cachedCopy);
    int within = 0;
    int measured = 0;
    for (const StatementFigures &f : all) {
        // The same statements are left out as in worstShare(), so the count and the largest shares
        // speak of the same set.
        if (!f.error.isEmpty() || f.execute <= 0)
            continue;
        ++measured;
        // Both limits have to hold: with 40 µs to execute, 0.2 µs for the same text (0.5 %)
        // passes, but 2.4 µs for a copy (6 %) keeps the statement out of the count.
        if (f.cached / f.execute <= sameTextLimit && f.cachedCopy / f.execute <= copyLimit)
            ++within;
    }
    c.report.note(QStringLiteral("%1 of %2 statements translate from the cache within both limits; the largest share: "
                                 "%3 (%4) by the same text, %5 (%6) by a fresh equal copy")
                      .arg(within)
                      .arg(measured)
                      .arg(percent(same.share, 1.0), same.name, percent(copy.share, 1.0), copy.name));
    // A fresh copy has to be hashed and compared in full before the cache answers: that
    // costs tens to hundreds of nanoseconds, below anything a planner sees, so it gets
    // its own, wider limit.
    c.report.goal(QStringLiteral("cached translation of the same text <= 1 % of executing, every statement"), same.share,
                  sameTextLimit, percent(same.share, 1.0) + QStringLiteral(" at worst (") + same.name + u')');
    c.report.goal(QStringLiteral("cached translation of a fresh equal copy <= 5 % of executing, every statement"),
                  copy.share, copyLimit, percent(copy.share, 1.0) + QStringLiteral(" at worst (") + copy.name + u')');
    // Thrown last, so that the table and both goals are already in the report when the scenario
    // fails.
    if (errors > 0)
        throw BenchError(QStringLiteral("%1 statement(s) did not run; see ERROR above").arg(errors));
}

} // namespace korva::bench
