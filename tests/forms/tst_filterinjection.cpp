/*
 * Types hostile text into the filter window under each operator, against a text, a number and a
 * date column, and checks what comes out. The _data slot crosses column kinds, operators and
 * hostile values; the test slot types one combination, presses OK and compares database snapshots
 * taken before and after. A combination is then either refused with one message, leaving statement
 * and rows alone, or accepted, and in that case the SQL, the bound parameters and the keys shown
 * must equal what the helpers work out from the known rows. The extra rows must be in the table,
 * and the main query reopened, before the first key check.
 */
#include "C_FiltroGlobal2.h"
#include "Database.h"
#include "DatabaseSnapshot.h"
#include "DbEdit.h"
#include "FilterFixture.h"
#include "FilterTestCase.h"
#include "HostileText.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QToolButton>
#include <map>
#include <vector>

using namespace korva;
using namespace korva::forms;
using korva::test::activate;
using korva::test::FilterFixture;
using korva::test::HostileValue;
using korva::test::sqlLike;
using korva::test::TypedCriterion;

namespace {

// Rows of company 1 added to the fixture's five, each holding what a hostile value
// may match only as data.
struct ExtraRow {
    // Key 6 is skipped because the fixture already uses it for a row of company 2.
    int key;
    QString documento;
};

const std::vector<ExtraRow> &extraRows()
{
    static const std::vector<ExtraRow> rows{
        {7, QStringLiteral("Aspas \"duplas\"")},
        {8, QStringLiteral("Desconto 50%")},
        {9, QStringLiteral("Desconto 50x")},
        {10, QStringLiteral("Item_1")},
        {11, QStringLiteral("ItemX1")},
        {12, QStringLiteral("C:\\temp\\:KORVA_FILTRO_1")},
        {13, QStringLiteral(":WordSearch")},
    };
    return rows;
}

// Every DOCUMENTO of company 1 by key, as the table holds it.
std::map<int, QVariant> documents()
{
    std::map<int, QVariant> rows{{1, QStringLiteral("Camisa azul")},
                                 {2, QStringLiteral("Camisa verde")},
                                 {3, QStringLiteral("Calça")},
                                 {4, QVariant()},
                                 {5, FilterFixture::hostileDocument()}};
    for (const ExtraRow &row : extraRows())
        rows[row.key] = row.documento;
    return rows;
}

// Hostile values: the ones every test types and those meant for this table and its
// rows. None holds a comma, so that DENTRO takes one item.
const std::vector<HostileValue> &hostileValues()
{
    static const std::vector<HostileValue> values = korva::test::hostileValuesWith({
        {"double quote closing an identifier", QStringLiteral("\" OR \"CHAVE\" > \"0")},
        {"line comment", QStringLiteral("'1 --")},
        {"semicolon and a second statement",
         QStringLiteral("'; delete from korva_fis.inconsistencia_contabilizacao; --")},
        {"semicolon at the end", QStringLiteral("*/ ;")},
        {"percent", QStringLiteral("Desconto 50%")},
        {"underscore", QStringLiteral("Item_1")},
        {"5000 characters", korva::test::repeatedText(QStringLiteral("'; -- /* \" */ x") + QString(85, u'A'), 5000)},
    });
    return values;
}

QString stripQuotes(const QString &item)
{
    // The size test keeps a lone quote from counting as both its opening and its closing one.
    // 'abc' becomes abc, while '1 -- comes back unchanged because it does not end in a quote.
    if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\''))
        return item.mid(1, item.size() - 2);
    return item;
}

