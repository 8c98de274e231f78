/*
 * Exercises a dataset query class against a real database, fixing how it opens, moves, edits,
 * caches changes and writes them back. Tests start from three stored units, KG, M and PC, and a
 * query with cached updates whose insert, modify and delete statements come from an UpdateSql
 * object. A posted edit stays in the query until applyUpdates() sends it to the database, and it
 * counts as pending until commitUpdates(). The save helper puts those two calls around a
 * transaction, while table() reads the stored rows past the query, so a test can compare what is
 * held with what is written.
 */
#include "DataSource.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Query.h"
#include "DatabaseFixture.h"
#include "SkipOrFail.h"
#include "UpdateSql.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace korva::db;

// The dataset layer on a real table: units of measure (text key).
class QueryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each data row of a
    // data-driven one, so no test sees the rows or edits of another.
    void init();
    void cleanup();

    void opensWithFieldsKindsAndRows();
    void navigationAndLocate();
    void parametersComeFromTheStatement();
    void eventsInOrder();
    void cachedUpdatesEndToEnd();
    void failedApplyLeavesTableAndCacheForRetry();
    // Qt Test pairs a test with the slot of the same name plus _data. The data slot runs before
    // init(), so it must not touch m_fixture or m_query.
    void outerTransactionIsJoined_data();
    void outerTransactionIsJoined();
    void modifyOfVanishedRowIsAnError_data();
    void modifyOfVanishedRowIsAnError();
    void cancelUpdatesBringsEverythingBack();
    void inMemoryRowsAreNeverWritten();
    void oldValuesAndBlobFlag();
    void dataSourceNotifies();
    void disabledControlsHearOnceAfterwards_data();
    void disabledControlsHearOnceAfterwards();
    void closeDataSetsClosesEveryQuery();
    void queryHoldsWhatTheCursorReads_data();
    void queryHoldsWhatTheCursorReads();
    void linesEditedInPlaceAreReadAgain();
    void applyInTransactionIsAllOrNothing_data();
    void applyInTransactionIsAllOrNothing();

private:
    QString table();
    void saveInTransaction(Query &query);
    // The query is built on the fixture's database, so the fixture has to outlive it. Members are
    // destroyed in reverse order, which keeps that true even without cleanup().
    std::unique_ptr<korva::test::DatabaseFixture> m_fixture;
    std::unique_ptr<Query> m_query;
    // The query is given the address of this object, so init() assigns new contents in place
    // instead of creating another one.
    UpdateSql m_update;
};

void QueryTest::init()
{
    // The engine check stands before the fixture is created, so nothing tries to open a database
    // ahead of it.
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fixture = std::make_unique<korva::test::DatabaseFixture>();
    m_fixture->open();
    Database &db = m_fixture->db();
    // The three rows are in key order, which is also the order of the query: KG is row 1, M is row
    // 2 and PC is row 3. Many expectations below count on that.
    db.execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('KG', 'Quilograma')"));
    db.execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('M', 'Metro')"));
    db.execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('PC', 'Peça')"));
    m_query = std::make_unique<Query>(&db);
    m_query->setObjectName(QStringLiteral("Q_Unidade"));
    m_query->setSql({QStringLiteral("select u.codigo_unidade_medida, u.descricao"), QStringLiteral("  from korva_mat.unidade_medida u"),
                     QStringLiteral(" order by 1")});
    // With cached updates a post changes just the rows held by the query; the table is written by
    // applyUpdates().
    m_query->setCachedUpdates(true);
    m_update = UpdateSql();
    // Placeholders carry the names of the query's fields and are filled from the row being
    // written.
    m_update.insertSql() = {QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao)"),
                            QStringLiteral("values (:codigo_unidade_medida, :descricao)")};
    // The OLD_ prefix takes the value from before the edit. When the key M becomes MT, the set
    // clause gets MT and the where clause still finds M.
    m_update.modifySql() = {QStringLiteral("update korva_mat.unidade_medida set codigo_unidade_medida = :codigo_unidade_medida,"),
                            QStringLiteral(" descricao = :descricao where codigo_unidade_medida = :OLD_codigo_unidade_medida")};
    // The old key is written in capitals here and in lower case above; both must find the same
    // field, as names are matched without regard to case.
    m_update.deleteSql() = {QStringLiteral("delete from korva_mat.unidade_medida where codigo_unidade_medida = :OLD_CODIGO_UNIDADE_MEDIDA")};
    m_query->setUpdateObject(&m_update);
}

