/*
 * Times Query::applyUpdates against a plain prepared UPDATE loop that writes the same values, and
 * judges the ratio of the two. The run edits the first rows of a query once, copies their binds
 * for the plain side and checks that both sides leave equal totals before any timing. The timed
 * rounds then alternate between the sides, each in a transaction that is rolled back. The rows are
 * not edited again, so each round counts on the edits still being pending after the applyUpdates
 * before it.
 */
#include "ApplyUpdatesScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "Database.h"
#include "EngineBaseline.h"
#include "MemoryProbe.h"
#include "OracleTranslator.h"
#include "Query.h"
#include "Samples.h"
#include "SheetStatements.h"
#include "Translation.h"
#include "UpdateSql.h"

#include <algorithm>

namespace korva::bench {

namespace {

constexpr int fullRows = 10000;
constexpr int quickRows = 500;

// Edits the first rows as the sheet editor would: a new description and factor.
int modifyRows(korva::db::Query &query, int count)
{
    // The count returned is below the one asked for when the query has fewer rows; run() works
    // with the returned figure.
    int changed = 0;
    for (query.first(); !query.eof() && changed < count; query.next(), ++changed) {
        query.edit();
        korva::db::Field &description = query.fieldByName(QStringLiteral("DESCRICAO"));
        description.setValue(description.asString().left(90) + QStringLiteral(" rev. B"));
        korva::db::Field &factor = query.fieldByName(QStringLiteral("FATOR"));
        // A factor of 2 becomes 4.125 and one of 0 becomes 0.125, so zero rows change too; null
        // becomes 1.
        factor.setValue(factor.isNull() ? 1.0 : factor.asFloat() * 2 + 0.125);
        query.post();
    }
    return changed;
}

// The binds the layer sends for each changed row, in the engine statement's order.
std::vector<PlainRow> plainRows(korva::db::Query &query, int count, const QStringList &paramNames)
{
    std::vector<PlainRow> rows;
    int taken = 0;
    for (query.first(); !query.eof() && taken < count; query.next(), ++taken) {
        PlainRow row;
        for (const QString &name : paramNames) {
            // OLD_FATOR, for example, binds FATOR as it was before the edit. This is why the rows
            // must be collected after modifyRows has posted.
            const bool old = name.startsWith(QLatin1String("OLD_"));
            const korva::db::Field &field = query.fieldByName(old ? name.mid(4) : name);
            row.push_back(PlainValue::from(old ? field.oldValue() : field.value()));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void ApplyUpdatesScenario::run(BenchContext &c)
{
    korva::db::Database &db = c.database.db();
    const int wanted = c.options.quick ? quickRows : fullRows;

    // Declared before the query that is given its address: locals go in reverse order, so the
    // update object outlives the query.
    korva::db::UpdateSql update;
    update.modifySql() = korva::sheets::UpdMainTableModifySql();
    update.insertSql() = korva::sheets::UpdMainTableInsertSql();
    update.deleteSql() = korva::sheets::UpdMainTableDeleteSql();
    korva::db::Query query(&db);
    query.setSql(korva::sheets::MainTableSql());
    query.setCachedUpdates(true);
    query.setUpdateObject(&update);
    query.open();
    const int count = modifyRows(query, wanted);
    c.report.title(QStringLiteral("apply cached updates: %1 modified rows of the sheet list in one transaction, %2 runs of each side")
                       .arg(count)
                       .arg(c.options.repetitions));

    // Translated from the statement the update object also holds, so the plain side runs the same
    // UPDATE; paramNames fixes the bind order.
    const korva::db::EngineSql plain = db.translator().translate(korva::sheets::UpdMainTableModifySql().join(u'\n'))->sql;
    const std::vector<PlainRow> rows = plainRows(query, count, plain.paramNames);
    // The baseline gets a name for each engine: in SQLite the quotes make the dotted name one
    // table name, in PostgreSQL the dot separates schema and table.
    const QString check = QStringLiteral("select sum(length(descricao)), sum(fator) from %1")
                              .arg(c.database.dialect() == korva::db::Dialect::Sqlite
                                       ? QStringLiteral("\"korva_pcp.ficha_tecnica\"")
                                       : QStringLiteral("korva_pcp.ficha_tecnica"));

    // Warm-up, and proof that both sides write the same values.
    c.baseline.begin();
    c.baseline.updateEach(plain.text, rows);
    const RowTotals afterPlain = c.baseline.readAll(check);
    c.baseline.rollback();
    db.startTransaction();
    query.applyUpdates();
    const RowTotals afterQuery = c.baseline.readAll(check);
    db.rollback();
    if (afterPlain.numberSum != afterQuery.numberSum)
        throw BenchError(QStringLiteral("the two sides wrote different values"));

    Samples bound, applied;
    qint64 peak = -1;
    for (int i = 0; i < c.options.repetitions; ++i) {
        c.baseline.begin();
        // Both clocks start once the transaction is open and stop before the rollback, so only the
        // updates are timed.
        const Stopwatch plainClock;
        c.baseline.updateEach(plain.text, rows);
        bound.add(plainClock.lap());
        c.baseline.rollback();

        MemoryProbe::trimHeap();
        const bool peakKnown = MemoryProbe::resetPeak();
        // Taken after the heap is trimmed, as the base for the growth: a peak of 180 MB over 150
        // MB resident counts as 30 MB.
        const qint64 resident = MemoryProbe::residentBytes();
        db.startTransaction();
        const Stopwatch queryClock;
        query.applyUpdates();
        applied.add(queryClock.lap());
        if (peakKnown)
            peak = std::max(peak, MemoryProbe::peakResidentBytes() - resident);
        db.rollback();
    }
    c.report.bound(c.baseline.apiName() + QStringLiteral(", one prepared UPDATE"), bound);
    const double ratio = c.report.timing(QStringLiteral("Query::applyUpdates through UpdateSql"), applied, bound);
    c.report.note(QStringLiteral("per row: %1 plain, %2 through the layer")
                      .arg(BenchReport::duration(bound.median(c.report.clock()) / count),
                           BenchReport::duration(applied.median(c.report.clock()) / count)));
    if (peak >= 0)
        c.report.note(QStringLiteral("peak resident growth while applying: %1").arg(BenchReport::bytes(double(peak))));
    c.report.goal(QStringLiteral("apply updates <= 2x the lower bound"), ratio, 2.0, BenchReport::ratio(ratio));
}

} // namespace korva::bench
