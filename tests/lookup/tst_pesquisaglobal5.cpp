/*
 * Exercises TF_PesquisaGlobal5 from outside: the statement it builds, the rows it lists, the ways
 * it closes and the value it returns. A test arms an action with runModal() and then calls open()
 * or Open(), which blocks while the action works the dialog; locals captured by reference carry
 * the findings back for comparison. A search that finds exactly one row confirms it and closes the
 * dialog, so an action must check isVisible() or know the outcome before it reads the grid or
 * cancels. Expected lists are material codes joined with semicolons, in code order unless a test
 * sorts otherwise.
 */
#include "C_PesquisaGlobal5.h"
#include "CaseTable.h"
#include "Database.h"
#include "DbGrid.h"
#include "Params.h"
#include "Probe.h"
#include "SearchTestCase.h"
#include "StatementSections.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace korva;
using korva::test::caseTable;
using korva::test::SearchFixture;

namespace {

const QString &Codigo = SearchFixture::Codigo;
const QString &Descricao = SearchFixture::Descricao;

using Probe = korva::test::Probe<TF_PesquisaGlobal5>;

// The tail lands after the ORDER BY marker, so it can add a sort line but not a filter. Tests that
// expect a WHERE line build their own list between the two markers.
QStringList layout(const QStringList &tail = {})
{
    return QStringList{QStringLiteral("SELECT * FROM ("), SearchFixture::materials(), QStringLiteral(")"), MarcadorWhere,
                       MarcadorOrderBy}
           + tail;
}

// The panel as the user sets it: column, operator, case mode (a radio's name), text.
void fillPanel(Probe &d, const QString &column, const QString &operador, const QString &mode, const QString &typed)
{
    // A caption that is not in the list makes findText() return -1, which leaves the combo box
    // with no selection, so the captions must match exactly, accents included.
    d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(column));
    d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(operador));
    QTest::mouseClick(d.findChild<QRadioButton *>(mode), Qt::LeftButton);
    // Cleared first because the panel may be filled twice in one session: typing "i" after an
    // earlier "a" must give "i", not a mix of both.
    d.Word_Search->clear();
    SearchFixture::type(d.Word_Search, typed);
}

QString codes(Probe &d)
{
    return SearchFixture::column(*d.DBGrid1, Codigo);
}

// The point is in viewport coordinates, so mouse events that use it must go to grid.viewport(),
// not to the grid itself. Row and column count from 0.
QPoint cellCentre(const ui::DbGrid &grid, int row, int column)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

// A null QVariant converts to an empty string, which could not be told from an empty code; the
// word "null" keeps a cancelled dialog distinct.
QString text(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("null") : value.toString();
}

struct LayoutCase {
    QString orderField;
    QStringList lines;
    QString rows; // codes in the grid; empty: any order
};

// The outcome folds two endings into one string: "2;3" means the dialog stayed open with those
// rows, "closed:5" that a single match was confirmed and returned.
struct SearchCase {
    QString column;
    QString operador;
    QString mode; // the case radio's name
    QString typed;
    QString outcome; // the codes listed, or "closed:" and the code returned
};

// The focus is compared only when the dialog stays open, so it is left empty for the row that
// closes. The outcome reads as in SearchCase.
struct EnterCase {
    QString typed;
    QString focus; // where the focus is after the search
    QString outcome;
};

struct DownCase {
    QString typed; // searched with Enter first; empty: no search
    int downs;
    QString outcome;
};

// The way must repeat the text of a branch in waysToClose() exactly; an unknown text falls through
// to the last branch and merely closes the window.
struct ClosingCase {
    QString way;
    QString result;
};

struct RejectedCase {
    bool titleClick; // else a search
    QStringList lines; // the statement's lines below the inline view
    QString afterwards; // the codes once the table is back
};

} // namespace

// Each case type travels through a QVariant between the _data function and QFETCH, so it must be
// registered, at global scope and after its definition.
Q_DECLARE_METATYPE(LayoutCase)
Q_DECLARE_METATYPE(SearchCase)
Q_DECLARE_METATYPE(EnterCase)
Q_DECLARE_METATYPE(DownCase)
Q_DECLARE_METATYPE(ClosingCase)
Q_DECLARE_METATYPE(RejectedCase)

class PesquisaGlobal5Test : public korva::test::SearchTestCase {
    Q_OBJECT

private slots:
    void init() { m_dialog = &start<Probe>(); }

