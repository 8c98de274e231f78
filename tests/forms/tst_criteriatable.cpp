/*
 * Checks that a prepared criteria table opens empty with its five columns in order, and that
 * copying replaces the target's rows. The tests fill tables by column position with addCriterion
 * and compare them as one line of text made by contents.
 */
#include "CriteriaTable.h"
#include "Query.h"
#include "SessionFixture.h"
#include "U_Datamodule_Library.h"
#include "UpdateSql.h"

#include <QTest>

using namespace korva;
using korva::forms::CriteriaTable;

namespace {

// Fills one new row from the first column on. A list shorter than the table leaves the later
// columns as append made them.
void addCriterion(db::Query &table, const QStringList &values)
{
    table.append();
    for (int column = 0; column < values.size(); ++column)
        table.field(column).setValue(values[column]);
    table.post();
}

// Reads by row index, so the current row does not move. A null and an empty value look the same
// here, with nothing between the bars.
QString contents(const db::Query &table)
{
    QStringList rows;
    for (int row = 0; row < table.recordCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.fieldCount(); ++column)
            cells << table.rowValue(row, column).toString();
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

} // namespace

class TestCriteriaTable : public QObject {
    Q_OBJECT

private slots:
    void opensEmptyWithTheFiveColumns()
    {
        test::SessionFixture session;
        db::Query table;
        db::UpdateSql update;
        CriteriaTable::prepare(table, update, &session.db());
        table.open();
        QVERIFY(table.isEmpty());
        QStringList names;
        // Upper case makes the check independent of the case in which the names are reported.
        for (int column = 0; column < table.fieldCount(); ++column)
            names << table.field(column).fieldName().toUpper();
        QCOMPARE(names, QStringList({"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"}));
    }

    // Rows live in memory only: applying the comment-only updates writes nothing and
    // fails nowhere, and the copy keeps the rows in order, replacing what was there.
    void copiesRowsByPositionAndReplacesTheDestination()
    {
        test::SessionFixture session;
        db::Query source, target;
        db::UpdateSql sourceUpdate, targetUpdate;
        CriteriaTable::prepare(source, sourceUpdate, &session.db());
        CriteriaTable::prepare(target, targetUpdate, &session.db());
        source.open();
        addCriterion(source, {"E", "DESCRICAO", "CONTENDO", "mesa", ""});
        addCriterion(source, {"OU", "ID", "ENTRE", "1", "9"});
        source.applyUpdates();
        source.commitUpdates();
        target.open();
        // A row that must be gone after the copy: it has nothing in common with the source's rows
        // except the connector.
        addCriterion(target, {"E", "OLD", "NULO", "", ""});

        CriteriaTable::copy(source, target);

        // The empty fifth value of the first row shows as nothing between the last bar and the
        // semicolon.
        QCOMPARE(contents(target), QStringLiteral("E|DESCRICAO|CONTENDO|mesa|;OU|ID|ENTRE|1|9"));
        // A query that was not prepared or opened counts as one without rows: the target is
        // emptied but stays open.
        CriteriaTable::copy(db::Query(), target);
        QVERIFY(target.isActive());
        QVERIFY(target.isEmpty());
    }
};

QTEST_MAIN(TestCriteriaTable)
#include "tst_criteriatable.moc"
