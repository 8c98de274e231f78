/*
 * Checks the window that copies a sheet, from its opening on the list's current row to the rows it
 * leaves in the database. Every test but the last passes copyFrom a function that plays the user
 * inside the modal window, then compares the returned flag with the recorded messages, the list's
 * rows and the tables. The steps and answers must be scripted before the window or question they
 * serve opens, since the opening call returns when that window has closed. The last test uses
 * RealWindows in place of the scripted modal service. cleanup asserts that no scripted step or
 * answer was left unused.
 */
#include "BatchSheetsFixture.h"
#include "C_PesquisaGlobal5.h"
#include "CursorText.h"
#include "Database.h"
#include "FaultPlan.h"
#include "RealWindows.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SearchFixture.h"
#include "SheetTablesSnapshot.h"
#include "ShowActive.h"
#include "U_FichaTecnicaCopiar.h"
#include "SkipOrFail.h"
#include "TypeOver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace korva;
using korva::sheets::TF_FichaTecnicaCopiar;
using korva::test::BatchSheetsFixture;
using korva::test::SheetTablesSnapshot;
using korva::ui::MessageAnswer;

namespace {

using Inside = std::function<void(TF_FichaTecnicaCopiar &)>;

// These texts are compared whole with the recorded messages, so the blank before each exclamation
// mark counts: a change of wording in the window needs the same change here.
const QString Invalida = QStringLiteral("Ficha técnica inválida !");
const QString SemDescricao = QStringLiteral("Informe a descrição da nova ficha técnica !");
const QString CopiaEfetuada = QStringLiteral("Cópia efetuada com sucesso !");

// An empty description leaves both blanks in place, so the text ends in "técnica  ?" with two
// blanks; the unknown-code rows expect exactly that.
QString question(const QString &description)
{
    return QStringLiteral("Deseja copiar a ficha técnica ") + description + QStringLiteral(" ?");
}

// The old content is deleted with a key of its own because the new text may be empty: typing
// nothing over a selection would leave the old content in the field.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    korva::test::SearchFixture::type(edit, text);
}

} // namespace

// The copy window opened as the sheet list opens it, over the list's own query.
class CopyWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnTheListsCurrentSheet();
    void copyMakesANewSheetWithNewKeys();
    void descriptionKeepsItsBlanks();
    void blankDescriptionIsRefused_data();
    void blankDescriptionIsRefused();
    void unknownCodeAsksThenRefuses_data();
    void unknownCodeAsksThenRefuses();
    void routineErrorLeavesTheWindowOpen_data();
    void routineErrorLeavesTheWindowOpen();
    void searchChoosesTheOrigin_data();
    void searchChoosesTheOrigin();
    void copiesTheSelectedSheetWhoseCodeAnotherHas();

private:
    // The list's "&Copiar" on that sheet, with the user's part inside the window;
    // windows opened from it take the steps scripted by thenScript.
    bool copyFrom(double currentSheet, const Inside &inside, const std::function<void()> &thenScript = {});
    bool listHasMarks() const;
    // Types the description and presses OK, answering the question.
    void confirm(TF_FichaTecnicaCopiar &window, const QString &description, MessageAnswer answer = MessageAnswer::Yes);
    // The sheets the copy made: every sheet but the fixture's eight.
    QList<double> newSheets();
    // The rows of a sheet without their keys, for comparing a copy with its origin.
    QString contentOf(double sheet);

    // Declared before the windows, so that if the test object is destroyed with them still alive,
    // they go first and the fixture's database outlives them.
    std::unique_ptr<BatchSheetsFixture> m_fx;
    std::unique_ptr<QWidget> m_listWindow;
    // Watches the window shown by copyFrom without owning it. It turns null when the window is
    // destroyed, which is how cleanup sees that the call did not leave the window alive.
    QPointer<TF_FichaTecnicaCopiar> m_window;
};

void CopyWindowTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
}