    void controlsAndMenus();
    void queryLayoutAndInitialSort_data();
    void queryLayoutAndInitialSort();
    void search_data();
    void search();
    void everySearchTrigger_data();
    void everySearchTrigger();
    void severalMatchesLeaveTheFirstRowCurrent();
    void enterInTheSearchText_data();
    void enterInTheSearchText();
    void waysToClose_data();
    void waysToClose();
    void downFromTheSearchTextReachesTheList_data();
    void downFromTheSearchTextReachesTheList();
    void buttonsAndColumnsShowTheirWholeText();
    void previousSearchIsOfferedAgainOverAnUnfilteredList();
    void titleClickAndSearchKeepEachOther();
    void titleClickReplacesTheInitialSort();
    void typedSqlIsOnlyData();
    void rowIdIsNeitherShownNorOffered();
    void singleStyleHasNoSearchPanel();
    void searchButtonFollowsTheText();
    void busyCursorWhileTheQueryOpens_data();
    void busyCursorWhileTheQueryOpens();
    void rejectedStatementIsReportedAndTheDialogStays_data();
    void rejectedStatementIsReportedAndTheDialogStays();
    void statementRejectedAtOpenGoesToTheCaller();

private:
    QVariant open(const QString &orderField = Codigo, pgStyle style = pgWordSearch);
    // Only one action is armed per call. A test that opens the dialog twice calls this again
    // before the second Open().
    void runModal(std::function<void(Probe &)> action) { runModalOf<Probe>(std::move(action)); }

    Probe *m_dialog = nullptr;
};

// Opens the plain material list on the dialog that init() supplied. Sorting by code is the default
// so that expected lists are predictable; an empty order field leaves the ORDER BY line out.
QVariant PesquisaGlobal5Test::open(const QString &orderField, pgStyle style)
{
    return m_dialog->Open(SearchFixture::materials(), 1, 2, 3, style, orderField);
}

void PesquisaGlobal5Test::controlsAndMenus()
{
    Probe &d = *m_dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("Pesquisa "));
    QCOMPARE(d.B_OK->text(), QStringLiteral("&OK"));
    QCOMPARE(d.B_Cancela->text(), QStringLiteral("&Cancela"));
    QCOMPARE(d.findChild<QToolButton *>(QStringLiteral("B_Localiza")), d.B_Localiza);
    QCOMPARE(d.B_Localiza->text(), QStringLiteral("&Localizar"));
    QCOMPARE(d.B_Localiza->toolTip(), QStringLiteral("Localiza um registro"));
    // Nothing has been typed yet, and the button follows the text; see
    // searchButtonFollowsTheText().
    QVERIFY(!d.B_Localiza->isEnabled());
    QStringList operators;
    for (int i = 0; i < d.ComboBox2->count(); ++i)
        operators << d.ComboBox2->itemText(i);
    // The order counts, not just the contents: "Iniciado" comes first here, while
    // TF_PesquisaGlobal2 starts with "Contendo".
    QCOMPARE(operators, (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    QCOMPARE(d.RadioMaiuscula->text(), QStringLiteral("&Maiúsculas"));
    QCOMPARE(d.RadioMinuscula->text(), QStringLiteral("Mi&núsculas"));
    QCOMPARE(d.RadioIdentico->text(), QStringLiteral("&Idêntico"));
    QVERIFY(d.RadioMaiuscula->isChecked());
    // Other tests recognise the focused widget by these object names, so renaming one breaks them
    // too.
    for (const char *name : {"Panel1", "ComboBox1", "ComboBox2", "Word_Search", "DBGrid1"})
        QVERIFY2(d.findChild<QWidget *>(QString::fromLatin1(name)), name);
    QVERIFY(d.DBGrid1->isReadOnly());
    QVERIFY(d.DBGrid1->horizontalHeader()->font().bold());
    QVERIFY(d.DBGrid1->horizontalHeader()->sectionsClickable());

    const QList<QAction *> items = d.PopupMenu1->actions();
    // The separator is an action as well, so three commands give four entries.
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0], d.Pesquisar1);
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2], d.OK1);
    QCOMPARE(items[3], d.Cancela1);
    QCOMPARE(d.Pesquisar1->text(), QStringLiteral("&Localizar"));
    QCOMPARE(d.Pesquisar1->shortcut(), QKeySequence(Qt::Key_F3));
    QCOMPARE(d.OK1->text(), QStringLiteral("OK"));
    QCOMPARE(d.OK1->shortcut(), QKeySequence(Qt::Key_Return));
    QCOMPARE(d.Cancela1->text(), QStringLiteral("Cancela"));
    QCOMPARE(d.Cancela1->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(d.PopupMenu2->actions(), QList<QAction *>{d.Localizar1});
    QCOMPARE(d.Localizar1->text(), QStringLiteral("Localizar"));
    // Return is also the shortcut of OK1 in the other menu. What Enter does thus depends on the
    // focus: in the search text it searches, in the grid or the operator list it confirms.
    QCOMPARE(d.Localizar1->shortcut(), QKeySequence(Qt::Key_Return));
    QCOMPARE(F_PesquisaGlobal5, nullptr); // the module's load sequence creates it
}

