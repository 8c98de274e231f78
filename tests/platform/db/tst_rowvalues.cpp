#include "Database.h"
#include "Query.h"
#include "RowStore.h"
#include "RowValues.h"
#include "SlabPool.h"

#include <QDateTime>
#include <QTest>

using namespace korva::db;

Q_DECLARE_METATYPE(RowValues::Kind)
Q_DECLARE_METATYPE(FieldKind)

// The packed values of a query's rows and the store that holds them.
class RowValuesTest : public QObject {
    Q_OBJECT

private slots:
    void valuesComeBackAsSet_data();
    void valuesComeBackAsSet();
    void typedAsTheFieldKindSays_data();
    void typedAsTheFieldKindSays();
    void copiesAreDeepAndKeepTheFlags();
    void storeSharesRepeatsAndKeepsTheRest();
    void storeRowsStartNullAndCopyOut();
    void slabsGoBackToThePoolUpToItsLimit();
    void aSessionKeepsTheMemoryOfAList_data();
    void aSessionKeepsTheMemoryOfAList();
};

void RowValuesTest::valuesComeBackAsSet_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<RowValues::Kind>("kind");
    QTest::newRow("invalid") << QVariant() << RowValues::Kind::Null;
    QTest::newRow("integer") << QVariant(qlonglong(-9007199254740993)) << RowValues::Kind::Integer;
    QTest::newRow("real") << QVariant(2.5) << RowValues::Kind::Real;
    QTest::newRow("date") << QVariant(QDateTime(QDate(2025, 3, 5), QTime(14, 30))) << RowValues::Kind::DateTime;
    QTest::newRow("invalid date") << QVariant(QDateTime()) << RowValues::Kind::DateTime;
    QTest::newRow("text") << QVariant(QStringLiteral("Peça")) << RowValues::Kind::Boxed;
    QTest::newRow("bytes") << QVariant(QByteArray("%PDF\0x", 6)) << RowValues::Kind::Boxed;
    QTest::newRow("int") << QVariant(7) << RowValues::Kind::Boxed;
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << RowValues::Kind::Boxed;
}

void RowValuesTest::valuesComeBackAsSet()
{
    QFETCH(QVariant, value);
    QFETCH(RowValues::Kind, kind);
    RowValues row(3);
    row.set(1, QStringLiteral("antes")); // replaced below
    row.set(1, value);
    QCOMPARE(row.kind(1), kind);
    QCOMPARE(row.value(1).typeId(), value.typeId());
    QCOMPARE(row.value(1), value);
    QCOMPARE(row.isNull(1), value.isNull());
    QVERIFY(row.isNull(0) && row.isNull(2));
}

void RowValuesTest::typedAsTheFieldKindSays_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<FieldKind>("fieldKind");
    QTest::addColumn<QVariant>("typed");
    QTest::newRow("integer as number") << QVariant(qlonglong(3)) << FieldKind::Number << QVariant(3.0);
    QTest::newRow("real as number") << QVariant(2.25) << FieldKind::Number << QVariant(2.25);
    QTest::newRow("numeric text as number") << QVariant(QStringLiteral("1.5")) << FieldKind::Number << QVariant(1.5);
    QTest::newRow("integer as integer") << QVariant(qlonglong(-4)) << FieldKind::Integer << QVariant(qlonglong(-4));
    QTest::newRow("real as integer") << QVariant(2.0) << FieldKind::Integer << QVariant(qlonglong(2));
    QTest::newRow("fraction as integer") << QVariant(2.75) << FieldKind::Integer << QVariant(QVariant(2.75).toLongLong());
    QTest::newRow("text as text") << QVariant(QStringLiteral("x")) << FieldKind::Text << QVariant(QStringLiteral("x"));
    QTest::newRow("null text as text") << QVariant(QMetaType::fromType<QString>()) << FieldKind::Text << QVariant();
    QTest::newRow("null as number") << QVariant() << FieldKind::Number << QVariant();
}

void RowValuesTest::typedAsTheFieldKindSays()
{
    QFETCH(QVariant, value);
    QFETCH(FieldKind, fieldKind);
    QFETCH(QVariant, typed);
    RowValues row(1);
    row.set(0, value);
    const QVariant got = row.typedValue(0, fieldKind);
    QCOMPARE(got.typeId(), typed.typeId());
    QCOMPARE(got, typed);
    // The reads without a QVariant agree where they answer.
    double number = -1;
    if (row.number(0, fieldKind, number))
        QCOMPARE(number, typed.toDouble());
    else
        QVERIFY(value.typeId() != QMetaType::LongLong && (value.typeId() != QMetaType::Double || fieldKind == FieldKind::Integer));
    QCOMPARE(row.textView(0).toString(), value.typeId() == QMetaType::QString ? value.toString() : QString());
}