// QtTest runs this before every test function and again before every data row, so changes made to
// the sheets or the marks by one row do not reach the next.
void CopyWindowTest::init()
{
    m_fx = std::make_unique<BatchSheetsFixture>();
    // A plain widget takes the place of the list window as the parent handed to
    // copiarFichaTecnica; opensOnTheListsCurrentSheet checks that the copy window really has it as
    // its parent.
    m_listWindow = std::make_unique<QWidget>();
    m_listWindow->setObjectName(QStringLiteral("F_FichaTecnica"));
}

void CopyWindowTest::cleanup()
{
    // Everything goes first, so that a failed check leaves no fixture to the next test.
    const bool released = m_window.isNull();
    // The counters belong to the fixture's services and must be read before m_fx is reset. They
    // are compared at the very end, since a failed QCOMPARE returns at once and would skip the
    // resets.
    const int steps = m_fx->ui().modal().pendingSteps();
    const int answers = m_fx->ui().messages().pendingAnswers();
    // The parent goes before the fixture: a copy window still alive is its child and is destroyed
    // with it, while the database it works on still exists.
    m_listWindow.reset();
    m_fx.reset();
    QVERIFY2(released, "the copy window outlived the call");
    QCOMPARE(steps, 0);
    QCOMPARE(answers, 0);
}

// Puts the list on the sheet, scripts the user's part and makes the call the list makes. The
// returned flag is the window's own result: true after a copy, false when it was left without one.
// A failed check inside the function returns from that function alone, so the test goes on after
// the call although the failure is recorded.
bool CopyWindowTest::copyFrom(double currentSheet, const Inside &inside, const std::function<void()> &thenScript)
{
    // The call receives the list and no key, so the list's current row is what selects the origin.
    // A key missing from the list is a mistake in the test and throws instead of copying some
    // other row.
    if (!m_fx->list().locate(QStringLiteral("ID_FICHA_TECNICA"), currentSheet))
        throw std::logic_error("no such sheet in the list");
    // The Rejected given here does not force the result to false: copyMakesANewSheetWithNewKeys
    // runs through the same script and expects true.
    m_fx->ui().modal().respond(QDialog::Rejected, [this, inside](QDialog &shown) {
        // The cast is unchecked, so the first window to open during the call has to be the copy
        // window.
        auto &window = static_cast<TF_FichaTecnicaCopiar &>(shown);
        m_window = &window;
        korva::test::showActive(window);
        inside(window);
    });
    // Steps of windows opened from the copy window are queued after its own, because the copy
    // window opens first and must take the first step.
    if (thenScript)
        thenScript();
    return sheets::copiarFichaTecnica(m_listWindow.get(), m_fx->list());
}

bool CopyWindowTest::listHasMarks() const
{
    // A marked row ends in a column holding 1, followed by the row separator or the end of the
    // text. "3|Parafusaria|1;" matches, whereas a last column of 10 does not, because a 0 follows
    // the 1.
    static const QRegularExpression marked(QStringLiteral("\\|1(;|$)"));
    return marked.match(m_fx->listRows()).hasMatch();
}

// The answer is scripted before the click because the question opens and closes while the click is
// being handled. One press uses up one answer, so a second press needs another scriptAnswer.
void CopyWindowTest::confirm(TF_FichaTecnicaCopiar &window, const QString &description, MessageAnswer answer)
{
    typeInto(window.EdDescricaoNovaFicha, description);
    m_fx->ui().messages().scriptAnswer(answer);
    QTest::mouseClick(window.SpeedButton2, Qt::LeftButton);
}

// The fixture's keys run from 1 to 8, so a key above 8 belongs to a sheet made during the test.
// The statement has no order, and the callers check the size before they use the first element.
QList<double> CopyWindowTest::newSheets()
{
    QList<double> ids;
    auto cursor = m_fx->db().openQuery(
        QStringLiteral("select id_ficha_tecnica from korva_pcp.ficha_tecnica where id_ficha_tecnica > 8"));
    while (cursor->next())
        ids << cursor->value(0).toDouble();
    return ids;
}