void PesquisaGlobal5Test::queryLayoutAndInitialSort_data()
{
    // The first case leaves its rows empty because a statement without ORDER BY promises no order.
    // The last wraps the field name in blanks, which must not end up inside the quoted identifier.
    // Code 7 closes its list because its name is NULL.
    caseTable<LayoutCase>({
        {"no order field: five lines", {QString(), layout(), QString()}},
        {"order by code", {Codigo, layout({"ORDER BY \"Código\""}), "1;2;3;4;5;6;7;8"}},
        // binary text order, NULL last
        {"order field trimmed", {"  Descrição ", layout({"ORDER BY \"Descrição\""}), "3;1;6;8;4;5;2;7"}},
    });
}

void PesquisaGlobal5Test::queryLayoutAndInitialSort()
{
    QFETCH(LayoutCase, c);
    QStringList seen;
    QString listed;
    runModal([&](Probe &d) {
        seen = d.Query.sql();
        listed = codes(d);
        // The query has to be open while the dialog shows; the check after Open() looks at the
        // opposite state.
        QVERIFY(d.Query.isActive());
        d.B_Cancela->click();
    });
    // Cancelling returns a null value even though the grid has a current row.
    QVERIFY(open(c.orderField).isNull());
    QCOMPARE(seen, c.lines);
    if (!c.rows.isEmpty())
        QCOMPARE(listed, c.rows);
    else
        QCOMPARE(listed.split(u';').size(), 8);
    QVERIFY(!m_dialog->Query.isActive()); // closed at the end of every call
}

void PesquisaGlobal5Test::search_data()
{
    // Case folding treats the two sides differently. The column is folded with its accents, the
    // typed text only in its plain letters: "botão" becomes "BOTãO" and misses "BOTÃO", while a
    // typed "BOTÃO" finds code 1. In lower case "ÃO" turns into "Ão" and misses in the same way.
    const QString upper = QStringLiteral("RadioMaiuscula");
    const QString lower = QStringLiteral("RadioMinuscula");
    const QString exact = QStringLiteral("RadioIdentico");
    // Blanks at the ends of the text do not count, so "   " becomes a match on anything and drops
    // only code 7, whose name is NULL, and " 4 " finds code 4. The percent sign and underscore act
    // as wildcards in the LIKE operators alone; with "=" the text "Bot%" does not find "Botão".
    caseTable<SearchCase>({
        {"contendo, several stay listed", {Descricao, "Contendo", upper, "algod", "2;3"}},
        {"iniciado, one closes", {Descricao, "Iniciado", upper, "fi", "closed:5"}},
        {"finalizado", {Descricao, "Finalizado", upper, "cru", "closed:3"}},
        {"none leaves an empty grid", {Descricao, "Contendo", upper, "zzz", ""}},
        {"upper: accented letters stay as typed", {Descricao, "=", upper, "botão", ""}},
        {"upper: typed accent in upper case", {Descricao, "=", upper, "BOTÃO", "closed:1"}},
        {"lower: accented letters stay as typed", {Descricao, "Contendo", lower, "ÃO", ""}},
        {"lower", {Descricao, "Contendo", lower, "ão", "1;2;3"}},
        {"lower, iniciado", {Descricao, "Iniciado", lower, "LIN", "closed:2"}},
        {"exact minds the case", {Descricao, "Contendo", exact, "ão", "1;2"}},
        {"<", {Descricao, "<", exact, "Botão", "closed:3"}},
        {"<=", {Descricao, "<=", exact, "Botão", "1;3"}},
        {">", {Descricao, ">", upper, "linha", "closed:2"}},
        {">=", {Descricao, ">=", upper, "fita", "2;5"}},
        {"<> lists every other non-null row", {Descricao, "<>", exact, "botão", "1;2;3;4;5;6;8"}},
        {"blanks only match every non-null row", {Descricao, "Contendo", upper, "   ", "1;2;3;4;5;6;8"}},
        {"% is a wildcard", {Descricao, "Contendo", upper, "b%o", "closed:1"}},
        {"_ is a wildcard", {Descricao, "Iniciado", upper, "el_st", "closed:8"}},
        {"= takes % literally", {Descricao, "=", exact, "Bot%", ""}},
        {"a quote is data", {Descricao, "Contendo", exact, "d'á", "closed:5"}},
        {"-- and ; are data", {Descricao, "Contendo", exact, "; tipo --", "closed:6"}},
        {"injection attempt matches nothing", {Descricao, "=", exact, "x' OR '1'='1", ""}},
        {"number column", {Codigo, "=", exact, " 4 ", "closed:4"}},
    });
}

void PesquisaGlobal5Test::search()
{
    QFETCH(SearchCase, c);
    bool stayed = false;
    QString listed;
    runModal([&](Probe &d) {
        fillPanel(d, c.column, c.operador, c.mode, c.typed);
        d.B_Localiza->click();
        // click() runs the search before it returns, so visibility already tells whether a single
        // match has closed the dialog.
        stayed = d.isVisible();
        if (stayed) {
            listed = codes(d);
            // Only a dialog that stayed open is cancelled; after a single match it is closed and
            // its result must be left as it is.
            d.B_Cancela->click();
        }
    });
    const QVariant result = open();
    QCOMPARE(stayed ? listed : QStringLiteral("closed:") + text(result), c.outcome);
    // Guards the cases with quotes and semicolons: an empty list must come from a search without
    // matches, not from a statement the database refused.
    QVERIFY(fixture().errors().isEmpty());
}