void QueryTest::cleanup()
{
    // The query goes first because it was made with a pointer to the fixture's database.
    m_query.reset();
    m_fixture.reset();
}

// Returns the stored rows as one text ordered by key, such as "KG=Quilograma;M=Metro;PC=Peça". A
// missing description leaves nothing after the sign, as in "MM=".
QString QueryTest::table()
{
    // The read uses the same Database object as the tests, so inside an open transaction it also
    // sees changes not yet committed.
    auto cursor = m_fixture->db().openQuery(
        QStringLiteral("select codigo_unidade_medida || '=' || descricao from korva_mat.unidade_medida order by 1"));
    QStringList rows;
    while (cursor->next())
        rows << cursor->value(0).toString();
    return rows.join(u';');
}

// The save pattern of the screens: join an active transaction or start one.
void QueryTest::saveInTransaction(Query &query)
{
    Database &db = *query.database();
    // The helper does not remember who began the transaction. A transaction joined here is
    // therefore committed or rolled back here too, and the caller finds it ended.
    if (!db.inTransaction())
        db.startTransaction();
    try {
        query.applyUpdates();
        if (db.inTransaction())
            db.commit();
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        // Throwing on skips commitUpdates() below, so after a failure the changes stay pending in
        // the query and can be saved again.
        throw;
    }
    // Pending changes are dropped after the database commit has succeeded; doing it earlier would
    // lose the edits if the commit threw.
    query.commitUpdates();
}

