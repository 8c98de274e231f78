/*
 * Checks how SQL statements kept as lists of lines are edited around the marker lines for WHERE
 * and ORDER BY. Sort clicks change the list in place through StatementSections, while
 * FilterStatement::build returns the statement, its ORDER BY section and its bound values apart,
 * so a caller has to join statement and orderBy again before the next edit. SearchCondition::build
 * makes one WHERE line and one value, and replaceSearchCondition puts such a line into the list.
 * Table-driven tests compare whole lines, blanks included, and the remaining tests chain edits to
 * show that one section survives a change to the other.
 */
#include "FilterStatement.h"
#include "SearchCondition.h"
#include "StatementSections.h"

#include <QDateTime>
#include <QTest>

using namespace korva;
using korva::db::FieldKind;

namespace {

// Five lines without a marker, so whatever an edit adds starts at index 5. The tests split their
// results at sheetList.size(), which means a start statement has to begin with exactly these
// lines.
const QStringList sheetList = {"select /*PRG#7206*/", "       v.*,", "       0 imprimir", "  from (", "        ) v"};

// Takes the list by value, so orderBy edits a copy and the shared constant stays intact. Each
// field is applied to the result of the click before it, which is what exposes sections that would
// otherwise pile up.
QStringList clicks(QStringList sql, StatementSections::Orderer who, const QStringList &fields)
{
    for (const QString &f : fields)
        StatementSections::orderBy(sql, f, who);
    return sql;
}

// Passed to FilterStatement::build as the callback that decides how a typed value is read. A name
// that is not listed counts as Text, so DESCRICAO, TIPO and CAMINHO_DOCUMENTO take words, while
// DATA needs a date and FATOR a number.
FieldKind kindOf(const QString &field)
{
    if (field == QLatin1String("FATOR") || field == QLatin1String("ID_FICHA_TECNICA"))
        return FieldKind::Number;
    if (field == QLatin1String("DATA"))
        return FieldKind::DateTime;
    if (field == QLatin1String("CODIGO"))
        return FieldKind::Integer;
    if (field == QLatin1String("ARQUIVO_PDF"))
        return FieldKind::Blob;
    return FieldKind::Text;
}

} // namespace

// The marker rules by which title clicks, the filter and the search dialog edit statements.
class StatementSectionsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test function. The number rows depend on it: with
    // Brazilian separators "1,5" is one and a half and "1.000" is a thousand, whatever locale the
    // machine has.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void titleClicks_data();
    void titleClicks();
    void filterLines_data();
    void filterLines();
    void filterKeepsOrderAndReplacesItsOwnSection();
    void filterSkipsMarkersOnTheFirstLine();
    void filterRefusesBadValues_data();
    void filterRefusesBadValues();
    void typedTextIsNeverSql();
    void searchCondition_data();
    void searchCondition();
    void searchKeepsTheSortAndSortKeepsTheSearch();
};

void StatementSectionsTest::titleClicks_data()
{
    // The enum travels as an int because QFETCH has to name the same type as the column;
    // titleClicks casts it back.
    QTest::addColumn<int>("who");
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("appended");

    const int browse = int(StatementSections::Orderer::Browse);
    const int editor = int(StatementSections::Orderer::Editor);
    QTest::newRow("browse, no markers: exactly three lines") << browse << sheetList << QStringList{"DESCRICAO"}
                                                             << QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\""};
    // Clicks on A, B and C run one after another, and only C may remain. A second ORDER BY line
    // would make the statement invalid SQL.
    QTest::newRow("browse, many clicks: one section at the end")
        << browse << sheetList << QStringList{"A", "B", "C"}
        << QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"C\""};
    // The WHERE marker is already there, so Browse adds just the ORDER BY marker and its line,
    // after the last line of the filter.
    QTest::newRow("browse after a filter keeps the filter")
        << browse << (sheetList + QStringList{"/* Clausula WHERE */", "WHERE ", "  \"TIPO\" = :KORVA_FILTRO_1"})
        << QStringList{"TIPO"}
        << QStringList{"/* Clausula WHERE */", "WHERE ", "  \"TIPO\" = :KORVA_FILTRO_1", "/* Clausula ORDER BY */", "ORDER BY \"TIPO\""};
    // In SQL a double quote inside a quoted identifier is written twice. A"B thus becomes "A""B";
    // left single, the quote would end the name after A.
    QTest::newRow("quote inside a name is doubled") << browse << sheetList << QStringList{"A\"B"}
                                                    << QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\"\"B\""};
    QTest::newRow("editor, two clicks: one of each line")
        << editor << sheetList << QStringList{"ORDEM", "ORDEM"}
        << QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"ORDEM\""};
    // Editor differs from Browse here: it does not reuse the marker that the start list ends with,
    // so two WHERE markers are expected. The row above shows that repeated Editor clicks still
    // leave one of each line.
    QTest::newRow("editor adds the WHERE marker although one exists")
        << editor << (sheetList + QStringList{"/* Clausula WHERE */"}) << QStringList{"ORDEM"}
        << QStringList{"/* Clausula WHERE */", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"ORDEM\""};
}