void RowValuesTest::copiesAreDeepAndKeepTheFlags()
{
    const QDateTime when(QDate(2024, 2, 29), QTime(8, 0));
    RowValues row(4);
    row.set(0, QByteArray("abc"));
    row.set(1, when);
    row.set(2, 1.5);
    row.setBlobModified(0, true);
    RowValues copy(row);
    row.set(0, QByteArray("xyz"));
    row.set(1, QVariant());
    row.setBlobModified(0, false);
    QCOMPARE(copy.value(0), QVariant(QByteArray("abc")));
    QCOMPARE(copy.value(1), QVariant(when));
    QCOMPARE(copy.value(2), QVariant(1.5));
    QVERIFY(copy.isNull(3));
    QVERIFY(copy.blobModified(0));
    QVERIFY(!copy.blobModified(1));
    row = copy; // in place: same width
    QCOMPARE(row.value(0), QVariant(QByteArray("abc")));
    QVERIFY(row.blobModified(0));
    row.clearBlobModified();
    QVERIFY(!row.blobModified(0) && copy.blobModified(0));
    RowValues moved(std::move(copy));
    QCOMPARE(moved.value(1), QVariant(when));
    RowValues empty;
    QVERIFY(empty.isEmpty());
    empty = moved;
    QCOMPARE(empty.size(), 4);
    QCOMPARE(empty.value(0), QVariant(QByteArray("abc")));
}

void RowValuesTest::storeSharesRepeatsAndKeepsTheRest()
{
    const QStringList types{QStringLiteral("Produto Acabado"), QStringLiteral("Componente"), QStringLiteral("Peça")};
    RowStore store(2);
    std::vector<QueryRowPtr> rows;
    for (int i = 0; i < 300; ++i) {
        rows.emplace_back(store.newRow());
        const QByteArray repeated = types[i % 3].toUtf8();
        const QByteArray unique = i % 50 == 0 ? QByteArray(200, 'y') + QByteArray::number(i) : "item ção " + QByteArray::number(i);
        store.put(rows.back()->values, 0, repeated.constData(), int(repeated.size()));
        store.put(rows.back()->values, 1, unique.constData(), int(unique.size()));
    }
    for (int i = 0; i < 300; ++i) {
        const RowValues &values = rows[size_t(i)]->values;
        QCOMPARE(values.value(0), QVariant(types[i % 3]));
        QCOMPARE(values.kind(0), RowValues::Kind::SharedText);
        const QString unique = i % 50 == 0 ? QString(200, u'y') + QString::number(i) : QStringLiteral("item ção %1").arg(i);
        QCOMPARE(values.value(1), QVariant(unique));
        QCOMPARE(values.textView(0).toString(), types[i % 3]); // UTF-16, shared
        QCOMPARE(values.textView(1).toString(), unique);       // UTF-8 or shared, as the column went
    }
    // Mostly new texts: the column stopped sharing after a trial.
    QCOMPARE(rows.back()->values.kind(1), RowValues::Kind::Utf8Text);
    QCOMPARE(rows[250]->values.kind(1), RowValues::Kind::Utf8Text); // long: never shared
}

void RowValuesTest::storeRowsStartNullAndCopyOut()
{
    RowStore store(3);
    QueryRowPtr row(store.newRow());
    QVERIFY(row->inStore);
    QCOMPARE(row->values.size(), 3);
    QVERIFY(row->values.isNull(0) && row->values.isNull(1) && row->values.isNull(2));
    row->values.set(1, QStringLiteral("editado"));
    row->original = row->values; // a block of its own, outside the store
    row->values.set(1, QVariant());
    QCOMPARE(row->oldValues().value(1), QVariant(QStringLiteral("editado")));
    QVERIFY(row->values.isNull(1));
    row->values = row->original; // back in place
    QCOMPARE(row->values.value(1), QVariant(QStringLiteral("editado")));

    // A large object's bytes stay in the store, zero bytes included, and come out whole.
    const QByteArray pdf("%PDF-1.4\0\xff\x80 fim", 15);
    store.putBytes(row->values, 2, pdf.constData(), int(pdf.size()));
    QCOMPARE(row->values.kind(2), RowValues::Kind::Bytes);
    QVERIFY(!row->values.isNull(2));
    QCOMPARE(row->values.value(2), QVariant(pdf));
    QCOMPARE(row->values.typedValue(2, FieldKind::Blob), QVariant(pdf));
    QVERIFY(row->values.textView(2).isEmpty());
    const RowValues copy = row->values;
    row->values.set(2, QByteArray("novo"));
    QCOMPARE(copy.value(2), QVariant(pdf));
    QCOMPARE(row->values.value(2), QVariant(QByteArray("novo")));
}

