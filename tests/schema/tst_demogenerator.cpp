/*
 * Loads generated demo data into a database and checks it with queries. initTestCase loads one set
 * of 40 sheets into m_demo, which the tests of content share and whose rows they leave as they
 * are; the tests of seeds, sizes and failure load sets of their own through loaded(). Results are
 * compared as text, by way of value(), rows() and checksum(). Most rules are written as a query
 * for the records that break them, which has to count zero.
 */
#include "CursorText.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DemoGenerator.h"
#include "DemoTables.h"
#include "DatabaseFixture.h"
#include "SkipOrFail.h"

#include <QCryptographicHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>

using korva::db::Params;
using korva::demo::DemoOptions;

namespace {

// The sheet editor's item view.
const QString kItemView = QStringLiteral(
    "SELECT /*PRG#7207*/\nLEVEL,\nx.*\nFROM (SELECT fi.*,\n"
    "decode(fi.tipo, 'C', f.descricao, 'M', m.nome, fi.descricao) descricao_item,\n"
    "decode(fi.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,\n"
    "f.descricao descricao_ficha_componente,\nm.nome descricao_material,\nc.descricao descricao_cor,\n"
    "p.descricao descricao_processo,\n"
    "decode(fi.codigo_unidade_medida , NULL, '?', fi.codigo_unidade_medida) desc_unidade_medida,\n"
    "decode(f1.codigo_unidade_medida, NULL, '?', f1.codigo_unidade_medida) desc_unidade_medida_ficha_tec,\n"
    "f1.fator,\n"
    "nvl(decode(fi.tipo_consumo_previsto, 'U', '1 KG', f1.fator||' '||f1.codigo_unidade_medida),'?') desc_consumo_previsto,\n"
    "nvl(decode(fi.tipo_consumo_real, 'P', '1 KG', 'U', '1 PC', f1.fator||' '||f1.codigo_unidade_medida),'?') desc_consumo_real\n"
    "from korva_pcp.ficha_tecnica f,\nkorva_pcp.ficha_tecnica f1,\nkorva_mat.material m,\nkorva_pcp.cor c,\n"
    "korva_pcp.processo p,\nkorva_pcp.ficha_tecnica_item fi\n"
    "where f.id_ficha_tecnica (+)   = fi.id_ficha_tecnica_componente\n"
    "and f1.id_ficha_tecnica (+)  = fi.id_ficha_tecnica\nand m.codigo_material (+)    = fi.codigo_material\n"
    "and c.id_cor (+)             = fi.id_cor\nand p.id_processo (+)        = fi.id_processo\n"
    "and fi.id_ficha_tecnica      = :id_ficha_tecnica\n) x\nSTART WITH id_ficha_tecnica_item_pai IS NULL\n"
    "CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai\nORDER BY LEVEL, tipo, sequencia");

} // namespace

// The demo data: what a planner expects to find, the rules of the item records,
// and the same data for the same seed.
class DemoGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void mastersAPlannerRecognises();
    void companiesHaveLogos();
    void usersWithDifferentRights();
    void sheetsOfBothKinds();
    void componentsNestFourLevelsDeepWithoutCycles();
    void componentUsedBySeveralSheets();
    void itemsFollowTheRecordRules_data();
    void itemsFollowTheRecordRules();
    void itemDetailsAreThere_data();
    void itemDetailsAreThere();
    void processesInOrder();
    void documentsAreReadable();
    void itemViewReadsEveryItem();
    void sequencesGoOnAfterTheData_data();
    void sequencesGoOnAfterTheData();

    void sameSeedSameData();
    void otherSeedOtherData();
    void failureLeavesNothingBehind();
    void noSheetsStillGivesMasters();
    void mastersGrowWithTheSize();

private:
    using Fixture = korva::test::DatabaseFixture;
    // The first number of the options is how many sheets to make, the second is the seed. The
    // caller owns the fixture, and an exception on the way frees it.
    static std::unique_ptr<Fixture> loaded(const DemoOptions &options);
    static QString value(Fixture &fixture, const QString &sql, const Params &params = {});
    static QString checksum(Fixture &fixture);
    // Short form for the shared data. It dereferences m_demo, so it can be used only between
    // initTestCase and cleanupTestCase.
    QString value(const QString &sql, const Params &params = {}) { return value(*m_demo, sql, params); }
    QString rows(const QString &sql, const QString &columns);

    // Empty until initTestCase has loaded it. Qt Test runs no test function when initTestCase
    // fails, so the tests use it without a check.
    std::unique_ptr<Fixture> m_demo;
};