void PesquisaGlobal5Test::everySearchTrigger_data()
{
    // The second text selects the branch in everySearchTrigger(); one it does not know is treated
    // as Enter.
    caseTable<QString>({{"B_Localiza", "B_Localiza"},
                        {"F3", "F3"},
                        {"menu item Pesquisar1", "Pesquisar1"},
                        {"Enter in the search text", "Enter"}});
}

void PesquisaGlobal5Test::everySearchTrigger()
{
    QFETCH(QString, c);
    const QString trigger = c;
    QString listed;
    QStringList lines;
    runModal([&](Probe &d) {
        fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), QStringLiteral("algod"));
        d.Word_Search->setFocus();
        // All four routes must give the same rows and the same statement, so the comparisons after
        // open() are shared.
        if (trigger == QLatin1String("B_Localiza"))
            QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
        else if (trigger == QLatin1String("F3"))
            QTest::keyClick(d.Word_Search, Qt::Key_F3);
        else if (trigger == QLatin1String("Pesquisar1"))
            d.Pesquisar1->trigger();
        else
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
        listed = codes(d);
        lines = d.Query.sql();
        d.B_Cancela->click();
    });
    open();
    QCOMPARE(listed, QStringLiteral("2;3"));
    // The filter goes between the two markers and the sort line stays after the second. The typed
    // text is absent from the SQL; only the parameter :WordSearch stands for it.
    QCOMPARE(lines, (QStringList{"SELECT * FROM (", SearchFixture::materials(), ")", MarcadorWhere,
                                 "WHERE Upper(\"Descrição\") LIKE :WordSearch", MarcadorOrderBy, "ORDER BY \"Código\""}));
}

void PesquisaGlobal5Test::severalMatchesLeaveTheFirstRowCurrent()
{
    int recNo = 0;
    int gridRow = -1;
    bool visible = false;
    runModal([&](Probe &d) {
        // Moves away from the first row beforehand. Otherwise a dialog that never reset the
        // position would pass as well.
        QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(*d.DBGrid1, 5, 1));
        // The grid counts rows from 0 and recNo() from 1, so grid row 5 is record 6.
        QCOMPARE(d.Query.recNo(), 6);
        fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), QStringLiteral("a"));
        d.B_Localiza->click();
        recNo = d.Query.recNo();
        gridRow = d.DBGrid1->currentIndex().row();
        visible = d.isVisible();
        // Confirming returns the current row, which proves that query and grid agree on the first
        // match.
        d.B_OK->click();
    });
    const QVariant result = open();
    QVERIFY(visible);
    QCOMPARE(recNo, 1);
    QCOMPARE(gridRow, 0);
    QCOMPARE(text(result), QStringLiteral("2")); // "Linha de algodão", the first of 2;3;4;5;6
}

void PesquisaGlobal5Test::enterInTheSearchText_data()
{
    // "algod" occurs in two names, "fita" in one and "zzz" in none, which covers the three ways a
    // search can end.
    caseTable<EnterCase>({
        {"none found: the grid takes the focus", {"zzz", "DBGrid1", ""}},
        {"several: the focus stays", {"algod", "Word_Search", "2;3"}},
        {"one: confirmed", {"fita", "", "closed:5"}},
    });
}

void PesquisaGlobal5Test::enterInTheSearchText()
{
    QFETCH(EnterCase, c);
    QString focused;
    QString listed;
    bool stayed = false;
    runModal([&](Probe &d) {
        d.Word_Search->setFocus();
        fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), c.typed);
        // fillPanel() clicks a radio button, which may take the focus. It must be back in the text
        // before Enter, or the check that it stays there would mean nothing.
        d.Word_Search->setFocus();
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        stayed = d.isVisible();
        if (stayed) {
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            listed = codes(d);
            d.B_Cancela->click();
        }
    });
    const QVariant result = open();
    QCOMPARE(stayed ? listed : QStringLiteral("closed:") + text(result), c.outcome);
    // A closed dialog has no focus worth comparing; its case was settled by the outcome above.
    if (stayed)
        QCOMPARE(focused, c.focus);
}

void PesquisaGlobal5Test::waysToClose_data()
{
    // Row numbers and codes coincide in the sorted list, so the third row returns 3. The null
    // cases start from the same selected row, which must not leak into the result.
    caseTable<ClosingCase>({
        {"B_OK on the third row", {"B_OK", "3"}},
        {"Enter in the grid", {"Enter in grid", "3"}},
        {"Enter in the operator list", {"Enter in list", "3"}},
        {"double click on the fifth row", {"double click", "5"}},
        {"OK on an empty grid", {"OK on empty", "null"}},
        {"B_Cancela", {"B_Cancela", "null"}},
        {"Esc", {"Esc", "null"}},
        {"closing the window", {"close", "null"}},
    });
}

