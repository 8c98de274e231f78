/*
 * Runs the search dialog against the material table and checks the listed rows, the bound pattern,
 * the rebuilt statement and the returned values. Each test starts with a new dialog from init(),
 * gives it a statement through prepare(), hands runModal() an action and then calls Open(). The
 * action works on the open dialog, copies what it sees into local variables and ends by pressing
 * B_OK or B_Cancela; most comparisons follow after Open() has returned. Expected rows are written
 * as material codes joined by semicolons, in displayed order.
 */
#include "C_PesquisaGlobal.h"
#include "CaseTable.h"
#include "DbGrid.h"
#include "ScriptedMessageService.h"
#include "Probe.h"
#include "SearchTestCase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace korva;
using korva::test::caseTable;
using korva::test::SearchFixture;

namespace {

const QString &Codigo = SearchFixture::Codigo;

// The caller's statement: its own filter through WordSearch, a parameter of its own
// (materials up to :ultimo) and its own order.
const QString Statement = QStringLiteral(
    "SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material "
    "WHERE Upper(nome) LIKE :WordSearch AND codigo_material <= :ultimo ORDER BY codigo_material");

// Reads the grid and not the query, so the order is the one the user sees.
QString codes(TF_PesquisaGlobal &d)
{
    return SearchFixture::column(*d.DBGrid1, Codigo);
}

// The pattern as bound to the query, after the dialog has trimmed it and added its wildcards.
QString bound(TF_PesquisaGlobal &d)
{
    return d.Query.paramByName(QStringLiteral("WordSearch")).value.toString();
}

} // namespace

// The oldest search dialog: the caller's own statement, the search modes, the toggled
// title sort and the values of the confirmed row.
class PesquisaGlobalTest : public korva::test::SearchTestCase {
    Q_OBJECT

private slots:
    // Only the address is kept here, and it is renewed before every test and data row.
    void init() { m_dialog = &start<TF_PesquisaGlobal>(); }

    void controls();
    void showingWithWordSearch();
    void showingWithoutWordSearch();
    void searchModes_data();
    void searchModes();
    void titleClickToggles();
    void statementThatDoesNotOpenRestoresThePrevious();
    void confirmedRowKeepsItsValues();

private:
    void prepare(const QString &statement, bool wordSearch);
    // Must be called before Open(). Variables captured by reference have to live until Open()
    // returns, as the action fills them.
    void runModal(std::function<void(TF_PesquisaGlobal &)> action) { runModalOf<TF_PesquisaGlobal>(std::move(action)); }

    TF_PesquisaGlobal *m_dialog = nullptr;
};

namespace {

struct ModeCase {
    QString mode; // the radio's name
    QString typed;
    QString pattern; // bound to WordSearch
    QString rows;
};

} // namespace

// Has to stand at global scope, after the complete type and before the type is used as a test
// column.
Q_DECLARE_METATYPE(ModeCase)

void PesquisaGlobalTest::prepare(const QString &statement, bool wordSearch)
{
    // The statement goes in before its parameter is looked up. A statement without :ultimo skips
    // that step; the others are limited to materials up to 6.
    m_dialog->Query.sql() = QStringList{statement};
    if (statement.contains(QLatin1String(":ultimo")))
        m_dialog->Query.paramByName(QStringLiteral("ultimo")).value = 6;
    // Counted from 1: the first column, the code, is what Open() returns.
    m_dialog->ResultField = 1;
    m_dialog->WordSearch = wordSearch;
}

void PesquisaGlobalTest::controls()
{
    TF_PesquisaGlobal &d = *m_dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("Pesquisa "));
    QCOMPARE(d.B_Pesquisa->text(), QStringLiteral("&Pesquisar"));
    QCOMPARE(d.Label1->text(), QStringLiteral("Modo de Pesquisa:"));
    QCOMPARE(d.RadioConteudo->text(), QStringLiteral("Conteúdo"));
    QCOMPARE(d.RadioIniciado->text(), QStringLiteral("Iniciado por"));
    QCOMPARE(d.RadioFinalizado->text(), QStringLiteral("Finalizado por"));
    QVERIFY(d.RadioConteudo->isChecked());
    QVERIFY(!d.findChild<QComboBox *>()); // no column list, no operator list
    QCOMPARE(F_PesquisaGlobal, nullptr);  // the module's load sequence creates it
}