void QueryTest::opensWithFieldsKindsAndRows()
{
    m_query->open();
    QCOMPARE(m_query->state(), Query::State::Browse);
    QCOMPARE(m_query->recordCount(), 3);
    QCOMPARE(m_query->fieldCount(), 2);
    // Field lookup ignores case: this name is mixed and the next is all capitals, while the select
    // list is in lower case. An unknown name throws.
    QCOMPARE(m_query->fieldByName(QStringLiteral("Descricao")).kind(), FieldKind::Text);
    QCOMPARE(m_query->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString(), QStringLiteral("KG"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_query->fieldByName(QStringLiteral("nada")));
    Query numbers(&m_fixture->db());
    // Expressions without a table fix the mapping of types: 2.5 is a number, the whole number 1
    // also arrives as a double, and sysdate is a date with time.
    numbers.setSql({QStringLiteral("select 2.5 fator, 1 um, null nada, sysdate agora from dual")});
    numbers.open();
    QCOMPARE(numbers.fieldByName(QStringLiteral("fator")).kind(), FieldKind::Number);
    QCOMPARE(numbers.fieldByName(QStringLiteral("um")).value().typeId(), QMetaType::Double);
    QCOMPARE(numbers.fieldByName(QStringLiteral("agora")).kind(), FieldKind::DateTime);
    QVERIFY(numbers.fieldByName(QStringLiteral("nada")).isNull());
}

void QueryTest::navigationAndLocate()
{
    m_query->open();
    QVERIFY(m_query->bof());
    // recNo() counts from 1, unlike rowValue(), which counts rows from 0.
    QCOMPARE(m_query->recNo(), 1);
    m_query->next();
    m_query->next();
    // Two steps from row 1 reach row 3, the last, and eof() is still false. It turns true on the
    // next step, which finds no further row and stays on PC. A loop on !eof() therefore handles
    // the last row too.
    QVERIFY(!m_query->eof());
    m_query->next();
    QVERIFY(m_query->eof());
    QCOMPARE(m_query->fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("Peça"));
    m_query->first();
    QVERIFY(m_query->locate(QStringLiteral("codigo_unidade_medida"), QStringLiteral("M")));
    QCOMPARE(m_query->recNo(), 2);
    // A search without a match returns false and leaves the current row where it was.
    QVERIFY(!m_query->locate(QStringLiteral("codigo_unidade_medida"), QStringLiteral("XX")));
    QCOMPARE(m_query->recNo(), 2);
}

void QueryTest::parametersComeFromTheStatement()
{
    Query q(&m_fixture->db());
    // The two spellings :cod and :COD are one parameter, so a single assignment serves both
    // places.
    q.setSql({QStringLiteral("select descricao from korva_mat.unidade_medida where codigo_unidade_medida = :cod or descricao = :COD")});
    QVERIFY_THROWS_EXCEPTION(DatabaseError, q.paramByName(QStringLiteral("outro")));
    q.paramByName(QStringLiteral("cod")).value = QStringLiteral("M");
    q.open();
    QCOMPARE(q.recordCount(), 1);
    q.close();
    // Appending a line changes the parameter list but not the value given to cod. Since "and"
    // binds tighter than "or", the condition reads key = 'M' or (description = 'M' and :extra is
    // null), which still finds the one row M.
    q.sql().append(QStringLiteral("and :extra is null"));
    QCOMPARE(q.paramByName(QStringLiteral("COD")).value.toString(), QStringLiteral("M")); // kept across edits
    q.open();
    QCOMPARE(q.recordCount(), 1);
}

void QueryTest::eventsInOrder()
{
    QStringList log;
    // Builds a handler that appends its name to the log. The log is captured by reference so that
    // all handlers write to the same list, in call order.
    auto record = [&log](const char *name) { return [&log, name](Query &) { log << QLatin1String(name); }; };
    m_query->beforeOpen = record("beforeOpen");
    m_query->afterOpen = record("afterOpen");
    m_query->afterScroll = record("afterScroll");
    m_query->beforeInsert = record("beforeInsert");
    m_query->afterInsert = record("afterInsert");
    m_query->beforePost = record("beforePost");
    m_query->afterPost = record("afterPost");
    m_query->beforeEdit = record("beforeEdit");
    m_query->afterEdit = record("afterEdit");
    m_query->afterCancel = record("afterCancel");
    m_query->beforeDelete = record("beforeDelete");
    m_query->afterDelete = record("afterDelete");
    m_query->open();
    m_query->append();
    m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("CX"));
    m_query->post();
    m_query->edit();
    m_query->cancel();
    m_query->deleteRow();
    // The order is part of the contract for handlers: append() scrolls after afterInsert,
    // deleteRow() scrolls after afterDelete, and cancel() of an edit does not scroll. Setting a
    // field value adds no entry.
    QCOMPARE(log.join(u','), QStringLiteral("beforeOpen,afterOpen,afterScroll,beforeInsert,afterInsert,afterScroll,beforePost,afterPost,"
                                            "beforeEdit,afterEdit,afterCancel,beforeDelete,afterDelete,afterScroll"));
    // A failing before-post keeps the row in edit.
    m_query->first();
    // An exception from the handler leaves post() before the row is accepted, so the input is
    // still there to be corrected.
    m_query->beforePost = [](Query &) { throw DatabaseError(QStringLiteral("recusado")); };
    m_query->edit();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_query->post());
    QCOMPARE(m_query->state(), Query::State::Edit);
}

// Covers one insert, one modify that changes the key and one delete in a single save.
void QueryTest::cachedUpdatesEndToEnd()
{
    m_query->open();
    m_query->append();
    m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("CX"));
    m_query->fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("Caixa"));
    m_query->post();
    m_query->locate(QStringLiteral("codigo_unidade_medida"), QStringLiteral("M"));
    m_query->edit();
    m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("MT")); // the key itself
    m_query->post();
    m_query->locate(QStringLiteral("codigo_unidade_medida"), QStringLiteral("PC"));
    m_query->deleteRow();
    QVERIFY(m_query->updatesPending());
    QCOMPARE(table(), QStringLiteral("KG=Quilograma;M=Metro;PC=Peça")); // nothing written before the save
    saveInTransaction(*m_query);
    QVERIFY(!m_query->updatesPending());
    // All three changes arrive together: CX is new, M is stored as MT with its description
    // unchanged, and PC is gone.
    QCOMPARE(table(), QStringLiteral("CX=Caixa;KG=Quilograma;MT=Metro"));
    QVERIFY(!m_fixture->db().inTransaction());
}