void PesquisaGlobal5Test::waysToClose()
{
    QFETCH(ClosingCase, c);
    const QString way = c.way;
    runModal([way](Probe &d) {
        // Selects the third row, code 3, before any of the ways is tried.
        QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(*d.DBGrid1, 2, 1));
        if (way == QLatin1String("B_OK")) {
            QTest::mouseClick(d.B_OK, Qt::LeftButton);
        } else if (way == QLatin1String("Enter in grid")) {
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Return);
        } else if (way == QLatin1String("Enter in list")) {
            d.ComboBox2->setFocus();
            QTest::keyClick(d.ComboBox2, Qt::Key_Return);
        } else if (way == QLatin1String("double click")) {
            // A real double click: the first click, then the double-click event.
            QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(*d.DBGrid1, 4, 0));
            QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(*d.DBGrid1, 4, 0));
        } else if (way == QLatin1String("OK on empty")) {
            // No name equals "nada", so the search empties the grid and keeps the dialog open, and
            // OK then has no row to return.
            fillPanel(d, Descricao, QStringLiteral("="), QStringLiteral("RadioIdentico"), QStringLiteral("nada"));
            d.B_Localiza->click();
            QCOMPARE(d.DBGrid1->model()->rowCount(), 0);
            d.B_OK->click();
        } else if (way == QLatin1String("B_Cancela")) {
            QTest::mouseClick(d.B_Cancela, Qt::LeftButton);
        } else if (way == QLatin1String("Esc")) {
            d.DBGrid1->setFocus();
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
        } else {
            // Reached for "close": the window is closed without any button, as from its title bar.
            d.close();
        }
    });
    QCOMPARE(text(open()), c.result);
}

void PesquisaGlobal5Test::downFromTheSearchTextReachesTheList_data()
{
    // The first Down only enters the list, so it picks the first row: with "algod" listing 2;3,
    // one press gives code 2 and two give code 3.
    caseTable<DownCase>({
        {"several found, Down once: the first row", {"algod", 1, "closed:2"}},
        {"several found, Down twice: the second row", {"algod", 2, "closed:3"}},
        {"no search yet, Down once: the first row", {"", 1, "closed:1"}},
    });
}

// Keys only: the search with Enter leaves several rows and the focus in the text;
// Down takes it into the list, Down again moves a row, Enter there picks the row.
void PesquisaGlobal5Test::downFromTheSearchTextReachesTheList()
{
    QFETCH(DownCase, c);
    QString focused;
    runModal([&](Probe &d) {
        d.Word_Search->setFocus();
        // An empty text skips the search altogether, so the Down key acts on the full list as it
        // was opened.
        if (!c.typed.isEmpty()) {
            fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), c.typed);
            d.Word_Search->setFocus();
            QTest::keyClick(d.Word_Search, Qt::Key_Return);
        }
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        focused = QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // If Enter did not pick a row, cancelling keeps Open() from blocking for good; the result
        // is then "closed:null" and the comparison fails.
        if (d.isVisible())
            d.B_Cancela->click();
    });
    const QVariant result = open();
    QCOMPARE(focused, QStringLiteral("DBGrid1"));
    QCOMPARE(QStringLiteral("closed:") + text(result), c.outcome);
}

