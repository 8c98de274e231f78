/*
 * Times the batch replacement window against plain SQL, first for listing the sheets that use a
 * material, then for replacing that material in all of them. BatchWindow clicks through the real
 * window and throws on an unexpected message, and expectRows throws when a row count differs, so a
 * replacement that missed rows ends the run. The rounds depend on each other through the stored
 * items: each replacement starts with them on the origin and must put them back there before the
 * next.
 */
#include "BatchReplaceScenario.h"

#include "BatchSheetsData.h"
#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "EngineBaseline.h"
#include "ModuleSessionScope.h"
#include "PlainSheetSql.h"
#include "Samples.h"

#include "Database.h"
#include "NumEdit.h"
#include "OracleTranslator.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "SheetStatements.h"
#include "Translation.h"
#include "U_FichaTecnicaManutencao.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace korva::bench {

namespace {

using korva::sheets::TF_FichaTecnicaManutencao;

// The window as the user leaves it before confirming: kind "Material", the origin
// entered (which lists its sheets) and the destination entered.
class BatchWindow {
public:
    BatchWindow(ModuleSessionScope &session, double origin, double destination)
        : m_session(session), m_window(std::make_unique<TF_FichaTecnicaManutencao>())
    {
        m_window->show();
        m_window->rdgMaterial->click();
        // Setting a value from code does not leave the field, so each exit handler is called by
        // hand, the origin's before the destination's.
        m_window->edtMaterialOrigem->setValue(origin);
        m_window->edtMaterialOrigemExit();
        m_window->edtMaterialDestino->setValue(destination);
        m_window->edtMaterialDestinoExit();
        m_session.expectNoMessages(QStringLiteral("the batch window's origin and destination"));
    }