void PesquisaGlobalTest::showingWithWordSearch()
{
    prepare(Statement, true);
    // Left over from before the dialog is shown; opening must empty the field.
    m_dialog->Word_Search->setText(QStringLiteral("anterior"));
    QString offered, pattern, listed, focused;
    bool panel = false;
    runModal([&](TF_PesquisaGlobal &d) {
        offered = d.Word_Search->text();
        pattern = bound(d);
        listed = codes(d);
        panel = d.Panel1->isVisible();
        focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        d.B_Cancela->click();
    });
    // Cancelling returns a null value.
    QVERIFY(m_dialog->Open().isNull());
    QCOMPARE(offered, QString());
    // An empty word gives only the two wildcards, which match every name that is not null.
    QCOMPARE(pattern, QStringLiteral("%%"));
    QCOMPARE(listed, QStringLiteral("1;2;3;4;5;6")); // up to 6, names not null
    QVERIFY(panel);
    QCOMPARE(focused, QStringLiteral("Word_Search"));
    // The query is closed again once the dialog is gone.
    QVERIFY(!m_dialog->Query.isActive());
}

void PesquisaGlobalTest::showingWithoutWordSearch()
{
    prepare(QStringLiteral("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material ORDER BY 1"), false);
    QString listed;
    // Starts as true so that the later check for false proves the action ran and found the panel
    // hidden.
    bool panel = true;
    runModal([&](TF_PesquisaGlobal &d) {
        listed = codes(d);
        panel = d.Panel1->isVisible();
        d.B_OK->click();
    });
    // The rows are listed at once, and confirming without a choice takes the first one.
    QCOMPARE(m_dialog->Open().toString(), QStringLiteral("1"));
    QCOMPARE(listed, QStringLiteral("1;2;3;4;5;6;7;8"));
    QVERIFY(!panel);
}

void PesquisaGlobalTest::searchModes_data()
{
    // Each row names the radio button, the typed word, the pattern expected from it and the codes
    // found. The radio decides the wildcards: both sides, behind or in front.
    caseTable<ModeCase>({
        {"conteúdo", {"RadioConteudo", "algod", "%ALGOD%", "2;3"}},
        {"iniciado por: one row stays listed", {"RadioIniciado", "fi", "FI%", "5"}},
        {"finalizado por, trimmed", {"RadioFinalizado", " cru ", "%CRU", "3"}},
        {"accented letters stay as typed", {"RadioConteudo", "ão", "%ãO%", ""}},
        {"_ is a wildcard", {"RadioIniciado", "b_t", "B_T%", "1"}},
    });
}

void PesquisaGlobalTest::searchModes()
{
    QFETCH(ModeCase, c);
    prepare(Statement, true);
    QString seenPattern, listed;
    bool visible = false;
    runModal([&](TF_PesquisaGlobal &d) {
        QTest::mouseClick(d.findChild<QRadioButton *>(c.mode), Qt::LeftButton);
        SearchFixture::type(d.Word_Search, c.typed);
        QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
        // Even a single hit must leave the dialog open for the user to confirm.
        visible = d.isVisible();
        seenPattern = bound(d);
        listed = codes(d);
        d.B_Cancela->click();
    });
    m_dialog->Open();
    QVERIFY(visible);
    QCOMPARE(seenPattern, c.pattern);
    QCOMPARE(listed, c.rows);
}

void PesquisaGlobalTest::titleClickToggles()
{
    prepare(Statement, true);
    QStringList steps, texts;
    runModal([&](TF_PesquisaGlobal &d) {
        SearchFixture::type(d.Word_Search, QStringLiteral("a"));
        d.B_Pesquisa->click();
        steps << codes(d);
        // Three clicks on the name column and one on the code column: ascending, descending,
        // ascending again, and ascending for the newly chosen column.
        for (int column : {1, 1, 1, 0}) {
            SearchFixture::clickTitle(*d.DBGrid1, column);
            steps << codes(d);
            texts << d.Query.sqlText();
        }
        // Both parameters must keep their values although each click rewrites the statement.
        QCOMPARE(bound(d), QStringLiteral("%A%"));
        QCOMPARE(d.Query.paramByName(QStringLiteral("ultimo")).value.toInt(), 6);
        d.B_Cancela->click();
    });
    m_dialog->Open();
    // Material 1, "Botão", is missing throughout because its ã does not match the A of the
    // pattern.
    QCOMPARE(steps, (QStringList{"2;3;4;5;6", "3;6;4;5;2", "2;5;4;6;3", "3;6;4;5;2", "2;3;4;5;6"}));
    const QString head = QStringLiteral("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material "
                                        "where Upper(nome) LIKE :WordSearch AND codigo_material <= :ultimo");
    // The caller's own order is replaced, not extended, while its complete condition is kept.
    QCOMPARE(texts, (QStringList{head + " order by \"Descrição\" ASC /* ORDER ASC */",
                                 head + " order by \"Descrição\" DESC /* ORDER DESC */",
                                 head + " order by \"Descrição\" ASC /* ORDER ASC */",
                                 head + " order by \"Código\" ASC /* ORDER ASC */"}));
    QVERIFY(fixture().ui().messages().shown().isEmpty());
}