std::unique_ptr<korva::test::DatabaseFixture> DemoGeneratorTest::loaded(const DemoOptions &options)
{
    auto fixture = std::make_unique<Fixture>();
    // The database has to be open before the data can be loaded into it; db() is used only after
    // this.
    fixture->open();
    korva::demo::loadDemo(fixture->db(), options);
    return fixture;
}

QString DemoGeneratorTest::value(Fixture &fixture, const QString &sql, const Params &params)
{
    auto cursor = fixture.db().openQuery(sql, params);
    // Gives the first column of the first row and ignores the rest. An empty result gets a text of
    // its own, so a comparison that fails shows that there was no row, and not a zero or an empty
    // value.
    return cursor->next() ? korva::test::cellText(cursor->value(0)) : QStringLiteral("<no row>");
}

// The pattern names the columns to show, by position as in "#0|#1" or by name as in "tipo|n". The
// rows come back in one text separated by semicolons, such as "C|8;P|32", so the query needs an
// order by for a fixed result.
QString DemoGeneratorTest::rows(const QString &sql, const QString &columns)
{
    auto cursor = m_demo->db().openQuery(sql);
    return korva::test::rowsText(*cursor, columns);
}

// One hash over every row of the tables in demoTables(). The order by is essential, since the same
// rows read in another order would give another hash.
QString DemoGeneratorTest::checksum(Fixture &fixture)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const korva::test::KeyedTable &t : korva::test::demoTables()) {
        auto cursor = fixture.db().openQuery(QStringLiteral("select * from %1 order by %2").arg(t.table, t.key));
        while (cursor->next()) {
            // The bar after each cell and the line break after each row keep the borders in the
            // hash: the cells "ab" and "c" give "ab|c|", while "a" and "bc" give "a|bc|".
            for (int i = 0; i < cursor->columnCount(); ++i)
                hash.addData((korva::test::cellText(cursor->value(i)) + u'|').toUtf8());
            hash.addData("\n");
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

void DemoGeneratorTest::initTestCase()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    try {
        // The fixed seed makes each run see the same data. Later tests count on the 40: they
        // expect 8 and 32 sheets of the two kinds, and 40 sheets visited by the item view.
        m_demo = loaded({40, 20261215});
    } catch (const std::exception &e) {
        // An exception must not leave a test slot, so it is turned into a failure that carries its
        // text.
        QFAIL(e.what());
    }
}

void DemoGeneratorTest::cleanupTestCase()
{
    // Lets go of the database here and not only when the test object is destroyed. This also runs
    // after a failed initTestCase, when resetting an empty pointer does nothing.
    m_demo.reset();
}

void DemoGeneratorTest::mastersAPlannerRecognises()
{
    QCOMPARE(value(QStringLiteral("select count(*) from korva_mat.unidade_medida where codigo_unidade_medida in "
                                  "('UN', 'KG', 'PC', 'M', 'M2', 'L', 'CX', 'PAR')")),
             QStringLiteral("8"));
    // The number for a small set: it is also 200 with no sheets at all, and 250 with 150 sheets,
    // as the last two tests show.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_mat.material")), QStringLiteral("200"));
    // Counts materials whose unit is not in the table of units, or is null, since a null matches
    // no row of the subquery.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_mat.material m where not exists (select 1 from "
                                  "korva_mat.unidade_medida u where u.codigo_unidade_medida = m.codigo_unidade_medida)")),
             QStringLiteral("0"));
    // As many different names as there are materials, so no name occurs twice.
    QCOMPARE(value(QStringLiteral("select count(distinct nome) from korva_mat.material")), QStringLiteral("200"));
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.processo where descricao in "
                                  "('Corte', 'Costura', 'Montagem', 'Pintura', 'Embalagem')")),
             QStringLiteral("5"));
    QVERIFY(value(QStringLiteral("select count(*) from korva_pcp.cor")).toInt() >= 10);
}