    // "Localizar": the sheets using the origin, one row per using item.
    int search()
    {
        m_window->btnLocalizar->click();
        m_session.expectNoMessages(QStringLiteral("Localizar"));
        return listed();
    }
    // Gives -1 for a query that is not open, so that it cannot pass for an empty list where 0 rows
    // are expected.
    int listed() const { return m_window->Q_Fichas.isActive() ? m_window->Q_Fichas.recordCount() : -1; }
    void markAll()
    {
        m_window->b_SelecionarTodos->click();
        m_session.expectNoMessages(QStringLiteral("Selecionar Todos"));
    }
    // "Confirmar", answered yes.
    void confirm()
    {
        // The answer is queued before the click, because the question is asked and answered while
        // click() runs.
        m_session.ui().messages().scriptAnswer(korva::ui::MessageAnswer::Yes);
        m_window->Button1->click();
        const QStringList shown = m_session.ui().messages().texts();
        m_session.ui().messages().clear();
        // Exactly this one question may have been shown, and the queued answer must be used up.
        if (shown != QStringList{QStringLiteral("Deseja Alterar os Registros Selecionados?")}
            || m_session.ui().messages().pendingAnswers() != 0)
            throw BenchError(QStringLiteral("Confirmar showed: %1").arg(shown.join(u' ')));
    }

private:
    ModuleSessionScope &m_session;
    std::unique_ptr<TF_FichaTecnicaManutencao> m_window;
};

void expectRows(const QString &what, qint64 rows, qint64 expected)
{
    if (rows != expected)
        throw BenchError(QStringLiteral("%1: %2 rows, not %3").arg(what).arg(rows).arg(expected));
}

double listing(BenchContext &c, BatchWindow &window, const QString &plain, int sheets)
{
    // These two checks also warm both sides up before the first clock starts.
    expectRows(QStringLiteral("the window's list"), window.search(), sheets);
    expectRows(QStringLiteral("the plain query"), c.baseline.readAll(plain).rows, sheets);
    Samples bound, listed;
    for (int i = 0; i < c.options.repetitions; ++i) {
        const Stopwatch plainClock;
        c.baseline.readAll(plain);
        bound.add(plainClock.lap());
        const Stopwatch windowClock;
        window.search();
        listed.add(windowClock.lap());
    }
    c.report.bound(c.baseline.apiName() + QStringLiteral(", the same rows"), bound);
    return c.report.timing(QStringLiteral("Localizar: Q_Fichas and its grid"), listed, bound);
}

// A tenth of the data set's sheets at most: the list scenarios read these too.
int batchSheets(const BenchOptions &options)
{
    // 100000 sheets give 10000 and 30000 give 3000; 2000 would give 200 and is raised to 500.
    return options.quick ? 500 : std::clamp(options.sheets / 10, 500, 10000);
}

// One replacement each way: the window's from origin to destination, the plain one back.
struct Round {
    Lap window;
    Lap plain;
};

// Needs every replaced item on the origin and leaves them there again, so it can be called
// repeatedly. Each side is followed by a count, taken outside its clock.
Round replaceBothWays(BenchContext &c, BatchWindow &window, const BatchSheetsData &data)
{
    const korva::db::Dialect dialect = c.database.dialect();
    const QString usingOrigin = PlainSheetSql::sheetsUsingMaterial(dialect, data.origin());
    const QString usingDestination = PlainSheetSql::sheetsUsingMaterial(dialect, data.destination());
    const qint64 sheets = data.sheets().size();
    // Binds for setItemMaterial: the material to set, then the item's key.
    std::vector<PlainRow> back;
    for (double item : data.replacedItems())
        back.push_back({PlainValue::from(data.origin()), PlainValue::from(item)});

    expectRows(QStringLiteral("the window's list before Confirmar"), window.search(), sheets);
    // Marking works on the list just searched and stays outside the clock, which starts at
    // Confirmar.
    window.markAll();
    Round round;
    const Stopwatch windowClock;
    window.confirm();
    round.window = windowClock.lap();
    // listed() does not search, so 0 here shows that Confirmar refreshed the list itself. The
    // count after it shows that the items reached the destination and did not just drop off the
    // list.
    expectRows(QStringLiteral("the window's list after Confirmar"), window.listed(), 0);
    expectRows(QStringLiteral("sheets using the destination after Confirmar"), c.baseline.readAll(usingDestination).rows, sheets);

    const Stopwatch plainClock;
    // begin and commit belong to the timed work, as this change is kept.
    c.baseline.begin();
    c.baseline.updateEach(PlainSheetSql::setItemMaterial(dialect), back);
    c.baseline.commit();
    round.plain = plainClock.lap();
    expectRows(QStringLiteral("sheets using the origin after the plain UPDATE"), c.baseline.readAll(usingOrigin).rows, sheets);
    return round;
}

// The material branch of Q_ExecutaFicha's block as the layer translates it: what the
// engine itself does for each sheet, whatever the layer around it costs.
korva::db::EngineSql materialUpdate(korva::db::Database &db)
{
    using korva::db::BlockStep;
    const auto block = db.translator().translate(korva::sheets::QExecutaFichaSql().join(u'\n'));
    // Each size is tested before the element it guards, so a block of another shape throws here
    // instead of being indexed out of range. The else branch is the one for materials.
    if (block->kind != korva::db::Translation::Kind::Block || block->steps.size() != 1
        || block->steps[0].kind != BlockStep::Kind::If || block->steps[0].elseSteps.size() != 1
        || block->steps[0].elseSteps[0].kind != BlockStep::Kind::Exec)
        throw BenchError(QStringLiteral("Q_ExecutaFicha is no longer an IF with one UPDATE in each branch"));
    return block->steps[0].elseSteps[0].sql;
}

// The binds of that UPDATE for every sheet, in the translation's order.
std::vector<PlainRow> materialUpdateRows(const korva::db::EngineSql &sql, const BatchSheetsData &data)
{
    std::vector<PlainRow> rows;
    for (double sheet : data.sheets()) {
        PlainRow row;
        // The values follow paramNames, so a name that appears twice is bound twice. With
        // CODIGO_DESTINO, ID_FICHA_TECNICA, CODIGO_ORIGEM the row would be destination, sheet,
        // origin. A name not listed here throws, since there is no value to bind to it.
        for (const QString &name : sql.paramNames) {
            if (name == QLatin1String("CODIGO_DESTINO"))
                row.push_back(PlainValue::from(data.destination()));
            else if (name == QLatin1String("CODIGO_ORIGEM"))
                row.push_back(PlainValue::from(data.origin()));
            else if (name == QLatin1String("ID_FICHA_TECNICA"))
                row.push_back(PlainValue::from(sheet));
            else
                throw BenchError(QStringLiteral("Q_ExecutaFicha's UPDATE binds an unknown :%1").arg(name));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The translated UPDATE run straight through the engine's API, one transaction, then
// the plain UPDATE back: the part of the window's time that is the engine's own work.
Samples translatedUpdates(BenchContext &c, const BatchSheetsData &data)
{
    const korva::db::EngineSql update = materialUpdate(c.database.db());
    const std::vector<PlainRow> forward = materialUpdateRows(update, data);
    std::vector<PlainRow> back;
    for (double item : data.replacedItems())
        back.push_back({PlainValue::from(data.origin()), PlainValue::from(item)});
    const QString usingDestination = PlainSheetSql::sheetsUsingMaterial(c.database.dialect(), data.destination());
    Samples translated;
    for (int i = 0; i < c.options.repetitions; ++i) {
        // The clock covers the forward UPDATE with its begin and commit; the count and the way
        // back to the origin follow untimed, so each repetition finds the same rows to change.
        const Stopwatch clock;
        c.baseline.begin();
        c.baseline.updateEach(update.text, forward);
        c.baseline.commit();
        translated.add(clock.lap());
        expectRows(QStringLiteral("sheets using the destination after the translated UPDATE"),
                   c.baseline.readAll(usingDestination).rows, data.sheets().size());
        c.baseline.begin();
        c.baseline.updateEach(PlainSheetSql::setItemMaterial(c.database.dialect()), back);
        c.baseline.commit();
    }
    return translated;
}

double replacement(BenchContext &c, BatchWindow &window, const BatchSheetsData &data)
{
    replaceBothWays(c, window, data); // warm-up
    Samples bound, replaced;
    for (int i = 0; i < c.options.repetitions; ++i) {
        const Round round = replaceBothWays(c, window, data);
        bound.add(round.plain);
        replaced.add(round.window);
    }
    // Runs after the window's rounds, which leave the items on the origin, as this UPDATE needs
    // them.
    const Samples translated = translatedUpdates(c, data);
    c.report.bound(c.baseline.apiName() + QStringLiteral(", an UPDATE by key per item"), bound);
    const double ratio = c.report.timing(QStringLiteral("Confirmar to the list searched again"), replaced, bound);
    // This ratio is reported but not returned, so no goal judges the translated UPDATE.
    c.report.timing(c.baseline.apiName() + QStringLiteral(", Q_ExecutaFicha's UPDATE as translated"), translated, bound);
    const double sheets = double(data.sheets().size());
    c.report.note(QStringLiteral("per sheet: %1 plain, %2 through the window, %3 the translated UPDATE alone")
                      .arg(BenchReport::duration(bound.median(c.report.clock()) / sheets),
                           BenchReport::duration(replaced.median(c.report.clock()) / sheets),
                           BenchReport::duration(translated.median(c.report.clock()) / sheets)));
    return ratio;
}

} // namespace

void BatchReplaceScenario::prepare(BenchContext &c)
{
    // Only the constructor's work is wanted: it writes the sheets and records their keys if they
    // are not stored yet, so that run() can read them back.
    const BatchSheetsData data(c.database.db(), batchSheets(c.options));
}

void BatchReplaceScenario::run(BenchContext &c)
{
    // A plain QCoreApplication, or none at all, gives null here; widgets need a QApplication.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the batch replacement scenario needs a QApplication (its window)"));
    const int sheets = batchSheets(c.options);
    // The order of these three matters. The data comes first, so that leftover items are back on
    // the origin before the window lists it; the window keeps a reference to the session, so it is
    // declared last and destroyed first.
    const BatchSheetsData data(c.database.db(), sheets);
    ModuleSessionScope session(c.database.db());
    BatchWindow window(session, data.origin(), data.destination());

    c.report.title(QStringLiteral("batch replacement: the sheets using a material, %1 of them, listed %2 times each side")
                       .arg(sheets)
                       .arg(c.options.repetitions));
    const double listed = listing(c, window, PlainSheetSql::sheetsUsingMaterial(c.database.dialect(), data.origin()), sheets);
    c.report.goal(QStringLiteral("batch listing <= 1.5x the lower bound"), listed, 1.5, BenchReport::ratio(listed));

    c.report.title(QStringLiteral("batch replacement: the material replaced in %1 marked sheets, %2 runs of each side")
                       .arg(sheets)
                       .arg(c.options.repetitions));
    const double replaced = replacement(c, window, data);
    c.report.goal(QStringLiteral("batch replace <= 2x the lower bound"), replaced, 2.0, BenchReport::ratio(replaced));
}

} // namespace korva::bench