void StatementSectionsTest::titleClicks()
{
    QFETCH(int, who);
    QFETCH(QStringList, start);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, appended);
    const QStringList result = clicks(start, StatementSections::Orderer(who), fields);
    // The head is compared on its own first, so a failure tells whether the original statement was
    // damaged or the added section is wrong.
    QCOMPARE(result.mid(0, sheetList.size()), sheetList);
    QCOMPARE(result.mid(sheetList.size()), appended);
}

void StatementSectionsTest::filterLines_data()
{
    // A criterion needs all five strings even when its operator uses fewer, since filterLines
    // indexes c[0] to c[4].
    QTest::addColumn<QList<QStringList>>("criteria"); // conector, campo, operador, valor1, valor2
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("values");

    // Field and value both lose their outer blanks: "DESCRICAO " is quoted as "DESCRICAO" and "
    // Camisa " is bound as Camisa. With the blank kept inside the quotes, the name would refer to
    // a different column.
    QTest::newRow("igual on text")
        << QList<QStringList>{{"E", "DESCRICAO ", "IGUAL", " Camisa ", ""}}
        << QStringList{"  \"DESCRICAO\" = :KORVA_FILTRO_1"} << QStringList{"Camisa"};
    QTest::newRow("two joined by OU")
        << QList<QStringList>{{"E", "TIPO", "IGUAL", "P", ""}, {"OU", "TIPO", "IGUAL", "C", ""}}
        << QStringList{"  \"TIPO\" = :KORVA_FILTRO_1", "OR  \"TIPO\" = :KORVA_FILTRO_2"} << QStringList{"P", "C"};
    // The percent signs go into the bound value and not into the SQL line. The three operators
    // therefore give the same LIKE text and differ only in the value: %am%, Ca% and %sa.
    QTest::newRow("contendo, iniciado, finalizado")
        << QList<QStringList>{{"E", "DESCRICAO", "CONTENDO", "am", ""}, {"E", "DESCRICAO", "INICIADO", "Ca", ""},
                              {"E", "DESCRICAO", "FINALIZADO", "sa", ""}}
        << QStringList{"  \"DESCRICAO\" LIKE :KORVA_FILTRO_1", "AND  \"DESCRICAO\" LIKE :KORVA_FILTRO_2",
                       "AND  \"DESCRICAO\" LIKE :KORVA_FILTRO_3"}
        << QStringList{"%am%", "Ca%", "%sa"};
    // One criterion can use several parameters. The list is split at the commas, each item is
    // trimmed and stripped of its quotes, and three items give the numbers 1 to 3.
    QTest::newRow("dentro with quoted items")
        << QList<QStringList>{{"E", "TIPO", "DENTRO", "'P', C ,'X'", ""}}
        << QStringList{"  \"TIPO\" IN (:KORVA_FILTRO_1, :KORVA_FILTRO_2, :KORVA_FILTRO_3)"} << QStringList{"P", "C", "X"};
    QTest::newRow("entre on a number in the user's format")
        << QList<QStringList>{{"E", "FATOR", "ENTRE", "1,5", "1.000"}}
        << QStringList{"  \"FATOR\" BETWEEN :KORVA_FILTRO_1 AND :KORVA_FILTRO_2"} << QStringList{"1.5", "1000"};
    // The typed word is dropped without taking a parameter number, so the list of values stays
    // empty. The blank after NULL belongs to the expected line.
    QTest::newRow("nulo takes no value")
        << QList<QStringList>{{"E", "CAMINHO_DOCUMENTO", "NULO", "ignored", ""}}
        << QStringList{"  \"CAMINHO_DOCUMENTO\" IS NULL "} << QStringList{};
    QTest::newRow("integer and other kinds take a number")
        << QList<QStringList>{{"E", "CODIGO", "IGUAL", "7", ""}, {"OU", "ARQUIVO_PDF", "DIFERENTE", "2,5", ""}}
        << QStringList{"  \"CODIGO\" = :KORVA_FILTRO_1", "OR  \"ARQUIVO_PDF\" <> :KORVA_FILTRO_2"} << QStringList{"7", "2.5"};
    // A connector on the first criterion would leave "WHERE OR", so OU has no effect there.
    // Operators are matched without regard to case or outer blanks, and " E" still gives AND.
    QTest::newRow("first connector ignored, blanks around the words")
        << QList<QStringList>{{"OU", " TIPO", " igual ", "P", ""}, {" E", "TIPO", "DIFERENTE", "C", ""}}
        << QStringList{"  \"TIPO\" = :KORVA_FILTRO_1", "AND  \"TIPO\" <> :KORVA_FILTRO_2"} << QStringList{"P", "C"};
    // Trimming comes before the quotes are removed, and only one pair goes. So ''P'' keeps its
    // inner pair as 'P', and ' C ' keeps the blanks that stood inside the quotes.
    QTest::newRow("dentro item loses one pair of quotes only")
        << QList<QStringList>{{"E", "TIPO", "DENTRO", " ''P'' , ' C ' ", ""}}
        << QStringList{"  \"TIPO\" IN (:KORVA_FILTRO_1, :KORVA_FILTRO_2)"} << QStringList{"'P'", " C "};
    // 05/03/2025 has to become 5 March; read month first it would be 3 May, which is also a valid
    // date and would go unnoticed without this row.
    QTest::newRow("date read day first")
        << QList<QStringList>{{"E", "DATA", "MAIOR IGUAL", "05/03/2025", ""}}
        << QStringList{"  \"DATA\" >= :KORVA_FILTRO_1"} << QStringList{"2025-03-05"};
}

