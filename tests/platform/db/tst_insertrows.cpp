// Many rows into one table at once (insertRows): every value arrives as a statement
// would bind it, and the rows stand or fall together like one statement's, on the
// engine under test (PostgreSQL copies them in, SQLite inserts them one by one).

#include "CursorText.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseFixture.h"
#include "InsertRows.h"
#include "Translation.h"
#include "WriteBatch.h"
#include "SkipOrFail.h"

#include <QTest>
#include <memory>
#include <optional>

using korva::db::Database;
using korva::db::DatabaseError;
using Rows = std::vector<std::vector<QVariant>>;

// Lets a test table carry a whole set of rows as one column, as refusesWhatItCannotName_data does.
Q_DECLARE_METATYPE(Rows)

namespace {

const QString kSheets = QStringLiteral("korva_pcp.ficha_tecnica");

} // namespace

// Each test function gets its own database from init(), writes through insertRows or
// execPreparedRows, and reads the result back as text with value() and sheets(). The expected
// counts start from an empty ficha_tecnica table, so a fixture that brought rows along would break
// them.
class InsertRowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valuesArriveAsBound_data();
    void valuesArriveAsBound();
    void manyLargeRowsInOneCall();
    void aFailureWritesNoRowOfTheCall_data();
    void aFailureWritesNoRowOfTheCall();
    void refusesWhatItCannotName_data();
    void refusesWhatItCannotName();
    void preparedRowsRunInOrder_data();
    void preparedRowsRunInOrder();
    void aFailedPreparedRowUndoesTheBatch_data();
    void aFailedPreparedRowUndoesTheBatch();

private:
    // Valid only between init() and cleanup(), as it dereferences the fixture.
    Database &db() { return m_fixture->db(); }
    QString value(const QString &sql);
    QString sheets() { return value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica")); }

    std::unique_ptr<korva::test::DatabaseFixture> m_fixture;
};

void InsertRowsTest::init()
{
    KORVA_OPEN_TEST_DATABASE(m_fixture);
}

void InsertRowsTest::cleanup()
{
    // Qt Test runs cleanup() after each data row, failed ones included, so the next row can use
    // the same keys again.
    m_fixture.reset();
}

QString InsertRowsTest::value(const QString &sql)
{
    auto cursor = db().openQuery(sql);
    // The marker keeps a missing row apart from a cell that is null, which reads as "NULL".
    return cursor->next() ? korva::test::cellText(cursor->value(0)) : QStringLiteral("<no row>");
}

void InsertRowsTest::valuesArriveAsBound_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tab, line feed, carriage return")
        << "descricao" << QVariant(QStringLiteral("a\tb\nc\rd")) << QStringLiteral("a\tb\nc\rd");
    // \N is the default null marker of PostgreSQL's text copy format. As part of a value it must
    // arrive as a backslash and an N, not as null.
    QTest::newRow("backslashes, quotes and the null marker as text")
        << "descricao" << QVariant(QStringLiteral("\\N C:\\x\\ 'q' \"d\"")) << QStringLiteral("\\N C:\\x\\ 'q' \"d\"");
    QTest::newRow("accents") << "descricao" << QVariant(QStringLiteral("Ação Çé µ²")) << QStringLiteral("Ação Çé µ²");
    QTest::newRow("empty text is NULL") << "descricao" << QVariant(QString()) << QStringLiteral("NULL");
    QTest::newRow("NULL") << "descricao" << QVariant() << QStringLiteral("NULL");
    QTest::newRow("fraction") << "fator" << QVariant(2.5) << QStringLiteral("2.5");
    // A double holds 0.1 only approximately, so the value must travel in its short form and not
    // with the digits of the approximation.
    QTest::newRow("fraction without a binary form") << "fator" << QVariant(0.1) << QStringLiteral("0.1");
    QTest::newRow("large whole number") << "fator" << QVariant(qint64(123456789012345)) << QStringLiteral("123456789012345");
    QTest::newRow("negative") << "fator" << QVariant(-7) << QStringLiteral("-7");
    // The length 6 is given because the bytes start with a zero, at which a plain C string would
    // end.
    QTest::newRow("bytes with tab, line feed, backslash and zero")
        << "arquivo_pdf" << QVariant(QByteArray("\x00\t\n\\N\r", 6)) << QStringLiteral("0x00090a5c4e0d");
}