void PesquisaGlobalTest::statementThatDoesNotOpenRestoresThePrevious()
{
    // Cut at its first "order by", this statement loses its closing parenthesis.
    const QString inner = QStringLiteral(
        "SELECT * FROM (SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material "
        "WHERE Upper(nome) LIKE :WordSearch ORDER BY nome) v");
    prepare(inner, true);
    QString before, after;
    QStringList text;
    bool visible = false;
    runModal([&](TF_PesquisaGlobal &d) {
        SearchFixture::type(d.Word_Search, QStringLiteral("a"));
        d.B_Pesquisa->click();
        before = codes(d);
        // Sorting rebuilds the statement and fails. The dialog must then put back the earlier
        // text, its bound word and its rows.
        SearchFixture::clickTitle(*d.DBGrid1, 0);
        after = codes(d);
        text = d.Query.sql();
        visible = d.isVisible();
        QCOMPARE(bound(d), QStringLiteral("%A%"));
        d.B_Cancela->click();
    });
    m_dialog->Open();
    // The order by name written in the statement itself, still listed after the failed click.
    QCOMPARE(before, QStringLiteral("3;6;4;5;2"));
    QCOMPARE(after, before);
    QCOMPARE(text, QStringList{inner});
    QVERIFY(visible);
    const auto &shown = fixture().ui().messages().shown();
    // One message and no more: reopening the previous statement must not report anything.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Erro no filtro!"));
    QCOMPARE(shown[0].kind, ui::MessageKind::Error);
    QCOMPARE(shown[0].buttons, ui::MessageButtons::Ok);
    QVERIFY(fixture().errors().isEmpty()); // the action ends silently
}

void PesquisaGlobalTest::confirmedRowKeepsItsValues()
{
    prepare(Statement, true);
    runModal([](TF_PesquisaGlobal &d) {
        SearchFixture::type(d.Word_Search, QStringLiteral("linha"));
        // The word matches one material only, so B_OK confirms that row.
        d.B_Pesquisa->click();
        d.B_OK->click();
    });
    QCOMPARE(m_dialog->Open().toString(), QStringLiteral("2"));
    // One value for each column of the statement.
    QCOMPARE(m_dialog->Results.size(), 2);
    QCOMPARE(m_dialog->GetResults(1).toString(), QStringLiteral("2"));
    QCOMPARE(m_dialog->GetResults(2).toString(), QStringLiteral("Linha de algodão"));
    // Positions count from 1, so 0 and 3 lie outside the two columns and give null, not an error.
    QVERIFY(m_dialog->GetResults(3).isNull());
    QVERIFY(m_dialog->GetResults(0).isNull());

    // The same dialog is opened again. Its word is emptied on opening, so the first row is
    // material 1 and the second column gives its name.
    m_dialog->ResultField = 2;
    runModal([](TF_PesquisaGlobal &d) { d.B_OK->click(); });
    QCOMPARE(m_dialog->Open().toString(), QStringLiteral("Botão"));
    QCOMPARE(m_dialog->GetResults(1).toString(), QStringLiteral("1"));

    // Cancelling must also discard the values kept from the confirmation before.
    runModal([](TF_PesquisaGlobal &d) { d.B_Cancela->click(); });
    QVERIFY(m_dialog->Open().isNull());
    QVERIFY(m_dialog->Results.isEmpty());
}

QTEST_MAIN(PesquisaGlobalTest)
#include "tst_pesquisaglobal.moc"
