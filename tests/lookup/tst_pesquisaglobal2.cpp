/*
 * Drives a TF_PesquisaGlobal2 dialog with clicks and key presses and checks what it shows, finds
 * and returns. A test that needs the dialog open first hands runModal() an action and then calls
 * Open(), which returns only after the dialog has closed. The action runs in between, copies what
 * it sees into locals and closes the dialog; the comparisons follow once Open() is back. The
 * expected code lists rest on the fixture's material table, where code 7 has no name.
 */
#include "C_PesquisaGlobal2.h"
#include "CaseTable.h"
#include "DbGrid.h"
#include "Probe.h"
#include "SearchTestCase.h"
#include "StatementSections.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace korva;
using korva::test::caseTable;
using korva::test::SearchFixture;

namespace {

using Probe = korva::test::Probe<TF_PesquisaGlobal2>;

QString codes(Probe &d)
{
    return SearchFixture::column(*d.DBGrid1, SearchFixture::Codigo);
}

// Without a focused widget the result is an empty string, so a comparison with an object name
// fails instead of dereferencing a null pointer.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

} // namespace

// What sets TF_PesquisaGlobal2 apart from TF_PesquisaGlobal5.
class PesquisaGlobal2Test : public korva::test::SearchTestCase {
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and again for every data row, so m_dialog is
    // set before a test body uses it.
    void init() { m_dialog = &start<Probe>(); }

    void controlsAndOperators();
    void layoutWithoutOrderAndFirstOperatorContendo();
    void centredOnTheScreenNotOnItsOwner();
    void oneRowFoundStaysOpen();
    void emptyTextSearchesToo();
    void rowIdIsListedAndShown();
    void showingFocusesTheSearchText_data();
    void showingFocusesTheSearchText();

private:
    // Call it before Open(), which blocks until the dialog closes. The action therefore has to end
    // by closing the dialog, through B_Cancela or by picking a row.
    void runModal(std::function<void(Probe &)> action) { runModalOf<Probe>(std::move(action)); }

    Probe *m_dialog = nullptr;
};

namespace {

struct ShowingCase {
    pgStyle style;
    bool onSearchText;
};

} // namespace

// QFETCH carries the case through a QVariant, which needs the type registered; the macro has to
// stand at global scope, hence the break between the namespaces.
Q_DECLARE_METATYPE(ShowingCase)

void PesquisaGlobal2Test::controlsAndOperators()
{
    Probe &d = *m_dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("Pesquisa "));
    QCOMPARE(d.findChild<QToolButton *>(QStringLiteral("B_Pesquisa")), d.B_Pesquisa);
    QVERIFY(!d.findChild<QToolButton *>(QStringLiteral("B_Localiza")));
    QCOMPARE(d.B_Pesquisa->text(), QStringLiteral("&Pesquisar"));
    // Enabled although nothing has been typed, because an empty text is a valid search here;
    // emptyTextSearchesToo() runs one.
    QVERIFY(d.B_Pesquisa->isEnabled());
    QCOMPARE(d.Pesquisar1->text(), QStringLiteral("&Pesquisar"));
    QCOMPARE(d.Pesquisar1->shortcut(), QKeySequence(Qt::Key_F3));
    QStringList operators;
    for (int i = 0; i < d.ComboBox2->count(); ++i)
        operators << d.ComboBox2->itemText(i);
    QCOMPARE(operators, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
    QVERIFY(d.RadioMaiuscula->isChecked());
    QCOMPARE(F_PesquisaGlobal2, nullptr); // the module's load sequence creates it
}

void PesquisaGlobal2Test::layoutWithoutOrderAndFirstOperatorContendo()
{
    QStringList lines;
    QString operador;
    runModal([&](Probe &d) {
        lines = d.Query.sql();
        operador = d.ComboBox2->currentText();
        d.B_Cancela->click();
    });
    QVERIFY(m_dialog->Open(SearchFixture::materials(), 1, 2, 1, pgWordSearch).isNull());
    // No order field is passed, so nothing follows the ORDER BY marker, and no WHERE line appears
    // before a search.
    QCOMPARE(lines, (QStringList{"SELECT * FROM (", SearchFixture::materials(), ")", MarcadorWhere, MarcadorOrderBy}));
    QCOMPARE(operador, QStringLiteral("Contendo"));
}