void StatementSectionsTest::filterLines()
{
    QFETCH(QList<QStringList>, criteria);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, values);
    std::vector<FilterCriterion> rows;
    for (const QStringList &c : criteria)
        rows.push_back({c[0], c[1], c[2], c[3], c[4]});
    const FilterStatement f = FilterStatement::build(sheetList, rows, kindOf);
    QCOMPARE(f.statement.mid(0, sheetList.size()), sheetList);
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    QCOMPARE(f.statement.mid(sheetList.size()), (QStringList{"/* Clausula WHERE */", "WHERE "} + lines));
    QStringList bound;
    // Values are read by position, which has to follow the parameter numbers. Dates are cut to the
    // day, and doubles go through QString::number, which writes a decimal point in any locale, so
    // 1,5 is compared as "1.5".
    for (int i = 0; i < f.values.count(); ++i) {
        const QVariant v = f.values.at(i).value;
        bound << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                  : v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                    : v.toString());
    }
    QCOMPARE(bound, values);
}

void StatementSectionsTest::filterKeepsOrderAndReplacesItsOwnSection()
{
    // Sorting first puts an ORDER BY section into the input, which build then has to lift out
    // whole, marker included, so that the WHERE lines can go in front of it.
    QStringList sql = clicks(sheetList, StatementSections::Orderer::Browse, {"DESCRICAO"});
    FilterStatement first = FilterStatement::build(sql, {{"E", "TIPO", "IGUAL", "P", ""}}, kindOf);
    QCOMPARE(first.orderBy, (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\""}));
    sql = first.statement + first.orderBy;
    FilterStatement second = FilterStatement::build(sql, {{"E", "TIPO", "IGUAL", "C", ""}}, kindOf);
    // QStringList::count compares complete elements, so this counts lines equal to "WHERE " with
    // its trailing blank. A second filter that added its section instead of replacing the first
    // would give 2.
    QCOMPARE((second.statement + second.orderBy).count(QStringLiteral("WHERE ")), 1);
    QCOMPARE(second.orderBy, first.orderBy);
    FilterStatement none = FilterStatement::build(second.statement + second.orderBy, {}, kindOf);
    QCOMPARE(none.statement, sheetList); // an empty table removes the section, marker included
    QCOMPARE(none.values.count(), 0);
}