void InsertRowsTest::valuesArriveAsBound()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    korva::db::insertRows(db(), kSheets, {QStringLiteral("id_ficha_tecnica"), column}, {{1, value}});
    // The fetched variable named value hides the method, hence this->.
    QCOMPARE(this->value(QStringLiteral("select %1 from korva_pcp.ficha_tecnica where id_ficha_tecnica = 1").arg(column)),
             expected);
}

void InsertRowsTest::manyLargeRowsInOneCall()
{
    // More than a megabyte: PostgreSQL gets the rows in several chunks.
    Rows rows;
    // Each row carries a 100-letter text and 400 equal bytes, about 1.5 million bytes in all. The
    // contents follow from the id, so the checks below can work out what must have arrived.
    for (int id = 1; id <= 3000; ++id)
        rows.push_back({id, QString(QLatin1Char('a' + id % 26)).repeated(100), QByteArray(400, char(id % 256)), id / 4.0});
    korva::db::insertRows(db(), kSheets,
                          {QStringLiteral("id_ficha_tecnica"), QStringLiteral("descricao"), QStringLiteral("arquivo_pdf"),
                           QStringLiteral("fator")},
                          rows);
    QCOMPARE(sheets(), QStringLiteral("3000"));
    // The ids 1 to 3000 add up to 4,501,500, and a quarter of that is 1,125,375.
    QCOMPARE(value(QStringLiteral("select sum(fator) from korva_pcp.ficha_tecnica")), QStringLiteral("1125375"));
    QCOMPARE(value(QStringLiteral("select count(distinct descricao) from korva_pcp.ficha_tecnica where length(descricao) = 100")),
             QStringLiteral("26"));
    // 2999 % 256 is 183, which is b7 in hexadecimal. A row near the end shows that bytes still
    // match their id late in the copy.
    QCOMPARE(value(QStringLiteral("select arquivo_pdf from korva_pcp.ficha_tecnica where id_ficha_tecnica = 2999")),
             QStringLiteral("0x") + QString(QStringLiteral("b7")).repeated(400));
}

void InsertRowsTest::aFailureWritesNoRowOfTheCall_data()
{
    QTest::addColumn<bool>("inTransaction");
    QTest::newRow("inside a transaction, which goes on") << true;
    QTest::newRow("outside a transaction") << false;
}

void InsertRowsTest::aFailureWritesNoRowOfTheCall()
{
    QFETCH(bool, inTransaction);
    const QString insert = QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica) values (:id)");
    db().execSql(insert, {{QStringLiteral("id"), 1}});
    if (inTransaction)
        db().startTransaction();
    // The third row repeats the key of the row already there.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, korva::db::insertRows(db(), kSheets, {QStringLiteral("id_ficha_tecnica")},
                                                                  {{2}, {3}, {1}, {4}}));
    // The failed call must neither end the caller's transaction nor leave one of its own open.
    QCOMPARE(db().inTransaction(), inTransaction);
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, at least to a savepoint. This insert therefore works only if the call undid its own
    // part.
    db().execSql(insert, {{QStringLiteral("id"), 5}});
    if (inTransaction)
        db().commit();
    auto cursor = db().openQuery(QStringLiteral("select id_ficha_tecnica from korva_pcp.ficha_tecnica order by 1"));
    // Rows 2 and 3 came before the failing one and must be gone too. Only the row from before the
    // call and the one after it remain.
    QCOMPARE(korva::test::rowsText(*cursor, QStringLiteral("#0")), QStringLiteral("1;5"));
}

void InsertRowsTest::refusesWhatItCannotName_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<Rows>("rows");
    const QStringList id{QStringLiteral("id_ficha_tecnica")};
    QTest::newRow("statement in the table name") << "korva_pcp.ficha_tecnica; delete korva_pcp.ficha_tecnica" << id
                                                 << Rows{{1}};
    QTest::newRow("quoted table") << "\"korva_pcp.ficha_tecnica\"" << id << Rows{{1}};
    QTest::newRow("column with a schema")
        << kSheets << QStringList{QStringLiteral("f.id_ficha_tecnica")} << Rows{{1}};
    QTest::newRow("no column") << kSheets << QStringList() << Rows{{}};
    // The first row is complete and only the second lacks a value, so the count of 0 also shows
    // that the good row was not left behind.
    QTest::newRow("a row too short") << kSheets << QStringList{id.first(), QStringLiteral("descricao")} << Rows{{2, "x"}, {1}};
    QTest::newRow("no such table") << "korva_pcp.nao_existe" << id << Rows{{1}};
}