// Names that differ only at their end stay apart on screen, and the tool bar's
// captions are not cut.
void PesquisaGlobal5Test::buttonsAndColumnsShowTheirWholeText()
{
    // The two names share everything up to "azul " and differ only after it, so a column that is
    // too narrow would make them look alike. Codes 21 and 22 stay clear of the fixture's 1 to 8.
    // Later tests count on those eight alone, so these rows must not outlast this test.
    for (const auto &[code, name] : {std::pair{21, "Linha de algodão penteado 30/1 tingida cor azul marinho"},
                                     std::pair{22, "Linha de algodão penteado 30/1 tingida cor azul royal"}}) {
        db::Params params{{QStringLiteral("c"), code}};
        params.set(QStringLiteral("n"), QString::fromUtf8(name), db::FieldKind::Text);
        fixture().session().db().execSql(
            QStringLiteral("INSERT INTO korva_mat.material (codigo_material, nome) VALUES (:c, :n)"), params);
    }
    QStringList cut;
    runModal([&](Probe &d) {
        // A tool button narrower than its size hint cannot show its whole caption.
        for (QToolButton *button : {d.B_OK, d.B_Cancela, d.B_Localiza})
            if (button->width() < button->sizeHint().width())
                cut << button->objectName();
        const ui::DbGrid &grid = *d.DBGrid1;
        const QFontMetrics cells(grid.font());
        // The titles are bold and so wider than cell text of the same length, which is why they
        // need metrics of their own.
        const QFontMetrics titles(grid.horizontalHeader()->font());
        for (int column = 0; column < grid.model()->columnCount(); ++column) {
            // Starts from the title and grows to the widest cell. No margins are added, so this is
            // the least width the column may have.
            int needed = titles.horizontalAdvance(grid.model()->headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < grid.model()->rowCount(); ++row)
                needed = qMax(needed, cells.horizontalAdvance(grid.model()->index(row, column).data().toString()));
            if (grid.columnWidth(column) < needed)
                cut << QStringLiteral("column %1: %2 < %3").arg(column).arg(grid.columnWidth(column)).arg(needed);
        }
        d.B_Cancela->click();
    });
    open();
    // The collected entries become the failure message, so one run names every cut button and
    // column.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

void PesquisaGlobal5Test::previousSearchIsOfferedAgainOverAnUnfilteredList()
{
    // The first session ends by itself: "LINHA" in lower-case mode finds only code 2, which Enter
    // confirms, so no cancel is needed.
    runModal([](Probe &d) {
        fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMinuscula"), QStringLiteral("LINHA"));
        d.Word_Search->setFocus();
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    });
    QCOMPARE(text(open()), QStringLiteral("2"));

    QString offered, selected, focused, listed;
    QStringList lines;
    bool lowerCase = false, searchEnabled = false;
    int tag = -1;
    // The second session uses the same dialog object, which is what lets the text and the case
    // mode carry over.
    runModal([&](Probe &d) {
        offered = d.Word_Search->text();
        selected = d.Word_Search->selectedText();
        focused = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        lowerCase = d.RadioMinuscula->isChecked();
        searchEnabled = d.B_Localiza->isEnabled();
        tag = d.tag();
        listed = codes(d);
        lines = d.Query.sql();
        d.B_Cancela->click();
    });
    QVERIFY(open().isNull());
    QCOMPARE(offered, QStringLiteral("LINHA"));
    // The whole text is selected, so typing replaces it. It also reads as it was typed, not in the
    // lower case used for the search.
    QCOMPARE(selected, QStringLiteral("LINHA"));
    QCOMPARE(focused, QStringLiteral("Word_Search"));
    QVERIFY(lowerCase);
    QVERIFY(searchEnabled);
    QCOMPARE(tag, 1);
    // The old text is only offered, not applied: all eight codes are listed and the statement has
    // no WHERE line.
    QCOMPARE(listed, QStringLiteral("1;2;3;4;5;6;7;8"));
    QCOMPARE(lines, layout({"ORDER BY \"Código\""}));
}

void PesquisaGlobal5Test::titleClickAndSearchKeepEachOther()
{
    const QString where = QStringLiteral("WHERE Upper(\"Descrição\") LIKE :WordSearch");
    QStringList steps;
    QList<QStringList> texts;
    runModal([&](Probe &d) {
        fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), QStringLiteral("a"));
        d.B_Localiza->click();
        steps << codes(d);
        // Sorts by Descrição without losing the filter: 2;3;4;5;6 becomes 3;6;4;5;2, the same five
        // codes in name order.
        SearchFixture::clickTitle(*d.DBGrid1, 1);
        steps << codes(d);
        texts << d.Query.sql();
        // The second search replaces the filter and keeps the sort, so the matches for "i" arrive
        // in name order as 6;8;4;5;2.
        fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), QStringLiteral("i"));
        d.B_Localiza->click();
        steps << codes(d);
        texts << d.Query.sql();
        SearchFixture::clickTitle(*d.DBGrid1, 0);
        steps << codes(d);
        texts << d.Query.sql();
        d.B_Cancela->click();
    });
    // Opened without an order field, so any ORDER BY line seen later can only come from a title
    // click.
    open(QString());
    QCOMPARE(steps, (QStringList{"2;3;4;5;6", "3;6;4;5;2", "6;8;4;5;2", "2;4;5;6;8"}));
    const QStringList head = layout().mid(0, 3);
    QCOMPARE(texts[0], (head + QStringList{MarcadorWhere, where, MarcadorOrderBy, "ORDER BY \"Descrição\""}));
    // Searching "a" and then "i" gives identical SQL, since only the value of the parameter
    // changes.
    QCOMPARE(texts[1], texts[0]);
    QCOMPARE(texts[2], (head + QStringList{MarcadorWhere, where, MarcadorOrderBy, "ORDER BY \"Código\""}));
}

void PesquisaGlobal5Test::titleClickReplacesTheInitialSort()
{
    QStringList lines;
    QString listed;
    runModal([&](Probe &d) {
        SearchFixture::clickTitle(*d.DBGrid1, 0);
        lines = d.Query.sql();
        listed = codes(d);
        d.B_Cancela->click();
    });
    // Opens sorted by Descrição; after the click just one sort line may remain, the one for
    // Código.
    open(Descricao);
    QCOMPARE(lines, layout({"ORDER BY \"Código\""}));
    QCOMPARE(listed, QStringLiteral("1;2;3;4;5;6;7;8"));
}