// Items with their parent group's title (a parent outside the sheet shows as NULL),
// substitutes and colour materials by their item's material, units, processes and
// colours: everything but the keys.
QString CopyWindowTest::contentOf(double sheet)
{
    const QString id = QString::number(sheet);
    // Replaces each ":f" with the key in a copy of the statement, and sorts the rows because a
    // copy's new keys may bring them back in another order than the origin's.
    const auto rows = [&](const QString &sql, const QString &columns) {
        return korva::test::sortedRows(m_fx->rows(QString(sql).replace(QStringLiteral(":f"), id), columns));
    };
    QStringList parts;
    // The join also demands that the parent lie in the same sheet. If copied items still pointed
    // to the origin's groups, "pai" would come out empty for them and the comparison with the
    // origin would fail.
    parts << rows(QStringLiteral("select i.tipo, p.descricao pai, i.codigo_material, i.id_ficha_tecnica_componente, "
                                 "i.descricao, i.codigo_unidade_medida, i.quantidade, i.tipo_consumo_previsto, "
                                 "i.consumo_real, i.tipo_consumo_real, i.id_processo, i.id_cor, i.especie, "
                                 "i.tipo_embalagem, i.forma_consumo, i.alteracao_producao, i.gera_item_sub_op, i.sequencia "
                                 "from korva_pcp.ficha_tecnica_item p, korva_pcp.ficha_tecnica_item i "
                                 "where p.id_ficha_tecnica_item (+) = i.id_ficha_tecnica_item_pai "
                                 "and p.id_ficha_tecnica (+) = i.id_ficha_tecnica and i.id_ficha_tecnica = :f"),
                  QStringLiteral("tipo|pai|codigo_material|id_ficha_tecnica_componente|descricao|codigo_unidade_medida|"
                                 "quantidade|tipo_consumo_previsto|consumo_real|tipo_consumo_real|id_processo|id_cor|"
                                 "especie|tipo_embalagem|forma_consumo|alteracao_producao|gera_item_sub_op|sequencia"));
    parts << rows(QStringLiteral("select i.codigo_material item, s.codigo_material from korva_pcp.ficha_tecnica_item i, "
                                 "korva_pcp.ficha_tecnica_item_sub s where s.id_ficha_tecnica_item = i.id_ficha_tecnica_item "
                                 "and i.id_ficha_tecnica = :f"),
                  QStringLiteral("item|codigo_material"));
    parts << rows(QStringLiteral("select i.codigo_material item, c.id_cor, c.codigo_material from "
                                 "korva_pcp.ficha_tecnica_item i, korva_pcp.ficha_tecnica_item_cor c "
                                 "where c.id_ficha_tecnica_item = i.id_ficha_tecnica_item and i.id_ficha_tecnica = :f"),
                  QStringLiteral("item|id_cor|codigo_material"));
    parts << rows(QStringLiteral("select codigo_unidade_medida, fator from korva_pcp.ficha_tecnica_unidade "
                                 "where id_ficha_tecnica = :f"),
                  QStringLiteral("codigo_unidade_medida|fator"));
    parts << rows(QStringLiteral("select id_processo, agrupar_ordem_producao, agrupar_componente, agrupar_cor, "
                                 "exibir_materia_prima, ordem from korva_pcp.ficha_tecnica_processo where id_ficha_tecnica = :f"),
                  QStringLiteral("id_processo|agrupar_ordem_producao|agrupar_componente|agrupar_cor|"
                                 "exibir_materia_prima|ordem"));
    parts << rows(QStringLiteral("select id_cor from korva_pcp.ficha_tecnica_cor where id_ficha_tecnica = :f"),
                  QStringLiteral("id_cor"));
    // The code and the description are left out because a copy has its own;
    // copyMakesANewSheetWithNewKeys checks these two separately.
    parts << rows(QStringLiteral("select tipo, codigo_unidade_medida, fator, caminho_documento, id_cor "
                                 "from korva_pcp.ficha_tecnica where id_ficha_tecnica = :f"),
                  QStringLiteral("tipo|codigo_unidade_medida|fator|caminho_documento|id_cor"));
    return parts.join(u'\n');
}