// What the operator means for one stored text, the typed values taken as data.
bool matches(const QString &operador, const QVariant &stored, const QString &v1, const QString &v2)
{
    // NULO has to be answered before the null check below, which turns a null row down for the
    // other operators. That is SQL's rule too: a comparison with NULL is not true, so even
    // DIFERENTE leaves key 4 out.
    if (operador == QLatin1String("NULO"))
        return stored.isNull();
    if (stored.isNull())
        return false;
    const QString s = stored.toString();
    // QString::compare goes by UTF-16 code unit, without locale, so the ordering operators agree
    // with the query only while the database orders these texts the same way.
    const int c = s.compare(v1);
    // The typed text goes into the pattern unescaped, so % and _ keep their LIKE meaning. Item_1
    // under CONTENDO therefore expects ItemX1 (key 11) as well as Item_1 (key 10), whereas IGUAL
    // expects key 10 alone.
    if (operador == QLatin1String("CONTENDO"))
        return sqlLike(s, u'%' + v1 + u'%');
    if (operador == QLatin1String("INICIADO"))
        return sqlLike(s, v1 + u'%');
    if (operador == QLatin1String("FINALIZADO"))
        return sqlLike(s, u'%' + v1);
    if (operador == QLatin1String("DENTRO"))
        return s == stripQuotes(v1);
    // Both ends count, as in BETWEEN.
    if (operador == QLatin1String("ENTRE"))
        return c >= 0 && s.compare(v2) <= 0;
    if (operador == QLatin1String("IGUAL"))
        return c == 0;
    if (operador == QLatin1String("DIFERENTE"))
        return c != 0;
    if (operador == QLatin1String("MAIOR"))
        return c > 0;
    if (operador == QLatin1String("MAIOR IGUAL"))
        return c >= 0;
    if (operador == QLatin1String("MENOR"))
        return c < 0;
    if (operador == QLatin1String("MENOR IGUAL"))
        return c <= 0;
    // An operator that operadores() offers but that has no rule above ends here, instead of
    // passing quietly as one that matches nothing.
    throw std::logic_error("no operator " + operador.toStdString());
}

// The keys the main query must show, computed from the known rows (CHAVE descending).
QString expectedKeys(const QString &operador, const QString &v1, const QString &v2)
{
    QStringList keys;
    const std::map<int, QVariant> rows = documents();
    // The map is sorted by key, so walking it backwards gives the descending order of the main
    // query and the two lists can be compared as plain text.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        if (matches(operador, row->second, v1, v2))
            keys << QString::number(row->first);
    return keys.join(u',');
}

// The WHERE line of one criterion: only the field and parameter names.
QString whereLine(const QString &field, const QString &operador)
{
    // Only operators that take the plain form of field, word and one parameter are listed. NULO,
    // DENTRO and ENTRE return earlier, and at() throws for a name that is in neither group.
    static const std::map<QString, QString> words{
        {"CONTENDO", "LIKE"}, {"DIFERENTE", "<>"},  {"FINALIZADO", "LIKE"}, {"IGUAL", "="},
        {"INICIADO", "LIKE"}, {"MAIOR", ">"},       {"MAIOR IGUAL", ">="},  {"MENOR", "<"},
        {"MENOR IGUAL", "<="}};
    const QString head = QStringLiteral("  \"") + field + QStringLiteral("\" ");
    if (operador == QLatin1String("NULO"))
        return head + QStringLiteral("IS NULL ");
    // One parameter is enough, since the hostile values hold no comma and DENTRO makes one
    // parameter per comma-separated item.
    if (operador == QLatin1String("DENTRO"))
        return head + QStringLiteral("IN (:KORVA_FILTRO_1)");
    if (operador == QLatin1String("ENTRE"))
        return head + QStringLiteral("BETWEEN :KORVA_FILTRO_1 AND :KORVA_FILTRO_2");
    return head + words.at(operador) + QStringLiteral(" :KORVA_FILTRO_1");
}

