/*
 * Times the search dialog's two statements, the full list and the search, through Query against
 * hand-written SQL read through EngineBaseline. run adds its materials in an open transaction,
 * checks that both sides read the same number of rows, then measures the sides in turn and reports
 * their ratio. The baseline has to see the uncommitted materials, or the row check throws. A scope
 * guard rolls the materials back however run ends.
 */
#include "SearchScenario.h"

#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "ColumnSearchDialog.h"
#include "Database.h"
#include "EngineBaseline.h"
#include "Params.h"
#include "Query.h"
#include "QueryWalk.h"
#include "Samples.h"
#include "SearchCondition.h"
#include "StatementSections.h"

#include <QScopeGuard>

namespace korva::bench {

namespace {

constexpr int fullMaterials = 200000;
constexpr int quickMaterials = 2000;
constexpr int firstCode = 900000000; // above every code the demo data uses

const QString kCallerSql = QStringLiteral("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material ");
const QString kTyped = QStringLiteral("azul");

// One material in ten is blue, so the search lists a tenth of the table.
QString materialName(int i)
{
    // Azul must stay one entry in ten: it falls on i = 0, 10, 20 and so on, giving 20000 hits in
    // 200000 materials, and run throws below count / 10.
    static const QStringList colours{QStringLiteral("Azul"),   QStringLiteral("Verde"),  QStringLiteral("Preto"),
                                     QStringLiteral("Branco"), QStringLiteral("Cinza"),  QStringLiteral("Vermelho"),
                                     QStringLiteral("Bege"),   QStringLiteral("Marrom"), QStringLiteral("Rosa"),
                                     QStringLiteral("Amarelo")};
    return QStringLiteral("Tecido %1 lote %2").arg(colours[i % colours.size()]).arg(i);
}

// Expects the caller's transaction to be open. Codes run from 900000000 up to 900199999 in a full
// run, which still fits an int.
void addMaterials(korva::db::Database &db, int count)
{
    const QString insert = QStringLiteral("INSERT INTO korva_mat.material (codigo_material, nome, codigo_unidade_medida) "
                                          "VALUES (:codigo, :nome, NULL)");
    for (int i = 0; i < count; ++i) {
        korva::db::Params row;
        row.set(QStringLiteral("codigo"), firstCode + i, korva::db::FieldKind::Number);
        row.set(QStringLiteral("nome"), materialName(i), korva::db::FieldKind::Text);
        db.execSql(insert, row);
    }
}

// SQLite would read an unquoted korva_mat as the name of an attached database; the quotes make the
// whole dotted text one table name.
QString table(korva::db::Dialect dialect)
{
    return dialect == korva::db::Dialect::Sqlite ? QStringLiteral("\"korva_mat.material\"")
                                                 : QStringLiteral("korva_mat.material");
}

// What the dialog does: open the caller's list, then search it.
struct DialogRun {
    RowTotals listed;
    RowTotals found;
};

DialogRun openAndSearch(korva::db::Database &db)
{
    DialogRun run;
    korva::db::Query query(&db);
    query.setSql(korva::lookup::ColumnSearchDialog::queryLayout(kCallerSql, QString()));
    query.open();
    run.listed = QueryWalk::walkTyped(query);
    // The typed text is lower case and the names hold "Azul", so the case mode decides what is
    // found. It has to match the upper(nome) LIKE '%AZUL%' of plainQueries for the counts to
    // agree.
    const SearchCondition condition = SearchCondition::build(QStringLiteral("Descrição"), QStringLiteral("Contendo"),
                                                             kTyped, SearchCondition::CaseMode::Maiusculas);
    query.close();
    // The condition line goes into the statement before its value is bound, and both before the
    // query opens again.
    StatementSections::replaceSearchCondition(query.sql(), condition.line);
    condition.bind(query);
    query.open();
    run.found = QueryWalk::walkTyped(query);
    return run;
}

DialogRun plainQueries(EngineBaseline &baseline, korva::db::Dialect dialect)
{
    const QString list = QStringLiteral("SELECT codigo_material, nome FROM %1").arg(table(dialect));
    // Braces evaluate from left to right, so the list is read before the search, as in
    // openAndSearch.
    return {baseline.readAll(list), baseline.readAll(list + QStringLiteral(" WHERE upper(nome) LIKE '%AZUL%'"))};
}

} // namespace

void SearchScenario::run(BenchContext &c)
{
    korva::db::Database &db = c.database.db();
    const int count = c.options.quick ? quickMaterials : fullMaterials;
    db.startTransaction();
    const auto discard = qScopeGuard([&db] {
        if (db.inTransaction())
            db.rollback();
    });
    addMaterials(db, count);
    c.report.title(QStringLiteral("search dialog: Open and a \"Contendo\" search over %1 added materials, %2 runs of each side")
                       .arg(count)
                       .arg(c.options.repetitions));

    // Warm-up, and proof that both sides read the same rows.
    const DialogRun ours = openAndSearch(db);
    const DialogRun plain = plainQueries(c.baseline, c.database.dialect());
    // Equal counts alone would also pass if both sides found nothing, hence the minimum: 200 hits
    // for 2000 materials. It is a lower limit because materials already in the table may match
    // too.
    if (ours.listed.rows != plain.listed.rows || ours.found.rows != plain.found.rows || ours.found.rows < count / 10)
        throw BenchError(QStringLiteral("the dialog read %1 and %2 rows, the plain queries %3 and %4")
                             .arg(ours.listed.rows)
                             .arg(ours.found.rows)
                             .arg(plain.listed.rows)
                             .arg(plain.found.rows));

    Samples bound, dialog;
    // The sides alternate within each repetition, so a slow spell of the machine tends to weigh on
    // both.
    for (int i = 0; i < c.options.repetitions; ++i) {
        const Stopwatch plainClock;
        plainQueries(c.baseline, c.database.dialect());
        bound.add(plainClock.lap());
        const Stopwatch dialogClock;
        openAndSearch(db);
        dialog.add(dialogClock.lap());
    }
    c.report.bound(c.baseline.apiName() + QStringLiteral(", the list and the LIKE query"), bound);
    const double ratio = c.report.timing(QStringLiteral("the dialog's statements through Query"), dialog, bound);
    c.report.note(QStringLiteral("%1 rows listed, %2 found").arg(ours.listed.rows).arg(ours.found.rows));
    c.report.goal(QStringLiteral("search <= 1.5x the lower bound"), ratio, 1.5, BenchReport::ratio(ratio));
}

} // namespace korva::bench