void CopyWindowTest::opensOnTheListsCurrentSheet()
{
    // A sheet other than the current one is marked, so the test tells an origin taken from the
    // cursor, here 5 with code 1005, from one taken from the marks.
    m_fx->markInList(2);
    // Read after the marking, so the later comparison also proves that cancelling keeps the marks.
    // A successful copy rereads the list and loses them.
    const QString listBefore = m_fx->listRows();
    const SheetTablesSnapshot before = SheetTablesSnapshot::take(m_fx->db());

    const bool copied = copyFrom(5, [this](TF_FichaTecnicaCopiar &window) {
        QCOMPARE(window.windowTitle(), QStringLiteral("Copiar Ficha Técnica..."));
        QCOMPARE(window.parentWidget(), m_listWindow.get());
        QCOMPARE(window.EdFichaOrigem->text(), QStringLiteral("1005"));
        QCOMPARE(window.lbDescricaoFicha->text(), QStringLiteral("Mesa"));
        QCOMPARE(QApplication::focusWidget(), window.EdDescricaoNovaFicha);
        QTest::keyClick(window.EdDescricaoNovaFicha, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.EdFichaOrigem);
        QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
    });

    QVERIFY(!copied);
    QCOMPARE(m_fx->messages(), QStringList());
    QCOMPARE(m_fx->listRows(), listBefore);
    QVERIFY(SheetTablesSnapshot::take(m_fx->db()) == before);
}

void CopyWindowTest::copyMakesANewSheetWithNewKeys()
{
    m_fx->markInList(1);
    m_fx->markInList(5);
    QVERIFY(listHasMarks());
    const SheetTablesSnapshot before = SheetTablesSnapshot::take(m_fx->db());
    // The origin is described before the copy is made, so a routine that damaged the origin could
    // not also change the expected value.
    const QString origin = contentOf(1);

    const bool copied = copyFrom(1, [this](TF_FichaTecnicaCopiar &window) {
        confirm(window, QStringLiteral("Cadeira reforçada"));
    });

    QVERIFY(copied);
    QCOMPARE(m_fx->messages(), (QStringList{question(QStringLiteral("Cadeira")), CopiaEfetuada}));
    QCOMPARE(m_fx->ui().messages().shown().last().kind, korva::ui::MessageKind::Information);
    const QList<double> made = newSheets();
    // A failed comparison leaves the test here, so first() is not reached on an empty list.
    QCOMPARE(made.size(), 1);
    const double copy = made.first();
    // The code of a new sheet equals its key: a copy stored under key 9 is expected as "9|Cadeira
    // reforçada".
    QCOMPARE(m_fx->rows(QStringLiteral("select codigo_ficha_tecnica, descricao from korva_pcp.ficha_tecnica "
                                       "where id_ficha_tecnica = %1").arg(copy),
                        QStringLiteral("codigo_ficha_tecnica|descricao")),
             QString::number(copy) + QStringLiteral("|Cadeira reforçada"));
    QCOMPARE(contentOf(copy), origin);
    // Leaving the copy's rows out, every table is as it was: the origin kept its rows
    // and keys, and every row of the copy has a key of its own.
    QCOMPARE(SheetTablesSnapshot::take(m_fx->db(), copy).text(), before.text());
    // The list read its rows again: the copy is there, the marks are gone.
    QVERIFY(m_fx->listRows().contains(QString::number(copy) + QStringLiteral("|Cadeira reforçada|0")));
    QVERIFY(!listHasMarks());
    // Eight sheets of the fixture and the one copy.
    QCOMPARE(m_fx->list().recordCount(), 9);
}