void DemoGeneratorTest::companiesHaveLogos()
{
    auto cursor = m_demo->db().openQuery(QStringLiteral("select codigo_empresa, razao_social, logotipo from "
                                                        "korva_fis.empresa order by codigo_empresa"));
    int companies = 0;
    while (cursor->next()) {
        ++companies;
        QVERIFY(!cursor->value(1).toString().isEmpty());
        // The format is given, so the bytes must really decode as PNG; an image of another kind
        // would come back null. QImage needs no GUI application, which suits the main function
        // used here.
        const QImage logo = QImage::fromData(cursor->value(2).toByteArray(), "PNG");
        QVERIFY2(!logo.isNull(), qPrintable(cursor->value(0).toString()));
        QVERIFY(logo.width() > 0 && logo.height() > 0);
    }
    // Also makes sure that the loop ran at all, since with no rows none of the checks inside it
    // would be made.
    QCOMPARE(companies, 3);
}

void DemoGeneratorTest::usersWithDifferentRights()
{
    // Each row becomes the login followed by the three flags: ADMIN has none of them set, CONSULTA
    // has all three, and the other two have one each. The checks look for each text within the
    // whole, so further users would not disturb them.
    const QString users = rows(QStringLiteral("select login, no_insert, no_update, no_delete from korva.usuario "
                                              "order by login"),
                               QStringLiteral("#0|#1|#2|#3"));
    QVERIFY2(users.contains(QLatin1String("ADMIN|0|0|0")), qPrintable(users));
    QVERIFY2(users.contains(QLatin1String("APONTADOR|1|0|0")), qPrintable(users));
    QVERIFY2(users.contains(QLatin1String("CONSULTA|1|1|1")), qPrintable(users));
    QVERIFY2(users.contains(QLatin1String("PLANEJADOR|0|0|1")), qPrintable(users));
}

void DemoGeneratorTest::sheetsOfBothKinds()
{
    // One sheet in five is a component: 8 of 40 here, and 30 of 150 in mastersGrowWithTheSize.
    QCOMPARE(rows(QStringLiteral("select tipo, count(*) n from korva_pcp.ficha_tecnica group by tipo order by tipo"),
                  QStringLiteral("tipo|n")),
             QStringLiteral("C|8;P|32"));
    // One query for several rules: a sheet missing any of them, such as one whose code differs
    // from its id, drops out of the count and the result falls below 40.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica where codigo_ficha_tecnica = "
                                  "id_ficha_tecnica and descricao is not null and codigo_unidade_medida is not null "
                                  "and fator > 0")),
             QStringLiteral("40"));
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica f where not exists (select 1 from "
                                  "korva_pcp.ficha_tecnica_item i where i.id_ficha_tecnica = f.id_ficha_tecnica)")),
             QStringLiteral("0"));
}