void QueryTest::failedApplyLeavesTableAndCacheForRetry()
{
    m_query->open();
    // The query opens on KG, so this edit is a valid modify that gets written before the insert
    // below fails.
    m_query->edit();
    m_query->fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("Quilo"));
    m_query->post();
    m_query->append();
    m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("M")); // duplicate key
    m_query->post();
    // Taken before the save, while both changes exist in the query alone, so it is the state the
    // rollback has to restore.
    const QString before = table();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, saveInTransaction(*m_query));
    QCOMPARE(table(), before); // the first, successful modify was rolled back too
    QVERIFY(!m_fixture->db().inTransaction());
    QVERIFY(m_query->updatesPending());
    // The user fixes the cause and saves again.
    m_query->last();
    m_query->edit();
    m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("MM"));
    m_query->post();
    saveInTransaction(*m_query);
    // MM ends with a bare sign because its description was never set.
    QCOMPARE(table(), QStringLiteral("KG=Quilo;M=Metro;MM=;PC=Peça"));
}

void QueryTest::outerTransactionIsJoined_data()
{
    QTest::addColumn<bool>("innerFails");
    QTest::newRow("inner save commits the outer work") << false;
    QTest::newRow("inner failure rolls the outer work back") << true;
}

void QueryTest::outerTransactionIsJoined()
{
    QFETCH(bool, innerFails);
    Database &db = m_fixture->db();
    // The row L belongs to the outer transaction and is not committed yet, so its fate shows what
    // the inner save did to that transaction.
    db.startTransaction();
    db.execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('L', 'Litro')"));
    m_query->open();
    m_query->append();
    // KG already exists, so it makes the insert fail on the duplicate key; CX is free and lets it
    // pass.
    m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(innerFails ? QStringLiteral("KG") : QStringLiteral("CX"));
    m_query->post();
    if (innerFails)
        QVERIFY_THROWS_EXCEPTION(DatabaseError, saveInTransaction(*m_query));
    else
        saveInTransaction(*m_query);
    QVERIFY(!db.inTransaction()); // the inner code ended the outer transaction
    // L shares the outcome of the inner save: stored when it succeeds, gone when it fails.
    QCOMPARE(table().contains(QLatin1String("L=Litro")), !innerFails);
}

void QueryTest::modifyOfVanishedRowIsAnError_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("modify") << false;
    QTest::newRow("delete") << true;
}

void QueryTest::modifyOfVanishedRowIsAnError()
{
    QFETCH(bool, deleting);
    m_query->open();
    // The row is deleted after the query has read it, as another user might do. The query still
    // holds KG and lets it be edited or deleted.
    m_fixture->db().execSql(QStringLiteral("delete from korva_mat.unidade_medida where codigo_unidade_medida = 'KG'"));
    if (deleting) {
        m_query->deleteRow();
    } else {
        m_query->edit();
        m_query->fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("x"));
        m_query->post();
    }
    try {
        saveInTransaction(*m_query);
        QFAIL("a change of a vanished row was taken as done");
    } catch (const DatabaseError &e) {
        // The update or delete matches no row, which SQL itself does not treat as an error. The
        // layer has to notice it and throw a message with this wording.
        QVERIFY2(e.message().contains(QStringLiteral("alterado ou excluído")), qPrintable(e.message()));
    }
    // The failed change is kept, so the caller can still decide to cancel or retry it.
    QVERIFY(m_query->updatesPending());
}

void QueryTest::cancelUpdatesBringsEverythingBack()
{
    m_query->open();
    m_query->moveTo(2);
    m_query->deleteRow();
    m_query->first();
    m_query->edit();
    m_query->fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("mudou"));
    m_query->post();
    m_query->append();
    m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("NOVO"));
    m_query->post();
    // Takes back a delete, a modify and an insert in one call. The deleted row has to return to
    // its old place, since the rows are compared in order below.
    m_query->cancelUpdates();
    QVERIFY(!m_query->updatesPending());
    QStringList rows;
    for (m_query->first(); !m_query->eof(); m_query->next())
        rows << m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).asString() + u'='
                    + m_query->fieldByName(QStringLiteral("descricao")).asString();
    QCOMPARE(rows.join(u';'), QStringLiteral("KG=Quilograma;M=Metro;PC=Peça"));
    // An inserted row that is deleted again leaves nothing to write.
    m_query->append();
    m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("X"));
    m_query->post();
    // The insert was never written, so deleting the row cancels it out and no statement is left to
    // send.
    m_query->deleteRow();
    QVERIFY(!m_query->updatesPending());
}