// The value expected in KORVA_FILTRO_1: the wildcards of the LIKE operators belong to the bound
// value and not to the SQL text, so abc under INICIADO is bound as abc%. DENTRO binds its item
// without the surrounding quotes.
QString boundPattern(const QString &operador, const QString &value)
{
    if (operador == QLatin1String("CONTENDO"))
        return u'%' + value + u'%';
    if (operador == QLatin1String("INICIADO"))
        return value + u'%';
    if (operador == QLatin1String("FINALIZADO"))
        return u'%' + value;
    if (operador == QLatin1String("DENTRO"))
        return stripQuotes(value);
    return value;
}

void addRow(db::Database &db, int key, const QString &documento)
{
    // Bound values let texts with quotes, backslashes or a leading colon reach the table exactly
    // as extraRows() spells them, which expectedKeys() relies on.
    db::Params params{{QStringLiteral("k"), key}};
    params.set(QStringLiteral("doc"), documento, db::FieldKind::Text);
    params.set(QStringLiteral("d"), QDateTime(QDate(2021, 6, 1), QTime(0, 0)), db::FieldKind::DateTime);
    db.execSql(QStringLiteral("insert into korva_fis.inconsistencia_contabilizacao"
                              " (codigo_empresa, chave, especie, documento, data) values (1, :k, 'NF', :doc, :d)"),
               params);
}

} // namespace

// Whatever the user types as a filter value only ever reaches the database as a bound
// parameter: it matches rows as data or is refused with the filter's own messages, and
// no table changes.
class FilterInjectionTest : public korva::test::FilterTestCase {
    Q_OBJECT

private slots:
    // Qt Test runs private slots as tests and first calls the slot of the same name ending in
    // _data to fill the table, so the two names must stay paired.
    void hostileValueOnEveryOperatorAndKind_data();
    void hostileValueOnEveryOperatorAndKind();

private:
    // Declared outside the slots section, so that Qt Test does not take it for a test.
    void addRows(FilterFixture &data) override;
};

void FilterInjectionTest::addRows(FilterFixture &data)
{
    for (const ExtraRow &row : extraRows())
        addRow(data.session.db(), row.key, row.documento);
    // The query was opened before the inserts and would go on showing the old rows; opening it
    // again brings in keys 7 to 13.
    data.MainTable.close();
    data.MainTable.open();
}

void FilterInjectionTest::hostileValueOnEveryOperatorAndKind_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<QString>("value2");  // typed for ENTRE only
    QTest::addColumn<QString>("refusal"); // the message expected, or empty

    struct Kind {
        const char *name;
        QString field;
        QString prefix1, prefix2; // a valid value in front, so that only the hostile part is wrong
        QString refusal;
    };
    const std::vector<Kind> kinds{
        {"text", QStringLiteral("DOCUMENTO"), QString(), QString(), QString()},
        {"number", QStringLiteral("CHAVE"), QStringLiteral("3"), QStringLiteral("5"), BadCriterion},
        {"date", QStringLiteral("DATA"), QStringLiteral("20/03/2020"), QStringLiteral("30/05/2020"), InvalidDate},
    };
    for (const Kind &kind : kinds)
        for (const QString &operador : TF_FiltroGlobal2::operadores())
            for (const auto &[name, value] : hostileValues()) {
                // ENTRE is the one operator given a second value, and NULO uses no value, so it is
                // accepted on number and date columns too and expects no refusal.
                const bool entre = operador == QLatin1String("ENTRE");
                const bool nulo = operador == QLatin1String("NULO");
                // On text the upper bound is the value plus a tilde, which keeps the range valid
                // and the value inside it: Item_1 to Item_1~ takes in key 10, but not ItemX1,
                // because X sorts before the underscore.
                const QString second = kind.refusal.isEmpty() ? value + u'~' : kind.prefix2 + value;
                QTest::addRow("%s %s, %s", kind.name, qPrintable(operador), name)
                    << kind.field << operador << kind.prefix1 + value << (entre ? second : QString())
                    << (nulo ? QString() : kind.refusal);
            }
}

