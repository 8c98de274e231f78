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

#include "NumEdit.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "U_FichaTecnicaManutencao.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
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
    int listed() const { return m_window->Q_Fichas.isActive() ? m_window->Q_Fichas.recordCount() : -1; }
    void markAll()
    {
        m_window->b_SelecionarTodos->click();
        m_session.expectNoMessages(QStringLiteral("Selecionar Todos"));
    }
    // "Confirmar", answered yes.
    void confirm()
    {
        m_session.ui().messages().scriptAnswer(korva::ui::MessageAnswer::Yes);
        m_window->Button1->click();
        const QStringList shown = m_session.ui().messages().texts();
        m_session.ui().messages().clear();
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

// One replacement each way: the window's from origin to destination, the plain one back.
struct Round {
    Lap window;
    Lap plain;
};

Round replaceBothWays(BenchContext &c, BatchWindow &window, const BatchSheetsData &data)
{
    const korva::db::Dialect dialect = c.database.dialect();
    const QString usingOrigin = PlainSheetSql::sheetsUsingMaterial(dialect, data.origin());
    const QString usingDestination = PlainSheetSql::sheetsUsingMaterial(dialect, data.destination());
    const qint64 sheets = data.sheets().size();
    std::vector<PlainRow> back;
    for (double item : data.replacedItems())
        back.push_back({PlainValue::from(data.origin()), PlainValue::from(item)});

    expectRows(QStringLiteral("the window's list before Confirmar"), window.search(), sheets);
    window.markAll();
    Round round;
    const Stopwatch windowClock;
    window.confirm();
    round.window = windowClock.lap();
    expectRows(QStringLiteral("the window's list after Confirmar"), window.listed(), 0);
    expectRows(QStringLiteral("sheets using the destination after Confirmar"), c.baseline.readAll(usingDestination).rows, sheets);

    const Stopwatch plainClock;
    c.baseline.begin();
    c.baseline.updateEach(PlainSheetSql::setItemMaterial(dialect), back);
    c.baseline.commit();
    round.plain = plainClock.lap();
    expectRows(QStringLiteral("sheets using the origin after the plain UPDATE"), c.baseline.readAll(usingOrigin).rows, sheets);
    return round;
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
    c.report.bound(c.baseline.apiName() + QStringLiteral(", an UPDATE by key per item"), bound);
    const double ratio = c.report.timing(QStringLiteral("Confirmar to the list searched again"), replaced, bound);
    c.report.note(QStringLiteral("per sheet: %1 plain, %2 through the window")
                      .arg(BenchReport::duration(bound.median(c.report.clock()) / double(data.sheets().size())),
                           BenchReport::duration(replaced.median(c.report.clock()) / double(data.sheets().size()))));
    return ratio;
}

} // namespace

void BatchReplaceScenario::run(BenchContext &c)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw BenchError(QStringLiteral("the batch replacement scenario needs a QApplication (its window)"));
    const int sheets = c.options.quick ? 500 : 10000;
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
