// The demo data of one seed on SQLite and on PostgreSQL: every table holds the same
// rows on both, compared row by row in key order.

#include "CursorText.h"
#include "Cursor.h"
#include "Database.h"
#include "DatabaseFixture.h"
#include "DemoGenerator.h"
#include "DemoTables.h"
#include "SkipOrFail.h"

#include <QTest>
#include <map>
#include <memory>

using korva::test::DatabaseFixture;
using korva::test::TestEngine;

namespace {

constexpr korva::demo::DemoOptions kDemo{300, 4242};

// A value as text; a number, or text that reads as one, in one form whatever the
// engine's type for it (2.50, 2.5 and "2.5" alike).
QString normalised(const QVariant &value)
{
    const QString text = korva::test::cellText(value);
    bool number = false;
    const double parsed = text.toDouble(&number);
    return number ? korva::test::cellText(parsed) : text;
}

// Every row of a table in key order, each as "column=value" pairs by column name.
QStringList tableRows(korva::db::Database &db, const QString &table, const QString &key)
{
    auto cursor = db.openQuery(QStringLiteral("select * from %1 order by %2").arg(table, key));
    QStringList rows;
    while (cursor->next()) {
        std::map<QString, QString> cells;
        for (int i = 0; i < cursor->columnCount(); ++i)
            cells[cursor->column(i).name.toLower()] = normalised(cursor->value(i));
        QStringList row;
        for (const auto &[name, text] : cells)
            row << name + u'=' + text;
        rows << row.join(u'|');
    }
    return rows;
}

} // namespace

class DemoEnginesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameRowsOnBothEngines_data();
    void sameRowsOnBothEngines();

private:
    std::unique_ptr<DatabaseFixture> m_sqlite;
    std::unique_ptr<DatabaseFixture> m_postgres;
};

void DemoEnginesTest::initTestCase()
{
    KORVA_REQUIRE_ENGINE(korva::test::TestEngine::Postgres);
    try {
        m_sqlite = std::make_unique<DatabaseFixture>(TestEngine::Sqlite);
        m_sqlite->open();
        korva::demo::loadDemo(m_sqlite->db(), kDemo);
        m_postgres = std::make_unique<DatabaseFixture>(TestEngine::Postgres);
        m_postgres->open();
        korva::demo::loadDemo(m_postgres->db(), kDemo);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
}

void DemoEnginesTest::cleanupTestCase()
{
    m_postgres.reset();
    m_sqlite.reset();
}

void DemoEnginesTest::sameRowsOnBothEngines_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    for (const korva::test::KeyedTable &t : korva::test::demoTables())
        QTest::newRow(qPrintable(t.table)) << t.table << t.key;
}

void DemoEnginesTest::sameRowsOnBothEngines()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    const QStringList onSqlite = tableRows(m_sqlite->db(), table, key);
    const QStringList onPostgres = tableRows(m_postgres->db(), table, key);
    QVERIFY(!onSqlite.isEmpty());
    for (qsizetype i = 0; i < std::min(onSqlite.size(), onPostgres.size()); ++i)
        QCOMPARE(onPostgres.at(i), onSqlite.at(i));
    QCOMPARE(onPostgres.size(), onSqlite.size());
}

QTEST_GUILESS_MAIN(DemoEnginesTest)
#include "tst_demoengines.moc"