namespace {

// Rows with a text each, enough of them for the store to reach its largest slabs.
std::vector<QueryRowPtr> fill(RowStore &store, int rows, const QByteArray &prefix)
{
    std::vector<QueryRowPtr> filled;
    for (int i = 0; i < rows; ++i) {
        filled.emplace_back(store.newRow());
        const QByteArray text = prefix + QByteArray(40, 'x') + QByteArray::number(i);
        store.put(filled.back()->values, 0, text.constData(), int(text.size()));
        filled.back()->values.setInteger(1, i);
    }
    return filled;
}

} // namespace

void RowValuesTest::slabsGoBackToThePoolUpToItsLimit()
{
    auto pool = std::make_shared<SlabPool>(3 * SlabPool::slabSize);
    constexpr int rows = 150000; // several MiB of rows and texts
    {
        RowStore store(2, pool);
        auto filled = fill(store, rows, "primeira ");
        QCOMPARE(pool->keptBytes(), size_t(0));
        filled.clear();
    }
    QCOMPARE(pool->keptBytes(), 3 * SlabPool::slabSize); // the rest was freed
    {
        // The next store writes over the kept memory and reads back only its own values.
        RowStore store(2, pool);
        auto filled = fill(store, rows, "segunda ");
        QCOMPARE(pool->keptBytes(), size_t(0));
        for (int i : {0, 1, rows / 2, rows - 1}) {
            QCOMPARE(filled[size_t(i)]->values.value(0).toString(), QStringLiteral("segunda ") + QString(40, u'x') + QString::number(i));
            QCOMPARE(filled[size_t(i)]->values.value(1), QVariant(qlonglong(i)));
        }
    }
    pool->release();
    QCOMPARE(pool->keptBytes(), size_t(0));
    RowStore alone(2); // no pool: its own memory, freed with it
    QCOMPARE(fill(alone, 100, "sem ").back()->values.value(1), QVariant(qlonglong(99)));
}

void RowValuesTest::aSessionKeepsTheMemoryOfAList_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("moreThanMiB");
    // A list of a million rows held about 250 MiB; its session kept 32 MiB of it when it
    // closed, so opening it again had the system fault in and zero the rest.
    QTest::newRow("large, beyond 32 MiB") << 600000 << 32;
    // A list of ten thousand rows fits in the slabs a store starts with, smaller than the
    // ones the pool kept: none was kept, and each opening had them faulted in again.
    QTest::newRow("small, in the first slabs alone") << 10000 << 0;
}

void RowValuesTest::aSessionKeepsTheMemoryOfAList()
{
    QFETCH(int, rows);
    QFETCH(int, moreThanMiB);
    Database session;
    const std::shared_ptr<SlabPool> &pool = session.rowMemory();
    {
        RowStore store(2, pool);
        fill(store, rows, "lista ");
    }
    const size_t kept = pool->keptBytes();
    QVERIFY2(kept > size_t(moreThanMiB) * 1024 * 1024, qPrintable(QStringLiteral("%1 KiB kept").arg(kept >> 10)));
    {
        // Opened again, the same rows take every kept block and no more.
        RowStore store(2, pool);
        auto filled = fill(store, rows, "lista ");
        QCOMPARE(pool->keptBytes(), size_t(0));
        QCOMPARE(filled.back()->values.value(1), QVariant(qlonglong(rows - 1)));
        filled.clear();
    }
    QCOMPARE(pool->keptBytes(), kept);
    session.releaseRowMemory();
    QCOMPARE(pool->keptBytes(), size_t(0));
}

QTEST_GUILESS_MAIN(RowValuesTest)
#include "tst_rowvalues.moc"