// A marker on line 0 is part of the statement's head, not a section of its own.
void StatementSectionsTest::filterSkipsMarkersOnTheFirstLine()
{
    const QStringList head{"select /* Clausula WHERE */ /* Clausula ORDER BY */ v.*", "  from korva_pcp.ficha_tecnica v"};
    const FilterStatement f = FilterStatement::build(head, {{"E", "TIPO", "NULO", "", ""}}, kindOf);
    QCOMPARE(f.orderBy, QStringList());
    QCOMPARE(f.statement, head + QStringList({"/* Clausula WHERE */", "WHERE ", "  \"TIPO\" IS NULL "}));

    const QStringList sectioned = head + QStringList{"/* Clausula WHERE */", "WHERE ", "  \"TIPO\" IS NULL ",
                                                     "/* Clausula ORDER BY */", "ORDER BY \"TIPO\""};
    const FilterStatement g = FilterStatement::build(sectioned, {}, kindOf);
    QCOMPARE(g.statement, head);
    QCOMPARE(g.orderBy, (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"TIPO\""}));
}

void StatementSectionsTest::filterRefusesBadValues_data()
{
    QTest::addColumn<QList<QStringList>>("criteria"); // conector, campo, operador, valor1, valor2
    QTest::addColumn<bool>("isDate");
    QTest::newRow("31/02/2020") << QList<QStringList>{{"E", "DATA", "IGUAL", "31/02/2020", ""}} << true;
    QTest::newRow("words for a date") << QList<QStringList>{{"E", "DATA", "IGUAL", "ontem", ""}} << true;
    // LIKE needs a text pattern, so it is refused on a date field even when the typed text looks
    // like a year; the number row with INICIADO follows the same rule.
    QTest::newRow("like on a date") << QList<QStringList>{{"E", "DATA", "CONTENDO", "2020", ""}} << true;
    QTest::newRow("second date of entre") << QList<QStringList>{{"E", "DATA", "ENTRE", "01/01/2020", "32/01/2020"}} << true;
    QTest::newRow("words for a number") << QList<QStringList>{{"E", "FATOR", "IGUAL", "dois", ""}} << false;
    // Blanks alone are no number and must not pass as zero, which would quietly filter on FATOR >
    // 0.
    QTest::newRow("empty number") << QList<QStringList>{{"E", "FATOR", "MAIOR", "  ", ""}} << false;
    QTest::newRow("like on a number") << QList<QStringList>{{"E", "FATOR", "INICIADO", "1", ""}} << false;
    QTest::newRow("one word in a number list") << QList<QStringList>{{"E", "FATOR", "DENTRO", "1, dois, 3", ""}} << false;
    // A double can hold NaN, but comparing with it selects nothing meaningful, so being readable
    // as a double is not enough.
    QTest::newRow("not a finite number") << QList<QStringList>{{"E", "FATOR", "IGUAL", "nan", ""}} << false;
    // The bad number comes first, yet the date error has to win. The build therefore cannot stop
    // at the first bad criterion; it must find the date problem before it reports the number.
    QTest::newRow("a bad date after a bad number still is the date")
        << QList<QStringList>{{"E", "FATOR", "IGUAL", "dois", ""}, {"E", "DATA", "IGUAL", "31/02/2020", ""}} << true;
}

void StatementSectionsTest::filterRefusesBadValues()
{
    QFETCH(QList<QStringList>, criteria);
    QFETCH(bool, isDate);
    std::vector<FilterCriterion> rows;
    for (const QStringList &c : criteria)
        rows.push_back({c[0], c[1], c[2], c[3], c[4]});
    if (isDate)
        QVERIFY_THROWS_EXCEPTION(InvalidFilterDate, FilterStatement::build(sheetList, rows, kindOf));
    else
        QVERIFY_THROWS_EXCEPTION(InvalidFilterValue, FilterStatement::build(sheetList, rows, kindOf));
}

void StatementSectionsTest::typedTextIsNeverSql()
{
    // Holds a quote, comment openers, a colon name and a semicolon, each of which would change the
    // statement if it were pasted in. It has no outer blanks, so trimming returns it unchanged.
    const QString hostile = QStringLiteral("x' OR 1=1 -- /* :ID_FICHA_TECNICA ; DROP");
    const FilterStatement f = FilterStatement::build(sheetList, {{"E", "DESCRICAO", "IGUAL", hostile, ""}}, kindOf);
    QVERIFY(!f.statement.join(u'\n').contains(QLatin1String("OR 1=1")));
    QCOMPARE(f.values.value(FilterStatement::parameterName(1)).toString(), hostile.trimmed());
    // The column title goes into the line as a quoted name and the typed text only into the value.
    // Identico leaves both sides without a case function, so the value can be compared letter by
    // letter.
    const SearchCondition s = SearchCondition::build(QStringLiteral("Descrição"), QStringLiteral("="), hostile,
                                                     SearchCondition::CaseMode::Identico);
    QCOMPARE(s.line, QStringLiteral("WHERE \"Descrição\" = :WordSearch"));
    QCOMPARE(s.value, hostile);
}