void QueryTest::inMemoryRowsAreNeverWritten()
{
    Query criteria(&m_fixture->db());
    // The condition 1 = 0 yields the five columns without any row, which gives an empty list to
    // fill in memory.
    criteria.setSql({QStringLiteral("select  rpad(' ',2) conector, "), QStringLiteral("rpad(' ',30) campo,"),
                     QStringLiteral("rpad(' ',15) operador,"), QStringLiteral("rpad(' ',40) valor1,"),
                     QStringLiteral("rpad(' ',40) valor2"), QStringLiteral("from dual"), QStringLiteral("where 1 = 0")});
    UpdateSql comments;
    // The statements hold nothing but a comment, so applying them changes no table. applyUpdates()
    // must accept this without an error.
    comments.modifySql() = {QStringLiteral("/* inserido para permitir alterar */")};
    comments.insertSql() = {QStringLiteral("/* inserido para permitir inserir */")};
    comments.deleteSql() = {QStringLiteral("/* inserido para permitir excluir */")};
    criteria.setCachedUpdates(true);
    criteria.setUpdateObject(&comments);
    criteria.open();
    QCOMPARE(criteria.fieldCount(), 5);
    QVERIFY(criteria.isEmpty());
    criteria.append();
    criteria.fieldByName(QStringLiteral("CAMPO")).setValue(QStringLiteral("DESCRICAO"));
    criteria.post();
    criteria.applyUpdates();
    criteria.commitUpdates();
    // Committing the updates must not drop the row: it lives in the query alone and nothing could
    // read it back.
    QCOMPARE(criteria.recordCount(), 1);
    QCOMPARE(criteria.fieldByName(QStringLiteral("campo")).asString(), QStringLiteral("DESCRICAO"));
}

void QueryTest::oldValuesAndBlobFlag()
{
    // This query has no cached updates and no update object; the edit is cancelled, so nothing has
    // to be written.
    Query docs(&m_fixture->db());
    docs.setSql({QStringLiteral("select id_ficha_tecnica, descricao, arquivo_pdf from korva_pcp.ficha_tecnica")});
    m_fixture->db().execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, tipo, descricao, fator) values (1, 'P', 'Camisa', 1)"));
    docs.open();
    docs.edit();
    // The references to both fields are used again after cancel(), so they must stay valid and
    // follow the restored row.
    Field &description = docs.fieldByName(QStringLiteral("descricao"));
    description.setValue(QStringLiteral("Camisa polo"));
    QCOMPARE(description.oldValue().toString(), QStringLiteral("Camisa"));
    // A field that was not edited reports its current value as the old one.
    QCOMPARE(docs.fieldByName(QStringLiteral("id_ficha_tecnica")).oldValue().toDouble(), 1.0);
    Field &pdf = docs.fieldByName(QStringLiteral("arquivo_pdf"));
    // The inserted row has no document, so the field must be known as a blob from its column, even
    // when the value is null.
    QVERIFY(pdf.isBlob());
    QVERIFY(!pdf.blobModified());
    pdf.setValue(QByteArray("%PDF"));
    QVERIFY(pdf.blobModified());
    docs.cancel();
    QVERIFY(!pdf.blobModified());
    QCOMPARE(description.asString(), QStringLiteral("Camisa"));
}