void InsertRowsTest::refusesWhatItCannotName()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(Rows, rows);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, korva::db::insertRows(db(), table, columns, rows));
    QCOMPARE(sheets(), QStringLiteral("0"));
}

// Rows 1..count for the prepared insert below; every seventh without a description,
// so that the bound types change along the way.
Rows numberedRows(int count)
{
    Rows rows;
    // Ids 7, 14, 21 and so on carry a null, so count / 7 rows end up without a description.
    for (int id = 1; id <= count; ++id)
        rows.push_back({id, id % 7 == 0 ? QVariant() : QVariant(QStringLiteral("linha %1").arg(id))});
    return rows;
}

const QString kPreparedInsert =
    QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, descricao) values (:id, :descricao)");

void InsertRowsTest::preparedRowsRunInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inBatch");
    QTest::newRow("one row in a batch") << 1 << true;
    // The row names here and in aFailedPreparedRowUndoesTheBatch_data assume a flush size. If that
    // size changes, the numbers have to be chosen again to hit the same places.
    QTest::newRow("1 201 rows in a batch: three flushes") << 1201 << true;
    QTest::newRow("30 rows outside a batch") << 30 << false;
}

void InsertRowsTest::preparedRowsRunInOrder()
{
    QFETCH(int, count);
    QFETCH(bool, inBatch);
    const korva::db::TranslationPtr insert = db().prepare(kPreparedInsert);
    db().startTransaction();
    qint64 affected = 0;
    {
        // The optional lets one block serve both cases: a batch lives to the end of the block if
        // asked for, and otherwise the rows run without one. The batch must be kept and closed
        // before the commit below.
        std::optional<korva::db::WriteBatch> batch;
        if (inBatch)
            batch.emplace(db().engine());
        affected = db().execPreparedRows(insert, numberedRows(count));
        if (batch)
            batch->keep();
    }
    db().commit();
    // The count covers all flushes together, not just the last one.
    QCOMPARE(affected, qint64(count));
    QCOMPARE(sheets(), QString::number(count));
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica where descricao is null")),
             QString::number(count / 7));
    // Catches a text bound to the wrong id. Rows with a null description make the comparison null
    // and are not counted, which is why they are checked separately above.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica "
                                  "where descricao <> 'linha ' || id_ficha_tecnica")),
             QStringLiteral("0"));
}

void InsertRowsTest::aFailedPreparedRowUndoesTheBatch_data()
{
    QTest::addColumn<int>("failing");
    QTest::newRow("the first row") << 1;
    QTest::newRow("a row inside the second flush") << 700;
    QTest::newRow("the last row") << 1201;
}

void InsertRowsTest::aFailedPreparedRowUndoesTheBatch()
{
    QFETCH(int, failing);
    // Key -1 lies outside the ids 1 to 1201, so only the row changed on purpose can collide with
    // it.
    db().execSql(kPreparedInsert, {{QStringLiteral("id"), -1}, {QStringLiteral("descricao"), QStringLiteral("antes")}});
    Rows rows = numberedRows(1201);
    // failing counts from 1 and the vector from 0.
    rows[size_t(failing - 1)][0] = -1; // the key of the row already there
    const korva::db::TranslationPtr insert = db().prepare(kPreparedInsert);
    db().startTransaction();
    {
        korva::db::WriteBatch batch(db().engine());
        // keep() is not called, so the batch undoes its rows when it goes out of scope.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db().execPreparedRows(insert, rows));
    }
    // The transaction goes on: the batch alone was undone, and the connection answers.
    QVERIFY(db().inTransaction());
    QCOMPARE(sheets(), QStringLiteral("1"));
    // With its own key back, the same set must go through using the same prepared insert, which
    // shows that the failure left the statement usable.
    rows[size_t(failing - 1)][0] = failing;
    {
        korva::db::WriteBatch batch(db().engine());
        QCOMPARE(db().execPreparedRows(insert, rows), qint64(1201));
        batch.keep();
    }
    db().commit();
    // 1201 rows of the second attempt and the one inserted before the transaction.
    QCOMPARE(sheets(), QStringLiteral("1202"));
}

QTEST_GUILESS_MAIN(InsertRowsTest)
#include "tst_insertrows.moc"