void PesquisaGlobal5Test::typedSqlIsOnlyData()
{
    const QString hostile = QStringLiteral("'; DELETE FROM korva_mat.material; --");
    QString listed;
    runModal([&](Probe &d) {
        fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioIdentico"), hostile);
        d.B_Localiza->click();
        listed = codes(d);
        // The hostile text must not appear in the statement at all, whatever the rows returned.
        QVERIFY(!d.Query.sqlText().contains(QLatin1String("DELETE")));
        // "Contendo" wraps the text in percent signs inside the parameter value; quotes and dashes
        // pass through unchanged.
        QCOMPARE(d.Query.paramByName(QStringLiteral("WordSearch")).value.toString(), u'%' + hostile + u'%');
        d.B_Cancela->click();
    });
    open();
    QCOMPARE(listed, QString());
    // Counted in the table itself: an empty grid alone would not show that the rows are still
    // there.
    QCOMPARE(fixture().materialCount(), 8);
}

void PesquisaGlobal5Test::rowIdIsNeitherShownNorOffered()
{
    const QString sql =
        QStringLiteral("SELECT codigo_material \"RowId\", codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material");
    QStringList offered, shown;
    QString current;
    runModal([&](Probe &d) {
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            offered << d.ComboBox1->itemText(i);
        current = d.ComboBox1->currentText();
        // A hidden column stays in the model, so the header texts have to be filtered by
        // visibility.
        for (int i = 0; i < d.DBGrid1->model()->columnCount(); ++i)
            if (!d.DBGrid1->isColumnHidden(i))
                shown << d.DBGrid1->model()->headerData(i, Qt::Horizontal).toString();
        fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), QStringLiteral("fita"));
        // "fita" matches one row, so this click also closes the dialog and returns its code.
        d.B_Localiza->click();
    });
    // RowId is hidden but still counts as a position: the numbers are 2 and 3 here, against 1 and
    // 2 in open().
    const QVariant result = m_dialog->Open(sql, 2, 3, 3, pgWordSearch, Codigo);
    QCOMPARE(offered, (QStringList{Codigo, Descricao}));
    QCOMPARE(current, Descricao);
    QCOMPARE(shown, (QStringList{Codigo, Descricao}));
    QCOMPARE(text(result), QStringLiteral("5"));
}

void PesquisaGlobal5Test::singleStyleHasNoSearchPanel()
{
    // These start with the values that would fail, so the test cannot pass if the action did not
    // run.
    bool panel = true, button = true, f3 = true;
    int tag = -1;
    QString focused, listed;
    QStringList lines;
    runModal([&](Probe &d) {
        panel = d.Panel1->isVisible();
        button = d.B_Localiza->isVisible();
        f3 = d.Pesquisar1->isEnabled();
        tag = d.tag();
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // F3 must do nothing in this style: the list stays at all eight codes and the statement
        // gets no WHERE line.
        QTest::keyClick(d.DBGrid1, Qt::Key_F3);
        listed = codes(d);
        lines = d.Query.sql();
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);
    });
    // Enter in the grid confirms the first row of the list sorted by code, hence 1.
    QCOMPARE(text(open(Codigo, pgSingle)), QStringLiteral("1"));
    QVERIFY(!panel);
    QVERIFY(!button);
    QVERIFY(!f3);
    QCOMPARE(tag, 0);
    QCOMPARE(focused, QStringLiteral("DBGrid1"));
    QCOMPARE(listed, QStringLiteral("1;2;3;4;5;6;7;8"));
    QCOMPARE(lines, layout({"ORDER BY \"Código\""}));

    bool panelAgain = false;
    // Opens the same dialog once more in word-search style, to prove that pgSingle leaves the
    // panel, the button and the F3 action neither hidden nor disabled for later calls.
    runModal([&](Probe &d) {
        panelAgain = d.Panel1->isVisible() && d.B_Localiza->isVisible() && d.Pesquisar1->isEnabled();
        d.B_Cancela->click();
    });
    open();
    QVERIFY(panelAgain);
}

void PesquisaGlobal5Test::searchButtonFollowsTheText()
{
    QList<bool> enabled;
    runModal([&](Probe &d) {
        // Sampled three times: with an empty text, after typing "x" and after deleting it again.
        enabled << d.B_Localiza->isEnabled();
        QTest::keyClicks(d.Word_Search, QStringLiteral("x"));
        enabled << d.B_Localiza->isEnabled();
        QTest::keyClick(d.Word_Search, Qt::Key_Backspace);
        enabled << d.B_Localiza->isEnabled();
        d.B_Cancela->click();
    });
    open();
    QCOMPARE(enabled, (QList<bool>{false, true, false}));
}

void PesquisaGlobal5Test::busyCursorWhileTheQueryOpens_data()
{
    caseTable<bool>({{"search", false}, {"title click", true}});
}