void FilterInjectionTest::hostileValueOnEveryOperatorAndKind()
{
    QFETCH(QString, field);
    QFETCH(QString, operador);
    QFETCH(QString, value1);
    QFETCH(QString, value2);
    QFETCH(QString, refusal);
    const QString before = korva::test::DatabaseSnapshot::take(m_data->session.connection());
    const QString keysBefore = m_data->shownKeys();
    // Shows that the extra rows arrived and that no filter is active yet; the expected keys
    // further down depend on both.
    QCOMPARE(keysBefore, QStringLiteral("13,12,11,10,9,8,7,5,4,3,2,1"));

    QString typedBox1;
    runFilter([&](QDialog &dialog) {
        auto &window = static_cast<TF_FiltroGlobal2 &>(dialog);
        activate(window);
        test::typeCriteria(window, {TypedCriterion{"E", field, operador, value1, value2}});
        typedBox1 = window.DBEdit1->text();
        QTest::mouseClick(window.B_OK, Qt::LeftButton);
    });

    const bool nulo = operador == QLatin1String("NULO");
    // The text is read before OK is pressed. Under NULO the first box must stay empty although a
    // value was passed for it.
    QCOMPARE(typedBox1, nulo ? QString() : value1); // the box kept every character
    QCOMPARE(korva::test::DatabaseSnapshot::take(m_data->session.connection()), before);
    const QString sqlText = m_data->MainTable.sql().join(u'\n');

    if (!refusal.isEmpty()) {
        QVERIFY(!m_window->OK);
        QCOMPARE(m_ui->messages().texts(), QStringList{refusal});
        QCOMPARE(m_data->MainTable.sql(), FilterFixture::orderedSql());
        QCOMPARE(m_data->shownKeys(), keysBefore);
        return;
    }
    QVERIFY(m_window->OK);
    QCOMPARE(m_ui->messages().texts(), QStringList());
    // The whole statement is compared line by line, so typed text added anywhere in it would fail
    // here.
    const QStringList expected = FilterFixture::baseSql()
                                 + QStringList{WhereMarker, QStringLiteral("WHERE "), whereLine(field, operador),
                                               OrderMarker, OrderLine};
    QCOMPARE(m_data->MainTable.sql(), expected);
    const QString v1 = value1.trimmed();
    const QString skeleton = expected.join(u'\n');
    // A value that already occurs in the expected statement would be found there without having
    // been inserted, so the search is skipped for it.
    if (!nulo && !skeleton.contains(v1))
        QVERIFY2(!sqlText.contains(v1), "the typed value is in the statement");
    const db::Params &params = m_data->MainTable.params();
    if (nulo) {
        QVERIFY(!params.find(QStringLiteral("KORVA_FILTRO_1")));
    } else {
        // The filter trims a value before binding it, hence v1 and not value1.
        QCOMPARE(params.value(QStringLiteral("KORVA_FILTRO_1")).toString(), boundPattern(operador, v1));
        if (operador == QLatin1String("ENTRE"))
            QCOMPARE(params.value(QStringLiteral("KORVA_FILTRO_2")).toString(), value2.trimmed());
    }
    if (field == QLatin1String("DOCUMENTO")) {
        QCOMPARE(m_data->shownKeys(), expectedKeys(operador, v1, value2.trimmed()));
    } else {
        // Only NULO gets here on the other kinds: a plain query tells the rows.
        const QString nullKeys = m_data->session.rows(
            QStringLiteral("select chave from korva_fis.inconsistencia_contabilizacao"
                           " where codigo_empresa = 1 and %1 is null order by chave desc").arg(field.toLower()),
            QStringLiteral("chave"));
        // The helper separates rows with semicolons and shownKeys() with commas. The copy is
        // needed because replace() changes the string it is called on.
        QCOMPARE(m_data->shownKeys(), QString(nullKeys).replace(u';', u','));
    }
}

QTEST_MAIN(FilterInjectionTest)
#include "tst_filterinjection.moc"
