/*
 * Measures what opening and walking the sheet list through Query costs beside the baseline's plain
 * read, first in time and then in memory. run reads the rows in four ways and throws unless their
 * totals agree, then times the sides in turn and passes the plain read's totals to reportMemory.
 * The row memory that the database keeps between opens is state shared by these steps, so the
 * place of each releaseRowMemory call decides what the next open measures.
 */
#include "ListOpenScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "Database.h"
#include "EngineBaseline.h"
#include "MemoryProbe.h"
#include "OracleTranslator.h"
#include "PlainSheetList.h"
#include "Query.h"
#include "QueryWalk.h"
#include "Samples.h"
#include "SheetStatements.h"

#include <cmath>

namespace korva::bench {

namespace {

// Row and value counts must match exactly, while the sums may differ by one part in 10^9 of a's
// sum: for a sum of 2 000 000 a gap of up to about 0.002 passes. Below 1 the tolerance stays at
// 1e-9, so sums near zero do not demand exact equality. A NaN sum on either side makes the
// comparison false.
bool sameRows(const RowTotals &a, const RowTotals &b)
{
    // Sums in a different row order may differ in the last bits.
    return a.rows == b.rows && a.values == b.values
           && std::fabs(a.numberSum - b.numberSum) <= 1e-9 * std::max(1.0, std::fabs(a.numberSum));
}

QString describe(const RowTotals &t)
{
    // Seventeen significant digits tell any two doubles apart, so a difference that sameRows
    // rejects can also be seen in the error text.
    return QStringLiteral("%1 rows, %2 values, sum %3").arg(t.rows).arg(t.values).arg(t.numberSum, 0, 'g', 17);
}

// The phases stay separate so that the caller chooses what to count: the timings add open and
// walk, and close is only mentioned in a note.
struct QueryRun {
    RowTotals totals;
    Lap open;
    Lap walk;
    Lap close;
};

using Walk = RowTotals (*)(korva::db::Query &);

// Uses a new Query object each time, with its creation and setSql outside the clocks. What one run
// can pass on to the next is therefore the row memory kept by the database, not state in the
// object.
QueryRun openWalkClose(korva::db::Database &db, const QStringList &sql, Walk walkRows)
{
    QueryRun run;
    korva::db::Query query(&db);
    query.setSql(sql);
    const Stopwatch open;
    query.open();
    run.open = open.lap();
    const Stopwatch walk;
    run.totals = walkRows(query);
    run.walk = walk.lap();
    const Stopwatch close;
    query.close();
    run.close = close.lap();
    return run;
}

void reportMemory(BenchContext &c, korva::db::Database &db, const QStringList &sql, const RowTotals &raw)
{
    db.releaseRowMemory(); // what the query takes, not what an earlier one left
    // Trimming follows the release, so that whatever it gave back to the heap can leave the
    // process too. The baselines come last: taken earlier, they would count those leftovers and
    // make the growth look too small.
    MemoryProbe::trimHeap();
    const bool peakKnown = MemoryProbe::resetPeak();
    const qint64 residentBefore = MemoryProbe::residentBytes();
    const qint64 heapBefore = MemoryProbe::heapInUse();
    korva::db::Query query(&db);
    query.setSql(sql);
    // The rows are not walked here, so the figures describe the Query as open leaves it.
    query.open();
    // Resident memory, not the heap's count: a slab on its own huge-page boundary is
    // mapped with room to align it, and the heap counts the whole mapping.
    const qint64 held = MemoryProbe::residentBytes() - residentBefore;
    const qint64 heap = MemoryProbe::heapInUse() - heapBefore;
    // The high-water mark is an absolute figure for the whole process. Subtracting the starting
    // size turns it into growth, which belongs to this open only if the mark was reset; hence the
    // peakKnown test below.
    const qint64 peak = MemoryProbe::peakResidentBytes() - residentBefore;
    query.close();

    // An empty list divides by 1 instead of 0, and the ratio stays 0 without raw bytes. Otherwise
    // 30 MB held for 12 MB of raw values gives 2.5, within the goal of 3.
    const double rows = std::max<qint64>(raw.rows, 1);
    const double ratio = raw.rawBytes > 0 ? double(held) / double(raw.rawBytes) : 0;
    c.report.note(QStringLiteral("resident memory held by the open Query: %1 = %2 per row; the raw row data: %3 = %4 per row")
                      .arg(BenchReport::bytes(held), BenchReport::bytes(held / rows), BenchReport::bytes(raw.rawBytes),
                           BenchReport::bytes(raw.rawBytes / rows)));
    c.report.note(QStringLiteral("heap mappings while open (address space, not all of it resident): %1")
                      .arg(BenchReport::bytes(heap)));
    if (peakKnown)
        c.report.note(QStringLiteral("peak resident growth while opening: %1").arg(BenchReport::bytes(double(peak))));
    c.report.goal(QStringLiteral("Query memory <= 3x the raw row data"), ratio, 3.0, BenchReport::ratio(ratio));
}

} // namespace

void ListOpenScenario::run(BenchContext &c)
{
    korva::db::Database &db = c.database.db();
    const QStringList sql = korva::sheets::MainTableSql();
    // Running the translated text directly on the baseline separates the cost of the translated
    // SQL from the cost of Query itself.
    const QString translated = db.translator().translate(sql.join(u'\n'))->sql.text;
    const QString plain = PlainSheetList::sql(c.database.dialect());
    c.report.title(QStringLiteral("list open: the sheet list's MainTable, %1 runs of each side").arg(c.options.repetitions));

    // Warm-up, and proof that the three sides read the same rows.
    const RowTotals raw = c.baseline.readAll(plain);
    const RowTotals rawTranslated = c.baseline.readAll(translated);
    const QueryRun first = openWalkClose(db, sql, QueryWalk::walkTyped);
    const QueryRun firstValues = openWalkClose(db, sql, QueryWalk::walk);
    if (!sameRows(raw, rawTranslated) || !sameRows(raw, first.totals) || !sameRows(raw, firstValues.totals))
        throw BenchError(QStringLiteral("the sides read different rows: plain %1; translated %2; Query %3; "
                                        "Query through value() %4")
                             .arg(describe(raw), describe(rawTranslated), describe(first.totals),
                                  describe(firstValues.totals)));
    c.report.note(QStringLiteral("%1 rows; the same rows on every side (%2)").arg(raw.rows).arg(describe(raw)));

    Samples bound, engineTranslated, query, open, walk, close, queryValues, walkValues, queryFresh;
    for (int i = 0; i < c.options.repetitions; ++i) {
        const Stopwatch plainClock;
        c.baseline.readAll(plain);
        bound.add(plainClock.lap());
        const Stopwatch translatedClock;
        c.baseline.readAll(translated);
        engineTranslated.add(translatedClock.lap());
        const QueryRun run = openWalkClose(db, sql, QueryWalk::walkTyped);
        query.add(run.open + run.walk);
        open.add(run.open);
        walk.add(run.walk);
        close.add(run.close);
        const QueryRun values = openWalkClose(db, sql, QueryWalk::walk);
        queryValues.add(values.open + values.walk);
        walkValues.add(values.walk);
        // Released just before the last run of the pass, so only that one opens without kept
        // memory. It leaves memory behind for the typed run of the next pass; in the first pass
        // the warm-up has done so.
        db.releaseRowMemory();
        const QueryRun fresh = openWalkClose(db, sql, QueryWalk::walkTyped);
        queryFresh.add(fresh.open + fresh.walk);
    }
    c.report.bound(c.baseline.apiName() + QStringLiteral(", hand-written SQL"), bound);
    c.report.timing(c.baseline.apiName() + QStringLiteral(", the layer's translation"), engineTranslated, bound);
    // This is the ratio that the time goal uses; the other timings are there for comparison. With
    // a bound of 20 ms, open and walk together may take 30 ms.
    const double ratio = c.report.timing(QStringLiteral("Query open + walk of every field, typed reads (memory kept from the last open)"), query, bound);
    c.report.note(QStringLiteral("of which open %1, walk %2; closing (not counted) %3")
                      .arg(BenchReport::duration(open.median(c.report.clock())),
                           BenchReport::duration(walk.median(c.report.clock())),
                           BenchReport::duration(close.median(c.report.clock()))));
    c.report.timing(QStringLiteral("Query open + walk of every field through value()"), queryValues, bound);
    c.report.note(QStringLiteral("of which the walk %1").arg(BenchReport::duration(walkValues.median(c.report.clock()))));
    c.report.timing(QStringLiteral("Query open + typed walk in fresh memory (none kept from the last open)"), queryFresh,
                    bound);
    c.report.goal(QStringLiteral("list open <= 1.5x the lower bound"), ratio, 1.5, BenchReport::ratio(ratio));
    // Comes after all the timing, because it releases the kept row memory and trims the heap.
    reportMemory(c, db, sql, raw);
}

} // namespace korva::bench
