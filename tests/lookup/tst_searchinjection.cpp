/*
 * Types awkward text into three search dialogs and checks that it arrives in the database as the
 * value of WordSearch. Helpers model the search independently: they trim and case the typed text,
 * build the pattern, and work out from a list of known rows which codes should be listed. Each
 * test adds its rows, takes a snapshot, drives a modal dialog, then compares the statement, the
 * bound value, the listed codes and a second snapshot. The snapshot has to follow the inserts, or
 * they would count as a change made by the search.
 */
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "Database.h"
#include "DatabaseSnapshot.h"
#include "DbGrid.h"
#include "HostileText.h"
#include "Probe.h"
#include "SearchTestCase.h"
#include "StatementSections.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <map>
#include <vector>

using namespace korva;
using korva::test::HostileValue;
using korva::test::SearchFixture;
using korva::test::sqlLike;

namespace {

const QString &Codigo = SearchFixture::Codigo;
const QString &Descricao = SearchFixture::Descricao;

// Materials added to the fixture's eight, each holding what a hostile value may match
// only as data.
const std::map<int, QString> &extraMaterials()
{
    // Rows 10 and 11 tell wildcards from literals. "Etiqueta 50%" under LIKE matches both
    // "Etiqueta 50%" (4) and "Etiqueta 50x" (10), but under = only 4; "Elástico_1" does the same
    // with 8 and 11.
    static const std::map<int, QString> rows{
        {9, QStringLiteral("Aspas \"duplas\"")},    {10, QStringLiteral("Etiqueta 50x")},
        {11, QStringLiteral("ElásticoX1")},         {12, QStringLiteral("Caixa /* c */ ;")},
        {13, QStringLiteral("C:\\temp\\:KORVA_FILTRO_1")}, {14, QStringLiteral(":WordSearch")},
        {15, QStringLiteral("x' OR '1'='1")},
    };
    return rows;
}

// Every name by code, as the table holds it.
std::map<int, QVariant> names()
{
    // Codes 1 to 8 repeat what the fixture stores and must be kept in step with it, since the
    // expected results are computed from this map and not read from the database. Code 7 has a
    // null name.
    std::map<int, QVariant> rows{{1, QStringLiteral("Botão")},         {2, QStringLiteral("Linha de algodão")},
                                 {3, QStringLiteral("ALGODÃO CRU")},   {4, QStringLiteral("Etiqueta 50%")},
                                 {5, QStringLiteral("Fita d'água")},   {6, QStringLiteral("Cola; tipo -- A")},
                                 {7, QVariant()},                      {8, QStringLiteral("Elástico_1")}};
    for (const auto &[code, name] : extraMaterials())
        rows[code] = name;
    return rows;
}

// Hostile values: the ones every test types and those meant for the materials and
// their names.
const std::vector<HostileValue> &hostileValues()
{
    // The long value repeats a unit of 27 characters plus 73 letters, 100 in all, so 5000
    // characters hold it exactly fifty times.
    static const std::vector<HostileValue> values = korva::test::hostileValuesWith({
        {"quote inside a word", QStringLiteral("d'á")},
        {"double quote closing an identifier", QStringLiteral("\" OR \"Código\" > \"0")},
        {"line comment", QStringLiteral("tipo --")},
        {"second statement", QStringLiteral("'; DELETE FROM korva_mat.material; --")},
        {"semicolon", QStringLiteral("Cola;")},
        {"percent", QStringLiteral("Etiqueta 50%")},
        {"underscore", QStringLiteral("Elástico_1")},
        {"5000 characters",
         korva::test::repeatedText(QStringLiteral("'; -- /* \" */ :WordSearch x") + QString(73, u'a'), 5000)},
    });
    return values;
}

// Blanks and control characters off both ends, as the dialogs take the typed text.
QString trimmedText(const QString &text)
{
    // Cuts only characters up to U+0020, so a no-break space stays, unlike with QString::trimmed.
    // For blank text start meets end and the result is empty.
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].unicode() <= u' ')
        ++start;
    while (end > start && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

// Only a to z change case in the typed text; the column's function maps every letter.
QString typedCase(const QString &text, const QString &mode)
{
    // "d'á" in RadioMaiuscula becomes "D'á", while columnCase turns the stored "d'água" into
    // "D'ÁGUA". The two then differ at the accented letter, and the expected codes have to reflect
    // that.
    QString out = text;
    for (QChar &c : out) {
        if (mode == QLatin1String("RadioMaiuscula") && c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (mode == QLatin1String("RadioMinuscula") && c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

QString columnCase(const QString &stored, const QString &mode)
{
    // Stands in for the Upper or Lower that whereLine puts round the column, so both must treat
    // the modes alike.
    if (mode == QLatin1String("RadioMaiuscula"))
        return stored.toUpper();
    if (mode == QLatin1String("RadioMinuscula"))
        return stored.toLower();
    return stored;
}

QString pattern(const QString &operador, const QString &value)
{
    // A typed % or _ is not escaped and stays a wildcard in the three LIKE operators: "Etiqueta
    // 50%" with Iniciado gives "Etiqueta 50%%". The other operators bind the value as it is.
    if (operador == QLatin1String("Contendo"))
        return u'%' + value + u'%';
    if (operador == QLatin1String("Iniciado"))
        return value + u'%';
    if (operador == QLatin1String("Finalizado"))
        return u'%' + value;
    return value;
}

bool isLike(const QString &operador)
{
    // Shared by matches and whereLine, so the computed result and the expected SQL agree on which
    // operators mean LIKE. A further LIKE operator also needs its case in pattern.
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
           || operador == QLatin1String("Finalizado");
}

bool matches(const QString &operador, const QString &column, const QString &bound)
{
    if (isLike(operador))
        return sqlLike(column, bound);
    // Compares by UTF-16 code unit and case-sensitively, so the ordering operators agree with the
    // database only while it orders text the same way.
    const int c = column.compare(bound);
    if (operador == QLatin1String("="))
        return c == 0;
    if (operador == QLatin1String("<>"))
        return c != 0;
    if (operador == QLatin1String("<"))
        return c < 0;
    if (operador == QLatin1String("<="))
        return c <= 0;
    if (operador == QLatin1String(">"))
        return c > 0;
    if (operador == QLatin1String(">="))
        return c >= 0;
    // An unknown operator throws instead of returning false, which would pass for a search with no
    // matches.
    throw std::logic_error("no operator " + operador.toStdString());
}

// The codes the search must list, in code order, computed from the known rows.
QStringList expectedCodes(const QString &operador, const QString &mode, const QString &bound)
{
    // Null names are skipped even for <>, because an SQL comparison with NULL is not true. The map
    // iterates by ascending key, so the codes come out in numeric order without sorting.
    QStringList codes;
    for (const auto &[code, name] : names())
        if (!name.isNull() && matches(operador, columnCase(name.toString(), mode), bound))
            codes << QString::number(code);
    return codes;
}

QString whereLine(const QString &operador, const QString &mode)
{
    // Contendo with RadioMaiuscula gives WHERE Upper("Descrição") LIKE :WordSearch. The typed
    // value is not a parameter here, so the expected line cannot depend on it.
    const QString column = QStringLiteral("\"Descrição\"");
    QString expression = column;
    if (mode == QLatin1String("RadioMaiuscula"))
        expression = QStringLiteral("Upper(") + column + u')';
    else if (mode == QLatin1String("RadioMinuscula"))
        expression = QStringLiteral("Lower(") + column + u')';
    return QStringLiteral("WHERE ") + expression + u' ' + (isLike(operador) ? QStringLiteral("LIKE") : operador)
           + QStringLiteral(" :WordSearch");
}

void addMaterials(SearchFixture &fixture)
{
    // The names are bound as parameters, so quotes and text such as ":WordSearch" are stored
    // literally.
    for (const auto &[code, name] : extraMaterials()) {
        db::Params params{{QStringLiteral("c"), code}};
        params.set(QStringLiteral("n"), name, db::FieldKind::Text);
        fixture.session().db().execSql(
            QStringLiteral("INSERT INTO korva_mat.material (codigo_material, nome) VALUES (:c, :n)"), params);
    }
}

QString snapshot(SearchFixture &fixture)
{
    return korva::test::DatabaseSnapshot::take(fixture.session().connection());
}

// What one search showed.
struct Seen {
    // False when the search closed the dialog by itself.
    bool stayed = false;
    // Codes from the grid, joined with semicolons in the order shown.
    QString listed;
    QStringList lines;
    // The parameter's value, wildcards included.
    QString bound;
    // Content of the edit box before the search, to prove that no typed character was lost.
    QString typed;
};

template <typename Dialog>
Seen searchIn(Dialog &d, const QString &operador, const QString &mode, const QString &typed)
{
    Seen seen;
    // Column, operator and case mode are set before the search key is pressed, as they decide the
    // statement. A text missing from a combo box would give index -1 and clear the selection.
    d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(Descricao));
    d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(operador));
    QTest::mouseClick(d.template findChild<QRadioButton *>(mode), Qt::LeftButton);
    d.Word_Search->clear();
    SearchFixture::type(d.Word_Search, typed);
    // Read before F3, so it records what the keyboard produced and not what the search may do to
    // the box.
    seen.typed = d.Word_Search->text();
    d.Word_Search->setFocus();
    QTest::keyClick(d.Word_Search, Qt::Key_F3);
    seen.lines = d.Query.sql();
    seen.bound = d.Query.paramByName(QStringLiteral("WordSearch")).value.toString();
    seen.stayed = d.isVisible();
    seen.listed = SearchFixture::column(*d.DBGrid1, Codigo);
    // A dialog still open has to be cancelled, or the modal call that shows it would not return.
    // One that confirmed itself is left alone to keep its result.
    if (seen.stayed)
        d.B_Cancela->click();
    return seen;
}

using Probe5 = korva::test::Probe<TF_PesquisaGlobal5>;
using Probe2 = korva::test::Probe<TF_PesquisaGlobal2>;

} // namespace

// Whatever the user types in a search dialog only ever reaches the database bound to
// WordSearch: it matches names as data, and no table changes.
class SearchInjectionTest : public korva::test::SearchTestCase {
    Q_OBJECT

private slots:
    void hostileTextOnEveryOperatorAndCaseMode_data();
    void hostileTextOnEveryOperatorAndCaseMode();
    void hostileTextInTheCallersStatement_data();
    void hostileTextInTheCallersStatement();
};

void SearchInjectionTest::hostileTextOnEveryOperatorAndCaseMode_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    // Two dialogs, nine operators and three modes give 54 rows for each hostile value. mid(5)
    // drops "Radio" from the row's name.
    const QStringList operators{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
    const QStringList modes{"RadioMaiuscula", "RadioMinuscula", "RadioIdentico"};
    for (const char *dialog : {"TF_PesquisaGlobal5", "TF_PesquisaGlobal2"})
        for (const QString &operador : operators)
            for (const QString &mode : modes)
                for (const auto &[name, value] : hostileValues())
                    QTest::addRow("%s %s %s, %s", dialog, qPrintable(operador), qPrintable(mode.mid(5)), name)
                        << QString::fromLatin1(dialog) << operador << mode << value;
}

void SearchInjectionTest::hostileTextOnEveryOperatorAndCaseMode()
{
    QFETCH(QString, dialog);
    QFETCH(QString, operador);
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    const bool five = dialog == QLatin1String("TF_PesquisaGlobal5");
    // Only the dialog named by the row is started; the other pointer stays null and is not used.
    Probe5 *d5 = five ? &start<Probe5>() : nullptr;
    Probe2 *d2 = five ? nullptr : &start<Probe2>();
    addMaterials(fixture());
    const QString before = snapshot(fixture());

    Seen seen;
    QVariant result;
    if (five) {
        // The actions are handed over before Open, because Open returns only once the dialog has
        // closed.
        runModalOf<Probe5>([&](Probe5 &d) { seen = searchIn(d, operador, mode, typed); });
        result = d5->Open(SearchFixture::materials(), 1, 2, 3, pgWordSearch, Codigo);
    } else {
        runModalOf<Probe2>([&](Probe2 &d) { seen = searchIn(d, operador, mode, typed); });
        result = d2->Open(SearchFixture::materials(), 1, 2, 3, pgWordSearch);
    }

    QCOMPARE(snapshot(fixture()), before);
    QVERIFY2(fixture().errors().isEmpty(), qPrintable(fixture().errors().join(u'\n')));
    QCOMPARE(seen.typed, typed);
    // Repeats the dialog's own steps in order: trim, change case, then add wildcards.
    const QString value = typedCase(trimmedText(typed), mode);
    QCOMPARE(seen.bound, pattern(operador, value));
    const QStringList layout{QStringLiteral("SELECT * FROM ("), SearchFixture::materials(), QStringLiteral(")"),
                             MarcadorWhere, whereLine(operador, mode), MarcadorOrderBy};
    // The first dialog type alone adds an ORDER BY, which is why its codes are compared in order
    // further down.
    QCOMPARE(seen.lines, five ? layout + QStringList{QStringLiteral("ORDER BY \"Código\"")} : layout);
    // A value that already occurs in the fixed layout proves nothing when found there, so the
    // check is skipped. An empty value falls under this too, as every string contains it.
    if (!layout.join(u'\n').contains(value))
        QVERIFY2(!seen.lines.join(u'\n').contains(value), "the typed text is in the statement");

    QStringList codes = expectedCodes(operador, mode, seen.bound);
    if (!five)
        codes.sort(); // no order asked: compare as sets
    // Splitting an empty string would give one empty element instead of none, hence the separate
    // case.
    QStringList listed = seen.listed.isEmpty() ? QStringList() : seen.listed.split(u';');
    if (!five)
        listed.sort();
    QCOMPARE(listed, codes);
    // The module's own search confirms a single match at once; the older one never does.
    QCOMPARE(seen.stayed, !(five && codes.size() == 1));
    // Reached only when exactly one code was expected, so first() has an element.
    if (!seen.stayed)
        QCOMPARE(result.toString(), codes.first());
}

void SearchInjectionTest::hostileTextInTheCallersStatement_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("typed");
    // These modes choose where the wildcards go, not the letter case. Adding 5 to the pointer
    // skips "Radio" in the row's name.
    for (const char *mode : {"RadioConteudo", "RadioIniciado", "RadioFinalizado"})
        for (const auto &[name, value] : hostileValues())
            QTest::addRow("%s, %s", mode + 5, name) << QString::fromLatin1(mode) << value;
}

// The oldest dialog binds the typed text, upper-cased, into the caller's statement.
void SearchInjectionTest::hostileTextInTheCallersStatement()
{
    QFETCH(QString, mode);
    QFETCH(QString, typed);
    TF_PesquisaGlobal &dialog = start<TF_PesquisaGlobal>();
    addMaterials(fixture());
    const QString statement = QStringLiteral("SELECT codigo_material \"Código\", nome \"Descrição\" FROM korva_mat.material "
                                             "WHERE Upper(nome) LIKE :WordSearch ORDER BY codigo_material");
    // This dialog takes its statement and options through members, which must be set before Open.
    dialog.Query.sql() = QStringList{statement};
    dialog.ResultField = 1;
    dialog.WordSearch = true;
    const QString before = snapshot(fixture());

    Seen seen;
    runModalOf<TF_PesquisaGlobal>([&](TF_PesquisaGlobal &d) {
        QTest::mouseClick(d.findChild<QRadioButton *>(mode), Qt::LeftButton);
        SearchFixture::type(d.Word_Search, typed);
        seen.typed = d.Word_Search->text();
        d.B_Pesquisa->click();
        seen.lines = d.Query.sql();
        seen.bound = d.Query.paramByName(QStringLiteral("WordSearch")).value.toString();
        seen.listed = SearchFixture::column(*d.DBGrid1, Codigo);
        d.B_Cancela->click();
    });
    // The actions end with cancel, even after a single match, so a null result is expected.
    QVERIFY(dialog.Open().isNull());

    QCOMPARE(snapshot(fixture()), before);
    QVERIFY2(fixture().errors().isEmpty(), qPrintable(fixture().errors().join(u'\n')));
    QCOMPARE(seen.typed, typed);
    QCOMPARE(seen.lines, QStringList{statement});
    // RadioMaiuscula is passed just to get the a to z upper-casing: "d'á" with RadioIniciado
    // should bind "D'á%".
    const QString value = typedCase(trimmedText(typed), QStringLiteral("RadioMaiuscula"));
    const QString expectedPattern = mode == QLatin1String("RadioIniciado")     ? value + u'%'
                                    : mode == QLatin1String("RadioFinalizado") ? u'%' + value
                                                                               : u'%' + value + u'%';
    // Checked before the codes, which are computed from the bound text. It already holds its
    // wildcards, so Contendo below merely selects the LIKE comparison and adds none.
    QCOMPARE(seen.bound, expectedPattern);
    // Upper(nome) LIKE the bound pattern, over the known rows.
    QCOMPARE(seen.listed,
             expectedCodes(QStringLiteral("Contendo"), QStringLiteral("RadioMaiuscula"), seen.bound).join(u';'));
}

// The dialogs are widgets and need a full QApplication, which the guiless main would not create.
QTEST_MAIN(SearchInjectionTest)
#include "tst_searchinjection.moc"