void QueryTest::dataSourceNotifies()
{
    DataSource source;
    // The source is attached before the query opens, so it has to hear of the opening as one
    // layout change.
    source.setDataSet(m_query.get());
    QSignalSpy layout(&source, &DataSource::layoutChanged);
    QSignalSpy record(&source, &DataSource::recordChanged);
    QSignalSpy state(&source, &DataSource::stateChanged);
    QSignalSpy data(&source, &DataSource::dataChanged);
    m_query->open();
    QCOMPARE(layout.count(), 1);
    m_query->next();
    // A count of 1 after next() also shows that opening did not announce a record change of its
    // own.
    QCOMPARE(record.count(), 1);
    QVERIFY(source.edit());
    QCOMPARE(m_query->state(), Query::State::Edit);
    m_query->fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("x"));
    QCOMPARE(data.count(), 1);
    // The signal carries the index of the changed field: descricao is the second column, hence 1.
    QCOMPARE(data.takeFirst().at(0).toInt(), 1);
    m_query->cancel();
    // Entering and leaving the edit state account for two changes.
    QVERIFY(state.count() >= 2);
    source.setAutoEdit(false);
    // With automatic editing off, the source refuses and returns false instead of putting the
    // query in edit.
    QVERIFY(!source.edit());
    m_query.reset(); // the source forgets a query that goes away
    QVERIFY(source.dataSet() == nullptr);
}

// Work on many rows with the controls disabled: nothing reaches the data source
// meanwhile, and afterwards each kind of change once (new rows tell of the values).
void QueryTest::disabledControlsHearOnceAfterwards_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<int>("layouts");
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("states");
    QTest::newRow("nothing done") << QStringLiteral("none") << 0 << 0 << 0 << 0;
    // Three rows are edited and posted, but the listener gets one signal of each kind. The state
    // signal comes even though the query is back in browse by then.
    QTest::newRow("every row edited and posted") << QStringLiteral("every row") << 0 << 1 << 1 << 1;
    // A new row changes the layout, and that signal already covers values and position, so both of
    // those stay at 0.
    QTest::newRow("a row appended") << QStringLiteral("append") << 1 << 0 << 0 << 1;
    QTest::newRow("a guard inside another") << QStringLiteral("nested") << 0 << 1 << 1 << 1;
}

void QueryTest::disabledControlsHearOnceAfterwards()
{
    QFETCH(QString, work);
    QFETCH(int, layouts);
    QFETCH(int, values);
    QFETCH(int, records);
    QFETCH(int, states);
    m_query->open();
    DataSource source;
    source.setDataSet(m_query.get());
    QSignalSpy layout(&source, &DataSource::layoutChanged);
    QSignalSpy record(&source, &DataSource::recordChanged);
    QSignalSpy state(&source, &DataSource::stateChanged);
    QSignalSpy data(&source, &DataSource::dataChanged);
    QSignalSpy valuesSpy(&source, &DataSource::valuesChanged);
    // Sums all five signals, so a zero shows complete silence.
    const auto heard = [&] { return layout.count() + record.count() + state.count() + data.count() + valuesSpy.count(); };
    Field &descricao = m_query->fieldByName(QStringLiteral("descricao"));
    {
        // The guard keeps the controls disabled for as long as it lives, so it needs a name; an
        // unnamed result would be destroyed at the end of the statement.
        const auto quiet = m_query->disableControls();
        QVERIFY(m_query->controlsDisabled());
        if (work == QLatin1String("nested")) {
            {
                const auto inner = m_query->disableControls();
                m_query->edit();
                descricao.setValue(QStringLiteral("primeira"));
                m_query->post();
            }
            // The inner guard is gone but the outer one still holds, so its end must neither
            // enable the controls nor send anything.
            QVERIFY(m_query->controlsDisabled());
            QCOMPARE(heard(), 0);
            // Moves off the first row so that the position differs from the start and one record
            // change is due.
            m_query->last();
        }
        if (work == QLatin1String("every row"))
            for (m_query->first(); !m_query->eof(); m_query->next()) {
                m_query->edit();
                descricao.setValue(descricao.asString() + QStringLiteral(" (revista)"));
                m_query->post();
            }
        if (work == QLatin1String("append")) {
            m_query->append();
            m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("CX"));
            m_query->post();
        }
        QCOMPARE(heard(), 0);
    }
    QVERIFY(!m_query->controlsDisabled());
    // The outer guard ended with the block above, and that is when the collected signals are sent.
    QCOMPARE(layout.count(), layouts);
    QCOMPARE(valuesSpy.count(), values);
    QCOMPARE(record.count(), records);
    QCOMPARE(state.count(), states);
    // Changes made while disabled are told through valuesChanged; the signal for a single field is
    // not sent later.
    QCOMPARE(data.count(), 0);
    if (work == QLatin1String("every row"))
        QCOMPARE(m_query->rowValue(2, descricao.index()).toString(), QStringLiteral("Peça (revista)"));
}