void PesquisaGlobal2Test::centredOnTheScreenNotOnItsOwner()
{
    QWidget owner;
    // The owner's centre lies near 109,84, well away from the middle of an ordinary screen, so
    // centring on the owner would show up.
    owner.setGeometry(10, 10, 200, 150);
    owner.show();
    Probe dialog(&owner);
    QPoint centre, screenCentre;
    runModal([&](Probe &d) {
        centre = d.frameGeometry().center();
        screenCentre = d.screen()->availableGeometry().center();
        d.B_Cancela->click();
    });
    dialog.Open(SearchFixture::materials(), 1, 2, 1, pgWordSearch);
    // One pixel is allowed in total over both axes, since integer centres of odd and even sizes
    // round differently.
    QVERIFY2((centre - screenCentre).manhattanLength() <= 1, qPrintable(QStringLiteral("%1,%2 against %3,%4")
                                                                           .arg(centre.x()).arg(centre.y())
                                                                           .arg(screenCentre.x()).arg(screenCentre.y())));
}

void PesquisaGlobal2Test::oneRowFoundStaysOpen()
{
    bool visible = false;
    QString listed, focused;
    runModal([&](Probe &d) {
        SearchFixture::type(d.Word_Search, QStringLiteral("fita"));
        d.Word_Search->setFocus();
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        visible = d.isVisible();
        listed = codes(d);
        focused = focusName();
        // The search has left the dialog open, so it takes this second Enter, in the grid, to pick
        // the row and end Open().
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    });
    const QVariant result = m_dialog->Open(SearchFixture::materials(), 1, 2, 1, pgWordSearch);
    QVERIFY(visible);
    QCOMPARE(listed, QStringLiteral("5"));
    QCOMPARE(focused, QStringLiteral("DBGrid1")); // the search ended normally
    QCOMPARE(result.toString(), QStringLiteral("5"));
}

void PesquisaGlobal2Test::emptyTextSearchesToo()
{
    QString listed;
    runModal([&](Probe &d) {
        // Sorting by the first column fixes the row order; without an ORDER BY the expected list
        // could come back in any order.
        SearchFixture::clickTitle(*d.DBGrid1, 0);
        QTest::mouseClick(d.B_Pesquisa, Qt::LeftButton);
        listed = codes(d);
        d.B_Cancela->click();
    });
    m_dialog->Open(SearchFixture::materials(), 1, 2, 1, pgWordSearch);
    QCOMPARE(listed, QStringLiteral("1;2;3;4;5;6;8")); // "Contendo" on nothing: every non-null name
}

void PesquisaGlobal2Test::rowIdIsListedAndShown()
{
    const QString sql =
        QStringLiteral("SELECT codigo_material \"RowId\", codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material");
    QStringList offered;
    QString current;
    bool shown = false;
    runModal([&](Probe &d) {
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            offered << d.ComboBox1->itemText(i);
        current = d.ComboBox1->currentText();
        // Both conditions matter: the column must be visible and must be the RowId one.
        shown = !d.DBGrid1->isColumnHidden(0) && d.DBGrid1->column(0).fieldName == QLatin1String("RowId");
        d.B_Cancela->click();
    });
    // The 3 matches Descrição, the third column of the statement, so RowId counts as a position
    // here.
    m_dialog->Open(sql, 1, 3, 1, pgWordSearch);
    QCOMPARE(offered, (QStringList{"RowId", SearchFixture::Codigo, SearchFixture::Descricao}));
    QCOMPARE(current, SearchFixture::Descricao);
    QVERIFY(shown);
}

void PesquisaGlobal2Test::showingFocusesTheSearchText_data()
{
    caseTable<ShowingCase>({{"word search", {pgWordSearch, true}},
                            {"single: the text cannot take the focus", {pgSingle, false}}});
}

void PesquisaGlobal2Test::showingFocusesTheSearchText()
{
    QFETCH(ShowingCase, c);
    // Set before Open() to prove that opening the dialog keeps the earlier text, in both styles.
    m_dialog->Word_Search->setText(QStringLiteral("anterior"));
    QString focused, offered;
    runModal([&](Probe &d) {
        focused = focusName();
        offered = d.Word_Search->text();
        d.B_Cancela->click();
    });
    m_dialog->Open(SearchFixture::materials(), 1, 2, 1, c.style);
    // For pgSingle this only requires the focus to be somewhere other than the search text.
    QCOMPARE(focused == QLatin1String("Word_Search"), c.onSearchText);
    QCOMPARE(offered, QStringLiteral("anterior"));
}

QTEST_MAIN(PesquisaGlobal2Test)
#include "tst_pesquisaglobal2.moc"