void DemoGeneratorTest::componentsNestFourLevelsDeepWithoutCycles()
{
    // Maps a sheet to the component sheets it uses directly. A set, because a sheet may use the
    // same component in more than one item and the walk needs it once.
    QMap<qint64, QSet<qint64>> uses;
    auto cursor = m_demo->db().openQuery(QStringLiteral(
        "select i.id_ficha_tecnica, i.id_ficha_tecnica_componente, f.tipo from korva_pcp.ficha_tecnica_item i, "
        "korva_pcp.ficha_tecnica f where f.id_ficha_tecnica = i.id_ficha_tecnica_componente and i.tipo = 'C'"));
    while (cursor->next()) {
        // What an item of type C refers to must itself be a component sheet, never a finished
        // product.
        QCOMPARE(cursor->value(2).toString(), QStringLiteral("C"));
        QVERIFY(cursor->value(0) != cursor->value(1));
        uses[cursor->value(0).toLongLong()].insert(cursor->value(1).toLongLong());
    }
    // Depth in component sheets below a sheet; a cycle would never end, so the
    // walk carries the sheets above it and fails on a repeat.
    std::function<int(qint64, QSet<qint64>)> depth = [&](qint64 sheet, QSet<qint64> above) -> int {
        if (above.contains(sheet))
            throw std::runtime_error("cycle of components");
        above.insert(sheet);
        int deepest = 0;
        // A sheet without components has depth 0, and each step down adds one, so A over B over C
        // gives 2 for A. value() returns an empty set for a sheet that is not in the map.
        for (qint64 component : uses.value(sheet))
            deepest = std::max(deepest, 1 + depth(component, above));
        return deepest;
    };
    int deepestFromAComponent = 0;
    try {
        auto components = m_demo->db().openQuery(
            QStringLiteral("select id_ficha_tecnica from korva_pcp.ficha_tecnica where tipo = 'C'"));
        // The walk starts from component sheets only, so the depth found does not count the step
        // from a finished product down to its first component.
        while (components->next())
            deepestFromAComponent = std::max(deepestFromAComponent, depth(components->value(0).toLongLong(), {}));
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    QVERIFY2(deepestFromAComponent >= 4, qPrintable(QString::number(deepestFromAComponent)));
}

void DemoGeneratorTest::componentUsedBySeveralSheets()
{
    // The inner query counts the different sheets that use each component. With distinct, two
    // items of one sheet count once, so a 2 means two separate sheets.
    QVERIFY(value(QStringLiteral("select max(n) from (select id_ficha_tecnica_componente, count(distinct "
                                 "id_ficha_tecnica) n from korva_pcp.ficha_tecnica_item where tipo = 'C' "
                                 "group by id_ficha_tecnica_componente)"))
                .toInt()
            >= 2);
}

void DemoGeneratorTest::itemsFollowTheRecordRules_data()
{
    // Each row is a condition that only a wrong item fulfils. It is put behind a query in which
    // the item table is called i, which is the name the subqueries use to refer to the item at
    // hand.
    QTest::addColumn<QString>("breaking");
    QTest::newRow("material without material, unit or sequence")
        << "tipo = 'M' and (codigo_material is null or codigo_unidade_medida is null or sequencia is null)";
    // A comparison with null is not true in SQL, so a material without a unit is not found here;
    // the row above is the one that catches it.
    QTest::newRow("material in another unit than its own")
        << "tipo = 'M' and codigo_unidade_medida <> (select m.codigo_unidade_medida from korva_mat.material m "
           "where m.codigo_material = i.codigo_material)";
    // nvl turns a missing amount into 0, so an empty quantity is found just as a zero or negative
    // one is.
    QTest::newRow("material or component without consumption")
        << "tipo in ('M', 'C') and (nvl(quantidade, 0) <= 0 or nvl(consumo_real, 0) <= 0)";
    // Only materials carry a sequence: it is required in the first row, and forbidden for groups
    // here and for components in the next row.
    QTest::newRow("group without title or with references")
        << "tipo = 'G' and (descricao is null or sequencia is not null or codigo_material is not null "
           "or id_ficha_tecnica_componente is not null)";
    QTest::newRow("component of its own sheet or without sheet")
        << "tipo = 'C' and (id_ficha_tecnica_componente is null or id_ficha_tecnica_componente = id_ficha_tecnica "
           "or sequencia is not null)";
    // The allowed units are the component sheet's own one and its alternatives. A null among them
    // would keep "not in" from ever being true; sheetsOfBothKinds checks that the sheets' own
    // units are filled.
    QTest::newRow("component in a unit of neither its sheet nor its alternatives")
        << "tipo = 'C' and codigo_unidade_medida not in (select f.codigo_unidade_medida from "
           "korva_pcp.ficha_tecnica f where f.id_ficha_tecnica = i.id_ficha_tecnica_componente union all "
           "select u.codigo_unidade_medida from korva_pcp.ficha_tecnica_unidade u where u.id_ficha_tecnica = "
           "i.id_ficha_tecnica_componente)";
    // A parent must be a group and must belong to the same sheet, so a parent in another sheet is
    // found as well.
    QTest::newRow("parent that is not a group of the sheet")
        << "id_ficha_tecnica_item_pai is not null and not exists (select 1 from korva_pcp.ficha_tecnica_item p "
           "where p.id_ficha_tecnica_item = i.id_ficha_tecnica_item_pai and p.tipo = 'G' "
           "and p.id_ficha_tecnica = i.id_ficha_tecnica)";
    QTest::newRow("colour that is not one of the sheet's")
        << "id_cor is not null and not exists (select 1 from korva_pcp.ficha_tecnica_cor c where "
           "c.id_ficha_tecnica = i.id_ficha_tecnica and c.id_cor = i.id_cor)";
    QTest::newRow("process that is not one of the sheet's")
        << "id_processo is not null and not exists (select 1 from korva_pcp.ficha_tecnica_processo p where "
           "p.id_ficha_tecnica = i.id_ficha_tecnica and p.id_processo = i.id_processo)";
    QTest::newRow("secondary packaging of no packaging") << "tipo_embalagem = 'S' and especie <> 'E'";
    QTest::newRow("substitutes on production entry") << "gera_item_sub_op = 1 and forma_consumo = 'P'";
    // Null is equal to nothing, not even to another null, so groups and components without a
    // sequence do not count as doubles of each other.
    QTest::newRow("sequence used twice in a sheet")
        << "exists (select 1 from korva_pcp.ficha_tecnica_item o where o.id_ficha_tecnica = i.id_ficha_tecnica "
           "and o.sequencia = i.sequencia and o.id_ficha_tecnica_item <> i.id_ficha_tecnica_item)";
}

void DemoGeneratorTest::itemsFollowTheRecordRules()
{
    QFETCH(QString, breaking);
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.ficha_tecnica_item i where ") + breaking),
             QStringLiteral("0"));
}