void CopyWindowTest::descriptionKeepsItsBlanks()
{
    // Two blanks on either side must reach the table as typed. Blanks alone are refused, as the
    // next test shows, but a description is not trimmed for that.
    const QString description = QStringLiteral("  Banco alto  ");
    QVERIFY(copyFrom(8, [&](TF_FichaTecnicaCopiar &window) { confirm(window, description); }));
    const QList<double> made = newSheets();
    QCOMPARE(made.size(), 1);
    QCOMPARE(m_fx->rows(QStringLiteral("select descricao from korva_pcp.ficha_tecnica where id_ficha_tecnica = %1")
                            .arg(made.first()),
                        QStringLiteral("descricao")),
             description);
}

void CopyWindowTest::blankDescriptionIsRefused_data()
{
    QTest::addColumn<QString>("description");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("    ");
}

// The question comes before the check of the description, so even a blank one gives two messages:
// the question naming Parafusaria, then the refusal. The refusal alone counts as an error.
void CopyWindowTest::blankDescriptionIsRefused()
{
    QFETCH(QString, description);
    m_fx->markInList(3);
    const QString listBefore = m_fx->listRows();
    const SheetTablesSnapshot before = SheetTablesSnapshot::take(m_fx->db());

    const bool copied = copyFrom(3, [&](TF_FichaTecnicaCopiar &window) {
        confirm(window, description);
        QVERIFY(window.isVisible());
        QCOMPARE(QApplication::focusWidget(), window.EdDescricaoNovaFicha);
        // The refused text stays as typed, so the four blanks are still there and not replaced by
        // an empty field.
        QCOMPARE(window.EdDescricaoNovaFicha->text(), description);
        QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
    });

    QVERIFY(!copied);
    QCOMPARE(m_fx->messages(), (QStringList{question(QStringLiteral("Parafusaria")), SemDescricao}));
    QCOMPARE(m_fx->errors(), QStringList{SemDescricao});
    QCOMPARE(m_fx->listRows(), listBefore);
    QVERIFY(SheetTablesSnapshot::take(m_fx->db()) == before);
}

// In all four rows the question comes first and names nothing, since no sheet was found for the
// code. The refusal follows on a Yes, so answering No leaves a single message.
void CopyWindowTest::unknownCodeAsksThenRefuses_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("yes: the code is refused") << "9999" << MessageAnswer::Yes << QStringList{question(QString()), Invalida};
    QTest::newRow("no: nothing more") << "9999" << MessageAnswer::No << QStringList{question(QString())};
    QTest::newRow("a code that is no number") << "10a1" << MessageAnswer::Yes << QStringList{question(QString()), Invalida};
    QTest::newRow("no code") << "" << MessageAnswer::Yes << QStringList{question(QString()), Invalida};
}

void CopyWindowTest::unknownCodeAsksThenRefuses()
{
    QFETCH(QString, code);
    QFETCH(MessageAnswer, answer);
    QFETCH(QStringList, shown);
    const SheetTablesSnapshot before = SheetTablesSnapshot::take(m_fx->db());

    const bool copied = copyFrom(1, [&](TF_FichaTecnicaCopiar &window) {
        // The code is typed before the description, so confirm takes the focus out of the origin
        // field and the window has dealt with the code before OK is pressed.
        typeInto(window.EdFichaOrigem, code);
        confirm(window, QStringLiteral("Cópia"), answer);
        QVERIFY(window.isVisible());
        QCOMPARE(window.lbDescricaoFicha->text(), QString());
        // After a No nothing is refused, so no particular field is expected to have the focus.
        if (answer == MessageAnswer::Yes)
            QCOMPARE(QApplication::focusWidget(), window.EdFichaOrigem);
        QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
    });

    QVERIFY(!copied);
    QCOMPARE(m_fx->messages(), shown);
    QVERIFY(SheetTablesSnapshot::take(m_fx->db()) == before);
}

