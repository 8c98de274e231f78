#include "CaseTable.h"
#include "ToggledSort.h"

using korva::lookup::ToggledSort;
using korva::test::caseTable;

namespace {

// The statement, the clicked field and the statement rebuilt.
struct ToggleCase {
    QString text, field, rebuilt;
};

} // namespace

Q_DECLARE_METATYPE(ToggleCase)

// How the oldest search dialog rewrites its caller's statement on a title click.
class ToggledSortTest : public QObject {
    Q_OBJECT

private slots:
    void statement_data();
    void statement();
};

void ToggledSortTest::statement_data()
{
    caseTable<ToggleCase>({
        {"condition kept, own order replaced",
         {"SELECT a FROM t WHERE x = :p ORDER BY a", "B",
          "SELECT a FROM t where x = :p order by \"B\" ASC /* ORDER ASC */"}},
        {"the same ascending sort turns descending",
         {"SELECT a FROM t where x = :p order by \"B\" ASC /* ORDER ASC */", "B",
          "SELECT a FROM t where x = :p order by \"B\" DESC /* ORDER DESC */"}},
        {"descending turns ascending again",
         {"SELECT a FROM t where x = :p order by \"B\" DESC /* ORDER DESC */", "B",
          "SELECT a FROM t where x = :p order by \"B\" ASC /* ORDER ASC */"}},
        {"another column starts ascending",
         {"SELECT a FROM t where x = :p order by \"B\" ASC /* ORDER ASC */", "A",
          "SELECT a FROM t where x = :p order by \"A\" ASC /* ORDER ASC */"}},
        {"keywords in any case",
         {"select a from t Where x = 1 Order By a", "A", "select a from t where x = 1 order by \"A\" ASC /* ORDER ASC */"}},
        {"no condition", {"SELECT a FROM t ORDER BY a", "A", "SELECT a FROM t order by \"A\" ASC /* ORDER ASC */"}},
        {"neither condition nor order", {"SELECT a FROM t", "A", "SELECT a FROM t order by \"A\" ASC /* ORDER ASC */"}},
        {"blank condition dropped",
         {"SELECT a FROM t WHERE \n ORDER BY a", "A", "SELECT a FROM t order by \"A\" ASC /* ORDER ASC */"}},
        {"lines kept, condition trimmed",
         {"SELECT a\nFROM t\nWHERE x = :p\n", "A", "SELECT a\nFROM t where x = :p order by \"A\" ASC /* ORDER ASC */"}},
        {"order by before the where: the condition runs to the end",
         {"SELECT * FROM (SELECT a FROM t ORDER BY a) v WHERE a > 1", "A",
          "SELECT * FROM (SELECT a FROM t ORDER BY a) v where a > 1 order by \"A\" ASC /* ORDER ASC */"}},
        {"quote inside the name doubled",
         {"SELECT a FROM t", "A\"B", "SELECT a FROM t order by \"A\"\"B\" ASC /* ORDER ASC */"}},
    });
}

void ToggledSortTest::statement()
{
    QFETCH(ToggleCase, c);
    QCOMPARE(ToggledSort::statement(c.text, c.field), c.rebuilt);
}

QTEST_GUILESS_MAIN(ToggledSortTest)
#include "tst_toggledsort.moc"