void DemoGeneratorTest::itemDetailsAreThere_data()
{
    // The first query must count something and the second must count nothing. Where a kind of
    // record has no rule to check here, "select 0 from dual" stands in as a query that always
    // gives 0.
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("wrong");
    QTest::newRow("groups") << "select count(*) from korva_pcp.ficha_tecnica_item where tipo = 'G'"
                            << "select 0 from dual";
    QTest::newRow("groups inside groups")
        << "select count(*) from korva_pcp.ficha_tecnica_item i, korva_pcp.ficha_tecnica_item p where "
           "p.id_ficha_tecnica_item = i.id_ficha_tecnica_item_pai and i.tipo = 'G'"
        << "select 0 from dual";
    QTest::newRow("alternative units")
        << "select count(*) from korva_pcp.ficha_tecnica_unidade"
        << "select count(*) from korva_pcp.ficha_tecnica_unidade u, korva_pcp.ficha_tecnica f where "
           "f.id_ficha_tecnica = u.id_ficha_tecnica and (u.codigo_unidade_medida = f.codigo_unidade_medida "
           "or nvl(u.fator, 0) <= 0)";
    // A substitute may hang only on a material whose alteracao_producao is 1, and must be another
    // material than the one it replaces.
    QTest::newRow("substitutes")
        << "select count(*) from korva_pcp.ficha_tecnica_item_sub"
        << "select count(*) from korva_pcp.ficha_tecnica_item_sub s, korva_pcp.ficha_tecnica_item i where "
           "i.id_ficha_tecnica_item = s.id_ficha_tecnica_item and (i.tipo <> 'M' or i.alteracao_producao <> 1 "
           "or s.codigo_material = i.codigo_material)";
    QTest::newRow("sheet colours")
        << "select count(*) from korva_pcp.ficha_tecnica_cor" << "select 0 from dual";
    QTest::newRow("item colours")
        << "select count(*) from korva_pcp.ficha_tecnica_item_cor"
        << "select count(*) from korva_pcp.ficha_tecnica_item_cor c, korva_pcp.ficha_tecnica_item i where "
           "i.id_ficha_tecnica_item = c.id_ficha_tecnica_item and not exists (select 1 from "
           "korva_pcp.ficha_tecnica_cor f where f.id_ficha_tecnica = i.id_ficha_tecnica and f.id_cor = c.id_cor)";
    QTest::newRow("products of finished products")
        << "select count(*) from korva_ven.produto p, korva_pcp.ficha_tecnica f where "
           "f.id_ficha_tecnica = p.id_ficha_tecnica and f.tipo = 'P'"
        << "select count(*) from korva_ven.produto where descricao is null";
}