void CopyWindowTest::routineErrorLeavesTheWindowOpen_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("then cancel") << false;
    QTest::newRow("then confirm again") << true;
}

// The routine fails on its way (SQLite: while it copies the processes; PostgreSQL:
// the call itself): nothing of it stays, the window keeps its input, the list is
// not read again.
void CopyWindowTest::routineErrorLeavesTheWindowOpen()
{
    QFETCH(bool, retry);
    m_fx->markInList(1);
    const QString listBefore = m_fx->listRows();
    const SheetTablesSnapshot before = SheetTablesSnapshot::take(m_fx->db());
    // The expected text depends on the engine the tests run on, so it is asked for by dialect and
    // not written out here.
    const QString failure = db::FaultPlan::failureText(m_fx->db().engine().dialect());
    auto plan = std::make_shared<db::FaultPlan>();
    plan->failMatching(QStringLiteral("ficha_tecnica_processo|pkg_ficha_tecnica"));

    const bool copied = copyFrom(1, [&](TF_FichaTecnicaCopiar &window) {
        // The plan is in force just for this press. The snapshot and the list read below run
        // statements of their own, which must not meet it.
        m_fx->db().setFaultPlan(plan);
        confirm(window, QStringLiteral("Cadeira dobrável"));
        m_fx->db().setFaultPlan(nullptr);
        // Exactly one failure shows both that the pattern met a statement of the routine and that
        // the routine did not go on to another matching one.
        QCOMPARE(plan->failuresInjected(), 1);
        QVERIFY(window.isVisible());
        QCOMPARE(window.EdFichaOrigem->text(), QStringLiteral("1001"));
        QCOMPARE(window.EdDescricaoNovaFicha->text(), QStringLiteral("Cadeira dobrável"));
        QVERIFY(SheetTablesSnapshot::take(m_fx->db()) == before);
        QCOMPARE(m_fx->listRows(), listBefore);
        if (!retry) {
            QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
            return;
        }
        // Nothing is typed again: the second press has to succeed with the input the window kept,
        // and it asks its question anew.
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::mouseClick(window.SpeedButton2, Qt::LeftButton);
    });

    QCOMPARE(copied, retry);
    // Cancelling leaves two messages, the question and the failure. Confirming again adds the same
    // question and the success, four in all.
    QStringList shown{question(QStringLiteral("Cadeira")), failure};
    if (retry)
        shown << question(QStringLiteral("Cadeira")) << CopiaEfetuada;
    QCOMPARE(m_fx->messages(), shown);
    QCOMPARE(newSheets().size(), retry ? 1 : 0);
    if (!retry) {
        QCOMPARE(m_fx->listRows(), listBefore);
        QVERIFY(SheetTablesSnapshot::take(m_fx->db()) == before);
    }
}

void CopyWindowTest::searchChoosesTheOrigin_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("side button") << false;
    QTest::newRow("F3 in the origin field") << true;
}

// The search lists every sheet, searching the description with "Contendo"; the
// chosen code and its description show at once.
void CopyWindowTest::searchChoosesTheOrigin()
{
    QFETCH(bool, byKey);
    QString statement;
    QString operatorShown;
    // Runs as copyFrom's thenScript, so this step comes second and serves the search opened from
    // the copy window. The statement and the operator are read while the dialog is still open.
    const auto search = [&] {
        m_fx->ui().modal().respond(QDialog::Rejected, [&](QDialog &shown) {
            auto &dialog = static_cast<BatchSheetsFixture::Search &>(shown);
            statement = dialog.Query.sql().join(u'\n');
            operatorShown = dialog.ComboBox2->currentText();
            QVERIFY(dialog.Query.locate(QStringLiteral("Código"), 1004.0));
            QTest::mouseClick(dialog.B_OK, Qt::LeftButton);
        });
    };

    const bool copied = copyFrom(
        1,
        [&](TF_FichaTecnicaCopiar &window) {
            if (byKey)
                QTest::keyClick(window.EdFichaOrigem, Qt::Key_F3);
            else
                QTest::mouseClick(window.b_ficha, Qt::LeftButton);
            // The search is modal, so the key or click above returns after it has closed and the
            // fields can be checked at once.
            QCOMPARE(window.EdFichaOrigem->text(), QStringLiteral("1004"));
            QCOMPARE(window.lbDescricaoFicha->text(), QStringLiteral("Espuma"));
            QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
        },
        search);

    // Choosing an origin copies nothing by itself: the window was then cancelled.
    QVERIFY(!copied);
    QVERIFY(statement.contains(QStringLiteral(
        "SELECT /*PRG#7218*/ codigo_ficha_tecnica \"Código\", descricao \"Descrição\" FROM korva_pcp.ficha_tecnica")));
    QCOMPARE(operatorShown, QStringLiteral("Contendo"));
    QCOMPARE(m_fx->ui().modal().shown(), (QStringList{QStringLiteral("F_FichaTecnicaCopiar"), QStringLiteral("F_PesquisaGlobal5")}));
}