void QueryTest::closeDataSetsClosesEveryQuery()
{
    // Both queries were made on the same database, one with cached updates and one without, and
    // closing must reach both.
    Query other(&m_fixture->db());
    other.setSql({QStringLiteral("select * from dual")});
    other.open();
    m_query->open();
    m_fixture->db().closeDataSets();
    QVERIFY(!other.isActive());
    QVERIFY(!m_query->isActive());
}

void QueryTest::queryHoldsWhatTheCursorReads_data()
{
    QTest::addColumn<QString>("sql");
    // The fixed order in both statements lets two separate runs be compared row by row.
    QTest::newRow("numbers, dates, repeated, unique, long and missing texts")
        << "select chave, numero, data, caracter, chave || ' ' || caracter junto from korva.clausula_in order by chave";
    QTest::newRow("large objects") << "select id_ficha_tecnica, descricao, arquivo_pdf, fator from korva_pcp.ficha_tecnica order by 1";
}

// The rows a query keeps are the values its cursor reads, each of the same type, and
// its fields hand them out typed by their kind.
void QueryTest::queryHoldsWhatTheCursorReads()
{
    QFETCH(QString, sql);
    Database &db = m_fixture->db();
    // Odd rows get distinct texts, even ones share "fixo" and multiples of 7 have none. The long
    // text is set last, so row 70 gets 300 letters and "70" rather than a null.
    for (int i = 1; i <= 150; ++i) {
        // Repeats in one column and new texts in another, long ones and accents, so that a
        // column both shares its texts and stops trying.
        QString text = i % 7 == 0 ? QString() : i % 2 ? QStringLiteral("linha %1 ação").arg(i) : QStringLiteral("fixo");
        if (i % 10 == 0)
            text = QString(300, u'x') + QString::number(i);
        // The number is a quarter of i, so fractions occur. Every third row has a date: i = 3
        // gives 4 January 2025 at 03:30. The day stays within 1 to 28 and is valid.
        db.execSql(QStringLiteral("insert into korva.clausula_in (chave, numero, data, caracter) values (:c, :n, :d, :t)"),
                   {{"c", i}, {"n", i / 4.0}, {"d", i % 3 ? QVariant() : QVariant(QDateTime(QDate(2025, 1, 1 + i % 28), QTime(i % 24, 30)))},
                    {"t", text}});
    }
    // The second row has no document. The others contain a zero byte, and the explicit length of 6
    // keeps the byte after it, so a blob cut at the zero would show up.
    for (int i = 1; i <= 3; ++i)
        db.execSql(QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, tipo, descricao, fator, arquivo_pdf) "
                                  "values (:i, 'P', :d, 1.5, :b)"),
                   {{"i", i}, {"d", QStringLiteral("Ficha %1").arg(i)}, {"b", i == 2 ? QVariant() : QVariant(QByteArray("%PDF\0x", 6) + QByteArray::number(i))}});
    Query query(&db);
    query.setSql({sql});
    query.open();
    auto cursor = db.openQuery(sql);
    int row = 0;
    for (query.first(); !query.eof(); query.next(), ++row) {
        QVERIFY(cursor->next());
        for (int c = 0; c < cursor->columnCount(); ++c) {
            const QVariant read = cursor->value(c);
            const QVariant held = query.currentValue(c);
            // The type is compared as well, because QVariant can find numbers of different types
            // equal, such as an integer 1 and a double 1.0.
            QVERIFY2(read.typeId() == held.typeId() && read == held,
                     qPrintable(QStringLiteral("row %1, %2: %3 read, %4 held").arg(row).arg(cursor->column(c).name, read.toString(), held.toString())));
            const Field &field = query.field(c);
            QCOMPARE(field.isNull(), read.isNull());
            QCOMPARE(query.rowValue(row, c), field.value());
            // Number fields hand out a double, whatever numeric type the cursor delivered.
            if (field.kind() == FieldKind::Number && !read.isNull())
                QCOMPARE(field.value(), QVariant(read.toDouble()));
            // The typed reads say what value() says, without a QVariant.
            QCOMPARE(field.asFloat(), field.value().toDouble());
            QCOMPARE(field.asDateTime(), field.value().toDateTime());
            // A text view exists for held strings; for other types it must be empty and not a
            // conversion to text.
            if (held.typeId() == QMetaType::QString)
                QCOMPARE(field.textView().toString(), held.toString());
            else
                QVERIFY(field.textView().isEmpty());
        }
    }
    // The query has ended, so the cursor must end too, or the query would have missed rows. The
    // check of row below keeps an empty result from passing.
    QVERIFY(!cursor->next());
    QVERIFY(row > 0);
}