void DemoGeneratorTest::itemDetailsAreThere()
{
    QFETCH(QString, present);
    QFETCH(QString, wrong);
    // Asked first because the second check proves little alone: in an empty table there are no
    // wrong records either.
    QVERIFY(value(present).toInt() > 0);
    QCOMPARE(value(wrong), QStringLiteral("0"));
}

void DemoGeneratorTest::processesInOrder()
{
    QVERIFY(value(QStringLiteral("select count(distinct id_ficha_tecnica) from korva_pcp.ficha_tecnica_processo"))
                .toInt()
            > 20);
    // The first step must be number 1 and the last must equal the number of steps. Steps 1, 2, 3
    // give a count of 3 and a last of 3 and pass; 1, 2, 4 give a count of 3 and a last of 4 and
    // are found.
    QCOMPARE(value(QStringLiteral("select count(*) from (select id_ficha_tecnica, count(*) n, min(ordem) primeira, "
                                  "max(ordem) ultima from korva_pcp.ficha_tecnica_processo group by id_ficha_tecnica) "
                                  "where primeira <> 1 or ultima <> n")),
             QStringLiteral("0"));
}

// Checks the frame of each stored file: the header, the end mark, and that the offset written near
// the end really leads to the cross-reference table.
void DemoGeneratorTest::documentsAreReadable()
{
    auto cursor = m_demo->db().openQuery(QStringLiteral(
        "select caminho_documento, arquivo_pdf from korva_pcp.ficha_tecnica where caminho_documento is not null"));
    int documents = 0;
    while (cursor->next()) {
        ++documents;
        QVERIFY(cursor->value(0).toString().endsWith(QLatin1String(".pdf")));
        const QByteArray pdf = cursor->value(1).toByteArray();
        QVERIFY(pdf.startsWith("%PDF-1.4\n"));
        QVERIFY(pdf.endsWith("%%EOF\n"));
        const qsizetype xref = pdf.lastIndexOf("startxref\n");
        QVERIFY(xref > 0);
        // "startxref" and its line break are 10 bytes, so the number begins at xref + 10 and runs
        // to the next line break. With "startxref\n1234\n" the four bytes at offset 1234 must read
        // "xref". A text that is no number gives 0, where the file has "%PDF", and so fails too.
        QCOMPARE(pdf.mid(pdf.mid(xref + 10).split('\n').first().toLongLong(), 4), QByteArray("xref"));
    }
    QVERIFY(documents > 0);
}

// The view begins with items that have no parent and goes down from there. An item that cannot be
// reached from the top, or one dropped by a join, makes the number of rows differ from the plain
// count in the item table.
void DemoGeneratorTest::itemViewReadsEveryItem()
{
    auto sheets = m_demo->db().openQuery(QStringLiteral(
        "select f.id_ficha_tecnica, (select count(*) from korva_pcp.ficha_tecnica_item i where i.id_ficha_tecnica = "
        "f.id_ficha_tecnica) n from korva_pcp.ficha_tecnica f"));
    int checked = 0;
    while (sheets->next()) {
        // The view is opened while the outer cursor is still being read, so the connection has to
        // allow two open cursors at a time.
        auto view = m_demo->db().openQuery(kItemView, {{"id_ficha_tecnica", sheets->value(0)}});
        int rows = 0;
        while (view->next()) {
            ++rows;
            // The description comes from the component sheet, the material or the item itself,
            // depending on the type. A null would mean that an outer join found no partner or that
            // the source has no text.
            QVERIFY(!view->value(view->indexOf(QStringLiteral("descricao_item"))).isNull());
        }
        QCOMPARE(rows, sheets->value(1).toInt());
        ++checked;
    }
    // Shows that each of the 40 sheets was checked, and that the loop was not simply empty.
    QCOMPARE(checked, 40);
}