// An older sheet, Parafusaria (3), has the code of Parafusaria inox (7), the sheet the
// user selected: the copy is of the selected one, and the question names it.
void CopyWindowTest::copiesTheSelectedSheetWhoseCodeAnotherHas()
{
    // Sheets 3 and 7 now share code 1003, so looking up the origin by code alone could find
    // either.
    m_fx->db().execSql(QStringLiteral("update korva_pcp.ficha_tecnica set codigo_ficha_tecnica = 1003 "
                                      "where id_ficha_tecnica = 7"));
    // Reopened so that the list's row for sheet 7 carries the new code; the cursor is placed on it
    // afterwards, because the current row is what gets copied.
    m_fx->list().close();
    m_fx->list().open();
    QVERIFY(m_fx->list().locate(QStringLiteral("ID_FICHA_TECNICA"), 7.0));
    const QString selected = contentOf(7);
    // If both sheets had the same content, the final comparison could not tell which of them was
    // copied.
    QVERIFY(selected != contentOf(3));

    korva::test::RealWindows windows;
    QString shownOrigin;
    windows.expect(QStringLiteral("F_FichaTecnicaCopiar"), [&](QDialog &dialog) {
        auto &window = static_cast<TF_FichaTecnicaCopiar &>(dialog);
        // Kept for a check after the call, before the Tab keys below make the window look the code
        // up again.
        shownOrigin = window.EdFichaOrigem->text() + u'|' + window.lbDescricaoFicha->text();
        korva::test::typeOver(*window.EdDescricaoNovaFicha, QStringLiteral("Parafusaria inox longa"));
        // The user passes through the origin field, which looks its sheet up again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The first Tab went from the description to the origin field, so this one is sent to the
        // origin field and leaves it. Both go to whichever widget has the focus at that moment.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Both messages appear during the click on OK, first the question and then the success, so
        // both are announced before it.
        windows.expectMessage(QStringLiteral("&Sim"));
        windows.expectMessage(QStringLiteral("OK"));
        QTest::mouseClick(window.SpeedButton2, Qt::LeftButton);
    });
    const bool copied = sheets::copiarFichaTecnica(m_listWindow.get(), m_fx->list());

    // The faults and the windows still awaited are checked first, so a window that did not appear
    // is reported as such and not through its consequences.
    QCOMPARE(windows.faults(), QString());
    QCOMPARE(windows.pending(), 0);
    QVERIFY(copied);
    QCOMPARE(shownOrigin, QStringLiteral("1003|Parafusaria inox"));
    QCOMPARE(windows.messages(), (QStringList{question(QStringLiteral("Parafusaria inox")), CopiaEfetuada}));
    const QList<double> made = newSheets();
    QCOMPARE(made.size(), 1);
    QCOMPARE(contentOf(made.first()), selected);
}

QTEST_MAIN(CopyWindowTest)
#include "tst_fichatecnicacopiar.moc"