void StatementSectionsTest::searchCondition_data()
{
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    const int upper = int(SearchCondition::CaseMode::Maiusculas);
    const int lower = int(SearchCondition::CaseMode::Minusculas);
    const int exact = int(SearchCondition::CaseMode::Identico);
    // After trimming, only the letters a to z change case: "ação" becomes "AçãO", with ç and ã
    // left small. A full Unicode conversion would give "AÇÃO" and fail here.
    QTest::newRow("contendo upper keeps accents") << "Contendo" << " ação " << upper
                                                 << "WHERE Upper(\"Descrição\") LIKE :WordSearch" << "%AçãO%";
    QTest::newRow("iniciado lower") << "Iniciado" << "CAMISA" << lower << "WHERE Lower(\"Descrição\") LIKE :WordSearch" << "camisa%";
    QTest::newRow("finalizado exact") << "Finalizado" << "Polo" << exact << "WHERE \"Descrição\" LIKE :WordSearch" << "%Polo";
    // Trimming leaves an empty text between the two percent signs. The pattern %% matches any
    // string, but LIKE is not true for null, so rows without a description drop out.
    QTest::newRow("blanks only match every non-null") << "Contendo" << "   \t" << upper
                                                      << "WHERE Upper(\"Descrição\") LIKE :WordSearch" << "%%";
    QTest::newRow("comparison operator") << ">=" << "M" << exact << "WHERE \"Descrição\" >= :WordSearch" << "M";
    QTest::newRow("control characters trimmed too") << "=" << "\t\r\nCAMISA \n" << lower << "WHERE Lower(\"Descrição\") = :WordSearch" << "camisa";
    // Typed _ and % are not escaped. "a_b%" becomes "A_B%%", where _ still stands for any one
    // character and the last % comes from Iniciado.
    QTest::newRow("wildcards stay wildcards") << "Iniciado" << "a_b%" << upper << "WHERE Upper(\"Descrição\") LIKE :WordSearch" << "A_B%%";
}

void StatementSectionsTest::searchCondition()
{
    QFETCH(QString, operador);
    QFETCH(QString, typed);
    QFETCH(int, mode);
    QFETCH(QString, line);
    QFETCH(QString, value);
    const SearchCondition c = SearchCondition::build(QStringLiteral("Descrição"), operador, typed, SearchCondition::CaseMode(mode));
    QCOMPARE(c.line, line);
    QCOMPARE(c.value, value);
}

void StatementSectionsTest::searchKeepsTheSortAndSortKeepsTheSearch()
{
    // Starts with both markers present and their sections empty, so each edit has to find its
    // place under its own marker instead of adding another.
    QStringList sql{"SELECT * FROM (", "SELECT codigo \"Código\", nome \"Descrição\" FROM korva_mat.material", ")",
                    "/* Clausula WHERE */", "/* Clausula ORDER BY */"};
    StatementSections::orderBy(sql, QStringLiteral("Código"), StatementSections::Orderer::Search);
    StatementSections::replaceSearchCondition(sql, QStringLiteral("WHERE \"Descrição\" LIKE :WordSearch"));
    // The second search has to overwrite the line of the first. Two WHERE lines under one marker
    // would both name :WordSearch and break the statement.
    StatementSections::replaceSearchCondition(sql, QStringLiteral("WHERE \"Código\" = :WordSearch"));
    QCOMPARE(sql.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE \"Código\" = :WordSearch", "/* Clausula ORDER BY */",
                                      "ORDER BY \"Código\""}));
    StatementSections::orderBy(sql, QStringLiteral("Descrição"), StatementSections::Orderer::Search);
    QCOMPARE(sql.mid(3), (QStringList{"/* Clausula WHERE */", "WHERE \"Código\" = :WordSearch", "/* Clausula ORDER BY */",
                                      "ORDER BY \"Descrição\""}));
}

// Runs with QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(StatementSectionsTest)
#include "tst_statementsections.moc"