void DemoGeneratorTest::sequencesGoOnAfterTheData_data()
{
    // The names are given without their schema; the test puts korva_pcp in front of both the table
    // and the sequence.
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::newRow("sheets") << "sq_ficha_tecnica" << "ficha_tecnica" << "id_ficha_tecnica";
    QTest::newRow("items") << "sq_ficha_tecnica_item" << "ficha_tecnica_item" << "id_ficha_tecnica_item";
    QTest::newRow("units") << "sq_ficha_tecnica_unidade" << "ficha_tecnica_unidade" << "id_ficha_tecnica_unidade";
    QTest::newRow("processes") << "sq_ficha_tecnica_processo" << "ficha_tecnica_processo" << "id_ficha_tecnica_processo";
    QTest::newRow("substitutes") << "sq_ficha_tecnica_item_sub" << "ficha_tecnica_item_sub" << "id_ficha_tecnica_item_sub";
    QTest::newRow("colours") << "sq_ficha_tecnica_cor" << "ficha_tecnica_cor" << "id_ficha_tecnica_cor";
    QTest::newRow("item colours") << "sq_ficha_tecnica_item_cor" << "ficha_tecnica_item_cor" << "id_ficha_tecnica_item_cor";
}

void DemoGeneratorTest::sequencesGoOnAfterTheData()
{
    QFETCH(QString, sequence);
    QFETCH(QString, table);
    QFETCH(QString, key);
    const qint64 highest = value(QStringLiteral("select max(%1) from korva_pcp.%2").arg(key, table)).toLongLong();
    // As many rows as the highest key, which is what keys counted up from 1 without a gap give.
    // For the sheets that is 40 rows, a highest key of 40, and 41 as the next number of the
    // sequence.
    QCOMPARE(value(QStringLiteral("select count(*) from korva_pcp.%1").arg(table)).toLongLong(), highest);
    // Reading nextval uses the number up in the shared database. Each sequence may therefore be
    // asked only once: a second row for the same one would get highest + 2.
    QCOMPARE(value(QStringLiteral("select korva_pcp.%1.nextval from dual").arg(sequence)).toLongLong(), highest + 1);
}

// The two sets live in separate fixtures. Whatever the generator took from anything but its
// options, such as the time of day, could make the sums differ.
void DemoGeneratorTest::sameSeedSameData()
{
    auto first = loaded({25, 7});
    auto second = loaded({25, 7});
    QCOMPARE(checksum(*second), checksum(*first));
}

void DemoGeneratorTest::otherSeedOtherData()
{
    auto first = loaded({25, 7});
    auto second = loaded({25, 8});
    QVERIFY(checksum(*second) != checksum(*first));
    // The seed changes the content but not the size: there are 25 sheets with either seed.
    QCOMPARE(value(*second, QStringLiteral("select count(*) from korva_pcp.ficha_tecnica")), QStringLiteral("25"));
}

// A second load into a database that already holds the data has to throw and take back whatever it
// had written. The open transaction is checked first, then the rows themselves; the sum covers the
// rows of the tables, not the state of the sequences.
void DemoGeneratorTest::failureLeavesNothingBehind()
{
    auto fixture = loaded({10, 1});
    const QString before = checksum(*fixture);
    QVERIFY_THROWS_EXCEPTION(korva::db::DatabaseError, korva::demo::loadDemo(fixture->db(), {10, 1}));
    QVERIFY(!fixture->db().inTransaction());
    QCOMPARE(checksum(*fixture), before);
}

void DemoGeneratorTest::noSheetsStillGivesMasters()
{
    // Zero sheets is a valid size: the sheet table stays empty, while materials and companies are
    // made in the same number as for the 40 sheets of the shared set.
    auto fixture = loaded({0, 1});
    QCOMPARE(value(*fixture, QStringLiteral("select count(*) from korva_pcp.ficha_tecnica")), QStringLiteral("0"));
    QCOMPARE(value(*fixture, QStringLiteral("select count(*) from korva_mat.material")), QStringLiteral("200"));
    QCOMPARE(value(*fixture, QStringLiteral("select count(*) from korva_fis.empresa")), QStringLiteral("3"));
}

void DemoGeneratorTest::mastersGrowWithTheSize()
{
    auto fixture = loaded({150, 1});
    QCOMPARE(value(*fixture, QStringLiteral("select count(*) from korva_mat.material")), QStringLiteral("250"));
    QCOMPARE(value(*fixture, QStringLiteral("select count(*) from korva_pcp.ficha_tecnica where tipo = 'C'")),
             QStringLiteral("30"));
}

// Runs the slots with a QCoreApplication, as no window is shown and no display is needed. The moc
// file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(DemoGeneratorTest)
#include "tst_demogenerator.moc"