void PesquisaGlobal5Test::busyCursorWhileTheQueryOpens()
{
    QFETCH(bool, c);
    const bool titleClick = c;
    QList<int> during;
    // A non-null marker that is only compared, never dereferenced. The final check for null can
    // thus succeed only if the action has overwritten it.
    const QCursor *after = reinterpret_cast<const QCursor *>(1);
    runModal([&](Probe &d) {
        // The hook is set after the dialog has opened its query, so the opening itself is not
        // recorded and exactly one entry is expected.
        d.Query.beforeOpen = [&during](db::Query &) {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            // With no override cursor -1 is recorded, a value that cannot be mistaken for a cursor
            // shape.
            during << (cursor ? int(cursor->shape()) : -1);
        };
        if (titleClick) {
            SearchFixture::clickTitle(*d.DBGrid1, 1);
        } else {
            fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), QStringLiteral("a"));
            d.B_Localiza->click();
        }
        after = QGuiApplication::overrideCursor();
        // The hook refers to the local list "during", so it is removed before that list goes out
        // of scope.
        d.Query.beforeOpen = nullptr;
        d.B_Cancela->click();
    });
    open();
    QCOMPARE(during, QList<int>{int(Qt::WaitCursor)});
    QCOMPARE(after, nullptr);
}

void PesquisaGlobal5Test::rejectedStatementIsReportedAndTheDialogStays_data()
{
    // The lines are those of the statement that failed, and the last text lists the codes once the
    // same action has been repeated on the repaired table.
    caseTable<RejectedCase>({
        {"search", {false, {MarcadorWhere, "WHERE Upper(\"Descrição\") LIKE :WordSearch", MarcadorOrderBy,
                            "ORDER BY \"Código\""}, "2;3"}},
        {"title click", {true, {MarcadorWhere, MarcadorOrderBy, "ORDER BY \"Descrição\""}, "3;1;6;8;4;5;2;7"}},
    });
}

void PesquisaGlobal5Test::rejectedStatementIsReportedAndTheDialogStays()
{
    QFETCH(RejectedCase, c);
    // Performed twice, first against the broken table and then against the repaired one, so both
    // runs take exactly the same steps.
    const auto act = [&c](Probe &d) {
        if (c.titleClick) {
            SearchFixture::clickTitle(*d.DBGrid1, 1);
        } else {
            fillPanel(d, Descricao, QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), QStringLiteral("algod"));
            d.B_Localiza->click();
        }
    };
    QStringList errors, lines;
    bool visible = false, active = true;
    // Same marker as in the busy cursor test: null at the end means it was really read and no wait
    // cursor was left behind by the failure.
    const QCursor *cursor = reinterpret_cast<const QCursor *>(1);
    QString afterwards;
    runModal([&](Probe &d) {
        // The table changes under the dialog: its statement no longer runs.
        fixture().runNative(QStringLiteral("ALTER TABLE \"korva_mat.material\" RENAME COLUMN nome TO nome_antigo"));
        act(d);
        errors = fixture().errors();
        visible = d.isVisible();
        active = d.Query.isActive();
        // Drops the opening line, the inner statement and the closing bracket; what remains starts
        // at the WHERE marker.
        lines = d.Query.sql().mid(3);
        cursor = QGuiApplication::overrideCursor();
        // Restores the column while the dialog is still open, so the second run shows that it
        // recovers without being reopened.
        fixture().runNative(QStringLiteral("ALTER TABLE \"korva_mat.material\" RENAME COLUMN nome_antigo TO nome"));
        act(d);
        afterwards = codes(d);
        d.B_Cancela->click();
    });
    open();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QLatin1String("nome"), Qt::CaseInsensitive), qPrintable(errors[0]));
    QVERIFY(visible);
    // After the failure the query is closed, yet the dialog is still visible and usable.
    QVERIFY(!active);
    QCOMPARE(lines, c.lines); // the faulty statement stays until the next action replaces it
    QCOMPARE(cursor, nullptr);
    QCOMPARE(afterwards, c.afterwards);
    // Still one error in total, so the repeated action ran without adding another.
    QCOMPARE(fixture().errors().size(), 1);
}

void PesquisaGlobal5Test::statementRejectedAtOpenGoesToTheCaller()
{
    // No action is armed because the dialog must never appear: the table does not exist and Open()
    // throws before anything is shown.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             m_dialog->Open(QStringLiteral("SELECT codigo \"Código\" FROM korva_mat.nao_existe"), 1, 2, 3,
                                            pgWordSearch, QString()));
    QVERIFY(fixture().ui().modal().shown().isEmpty());
    // The caller gets the exception, so it must not be reported to the user as well; a failure
    // inside an open dialog is handled the other way round.
    QVERIFY(fixture().errors().isEmpty());
    QVERIFY(!m_dialog->Query.isActive());
}

QTEST_MAIN(PesquisaGlobal5Test)
#include "tst_pesquisaglobal5.moc"