void QueryTest::linesEditedInPlaceAreReadAgain()
{
    m_query->open();
    QCOMPARE(m_query->fieldCount(), 2);
    m_query->close();
    // sql() gives access to the lines themselves, so no setter is called. The next open() has to
    // notice the change and build the fields anew.
    m_query->sql()[0] = QStringLiteral("select u.descricao");
    m_query->open();
    QCOMPARE(m_query->fieldCount(), 1);
    QCOMPARE(m_query->field(0).asString(), QStringLiteral("Metro")); // ordered by the description now
    m_query->close();
    // The last line becomes "order by 1 desc", which turns Metro, Peça, Quilograma around and puts
    // Quilograma first.
    m_query->sql().last().replace(QStringLiteral("1"), QStringLiteral("1 desc"));
    m_query->open();
    QCOMPARE(m_query->field(0).asString(), QStringLiteral("Quilograma"));
}

void QueryTest::applyInTransactionIsAllOrNothing_data()
{
    QTest::addColumn<bool>("failingModify");
    QTest::newRow("an insert fails after two modifies") << false;
    QTest::newRow("the second modify fails") << true;
}

// A failure inside the caller's transaction undoes every change of the call (a modify
// that already ran as well) and leaves the transaction usable.
void QueryTest::applyInTransactionIsAllOrNothing()
{
    QFETCH(bool, failingModify);
    Database &db = m_fixture->db();
    const QString before = table();
    m_query->open();
    m_query->edit();
    m_query->fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("Quilo"));
    m_query->post();
    m_query->next();
    m_query->edit();
    // Decides which statement fails. Either the modify of M takes the key PC, or it only changes
    // the description and passes, and the insert of a second KG below fails.
    m_query->fieldByName(failingModify ? QStringLiteral("codigo_unidade_medida") : QStringLiteral("descricao"))
        .setValue(failingModify ? QStringLiteral("PC") : QStringLiteral("Metro linear")); // PC: a key taken
    m_query->post();
    if (!failingModify) {
        m_query->append();
        m_query->fieldByName(QStringLiteral("codigo_unidade_medida")).setValue(QStringLiteral("KG"));
        m_query->post();
    }
    // The caller opens the transaction and calls applyUpdates() directly, because the save helper
    // would roll everything back itself and hide what the call does.
    db.startTransaction();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_query->applyUpdates());
    QVERIFY(db.inTransaction());
    // Read inside the still open transaction: the modify of KG to "Quilo" had already run, so this
    // shows that the call took it back itself.
    QCOMPARE(table(), before);
    db.execSql(QStringLiteral("insert into korva_mat.unidade_medida (codigo_unidade_medida, descricao) values ('L', 'Litro')"));
    db.commit();
    // The caller's later insert of L is committed, and none of the failed changes come along with
    // it.
    QCOMPARE(table(), QStringLiteral("KG=Quilograma;L=Litro;M=Metro;PC=Peça"));
    // The changes remain in the query, since commitUpdates() was not called.
    QVERIFY(m_query->updatesPending());
}

// Starts the tests with a core application, as no window is needed. The moc file is included at
// the end because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(QueryTest)
#include "tst_query.moc"
