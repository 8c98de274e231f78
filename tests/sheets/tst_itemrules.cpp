// The rules of an item row: the defaults of a new row, the checks in their order with
// their messages and fields, the values derived on saving, and that a refused row
// writes nothing.
#include "Database.h"
#include "ItemRules.h"
#include "Query.h"
#include "SheetStatements.h"
#include "SheetsFixture.h"
#include "TestEngine.h"
#include "U_KORVA.h"
#include "UpdateSql.h"
#include "SkipOrFail.h"

#include <QTest>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;

namespace {

// Q_Item as the sheet editor sets it up, with the rules on its events; a refused
// check ends the post as the editor's does.
struct ItemRow {
    ItemRow(db::Database &database, double sheet, int novoSubgrupo = 0, QVariant selected = {}, double fator = 2.5)
        : query(&database)
        , rules(ItemRulesContext{[sheet] { return sheet; }, [fator] { return QVariant(fator); },
                                 [] { return QVariant(QStringLiteral("PC")); }, [novoSubgrupo] { return novoSubgrupo; },
                                 [selected] { return selected; }, [this] { ++substituteReads; },
                                 [this] { saved = true; }})
    {
        query.setSql(QItemSql());
        query.setCachedUpdates(true);
        query.setUpdateObject(&update);
        update.insertSql() = UpdItemInsertSql();
        update.modifySql() = UpdItemModifySql();
        update.deleteSql() = UpdItemDeleteSql();
        query.afterInsert = [this](db::Query &row) { rules.afterInsert(row); };
        query.afterEdit = [this](db::Query &row) { rules.afterEdit(row); };
        query.beforePost = [this](db::Query &row) {
            refused = rules.beforePost(row);
            if (refused)
                throw std::runtime_error("refused");
        };
        query.afterPost = [this](db::Query &row) { rules.afterPost(row); };
        query.paramByName(QStringLiteral("id_ficha_tecnica")).value = sheet;
        query.open();
    }
    void set(const char *field, const QVariant &value) { query.fieldByName(QString::fromLatin1(field)).setValue(value); }
    QVariant get(const char *field) const { return query.fieldByName(QString::fromLatin1(field)).value(); }
    QString text(const char *field) const { return query.fieldByName(QString::fromLatin1(field)).asString(); }
    // Posts and writes the row; false when a check refused it.
    bool save()
    {
        try {
            EmTransacao(*query.database(), [this] {
                query.post();
                query.applyUpdates();
            });
        } catch (const std::runtime_error &error) {
            if (!refused)
                qWarning("%s", error.what());
            return false;
        }
        query.commitUpdates();
        return true;
    }

    db::UpdateSql update;
    db::Query query;
    ItemRules rules;
    std::optional<ItemCheckFailure> refused;
    bool saved = false;
    int substituteReads = 0;
};

} // namespace

class ItemRulesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRowDefaults_data();
    void newRowDefaults();
    void refusedChecks_data();
    void refusedChecks();
    void acceptedRowsAndDerivedValues_data();
    void acceptedRowsAndDerivedValues();
    void editRefreshesTheHeaderValues();
    void containmentWalkEndsOnCycles();

private:
    std::unique_ptr<SheetsFixture> m_fx;
};

void ItemRulesTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fx = std::make_unique<SheetsFixture>();
    m_fx->addSheet(1, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 2.5);
    m_fx->addSheet(2, QStringLiteral("C"), QStringLiteral("Tampo"), QStringLiteral("UN"), 1);
    m_fx->addUnit(21, 2, QStringLiteral("CX"), 12);
    m_fx->addSheet(3, QStringLiteral("P"), QStringLiteral("Cadeira"), QStringLiteral("KG"), 1);
    // 4 holds the edited sheet; 5 holds 4; 6 and 7 hold each other.
    m_fx->addSheet(4, QStringLiteral("C"), QStringLiteral("Conjunto"), QStringLiteral("UN"), 1);
    m_fx->addItem(41, 4, QStringLiteral("C"), {}, {}, 1.0, {}, 1);
    m_fx->addSheet(5, QStringLiteral("C"), QStringLiteral("Kit"), QStringLiteral("UN"), 1);
    m_fx->addItem(51, 5, QStringLiteral("C"), {}, {}, 4.0, {}, 1);
    m_fx->addSheet(6, QStringLiteral("C"), QStringLiteral("Laço A"), QStringLiteral("UN"), 1);
    m_fx->addSheet(7, QStringLiteral("C"), QStringLiteral("Laço B"), QStringLiteral("UN"), 1);
    m_fx->addItem(61, 6, QStringLiteral("C"), {}, {}, 7.0, {}, 1);
    m_fx->addItem(71, 7, QStringLiteral("C"), {}, {}, 6.0, {}, 1);
    // Sheet 1: two groups whose materials carry sequences 3 and 7.
    m_fx->addItem(11, 1, QStringLiteral("G"), {}, {}, {}, QStringLiteral("Estrutura"));
    m_fx->addItem(12, 1, QStringLiteral("G"), {}, {}, {}, QStringLiteral("Acabamento"));
    m_fx->addItem(13, 1, QStringLiteral("M"), 11.0, 1001.0, {}, {}, 1, 7);
    m_fx->addItem(14, 1, QStringLiteral("M"), 12.0, 1002.0, {}, {}, 1, 3);
    m_fx->run(QStringLiteral("insert into korva_pcp.ficha_tecnica_cor (id_ficha_tecnica_cor, id_ficha_tecnica, id_cor) "
                             "values (1, 1, 1)"));
    m_fx->syncSequences();
}

void ItemRulesTest::cleanup()
{
    m_fx.reset();
}

void ItemRulesTest::newRowDefaults_data()
{
    QTest::addColumn<int>("novoSubgrupo");
    QTest::addColumn<QVariant>("selected");
    QTest::addColumn<QVariant>("parent");
    QTest::newRow("into the selected group") << 1 << QVariant(12.0) << QVariant(12.0);
    QTest::newRow("top level while a material is selected") << 0 << QVariant(13.0) << QVariant();
}

void ItemRulesTest::newRowDefaults()
{
    QFETCH(int, novoSubgrupo);
    QFETCH(QVariant, selected);
    QFETCH(QVariant, parent);
    ItemRow row(m_fx->db(), 1, novoSubgrupo, selected);
    row.query.append();
    QVERIFY(row.get("ID_FICHA_TECNICA_ITEM").toDouble() > 71);
    const QStringList defaults{row.text("ID_FICHA_TECNICA"), row.text("TIPO"), row.text("QUANTIDADE"),
                               row.text("CONSUMO_REAL"), row.text("TIPO_CONSUMO_REAL"), row.text("TIPO_CONSUMO_PREVISTO"),
                               row.text("FATOR"), row.text("DESC_UNIDADE_MEDIDA_FICHA_TEC"), row.text("ESPECIE"),
                               row.text("FORMA_CONSUMO"), row.text("ALTERACAO_PRODUCAO"), row.text("GERA_ITEM_SUB_OP"),
                               row.text("TIPO_EMBALAGEM"), row.text("SEQUENCIA")};
    QCOMPARE(defaults.join(u'|'), QStringLiteral("1|M|0|0|F|F|2,5|PC|E|R|0|0|P|8"));
    QCOMPARE(row.get("ID_FICHA_TECNICA_ITEM_PAI").isNull(), parent.isNull());
    if (!parent.isNull())
        QCOMPARE(row.get("ID_FICHA_TECNICA_ITEM_PAI").toDouble(), parent.toDouble());
    QCOMPARE(row.substituteReads, 1);
    // Unchanged, it is refused for want of a material, and nothing is written.
    const QString before = m_fx->snapshot();
    QVERIFY(!row.save());
    QCOMPARE(row.refused->message, QStringLiteral("É necessário informar o material!"));
    QCOMPARE(m_fx->snapshot(), before);
    QVERIFY(!row.saved);
}

void ItemRulesTest::refusedChecks_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVariant>("material");
    QTest::addColumn<QVariant>("component");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QVariant>("quantidade");
    QTest::addColumn<QVariant>("consumoReal");
    QTest::addColumn<QVariant>("cor");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QVariant none;
    const QString material = QStringLiteral("É necessário informar o material!");
    const QString unit = QStringLiteral("É necessário informar a unidade de medida!");
    const QString previsto = QStringLiteral("É necessário que o consumo previsto seja maior que zero!");
    const QString real = QStringLiteral("É necessário que o consumo Real seja maior que zero!");
    const QString ownSheet = QStringLiteral("Componente inválido! O componente não poder ser igual à Ficha Técnica !");
    const QString contains = QStringLiteral("Componente inválido! A ficha técnica do componente contém esta ficha técnica.");
    QTest::newRow("material missing") << "M" << none << none << "" << QVariant(1) << QVariant(1) << none << material
                                      << "CODIGO_MATERIAL";
    QTest::newRow("material without unit") << "M" << QVariant(1001) << none << "" << QVariant(1) << QVariant(1) << none
                                           << unit << "CODIGO_UNIDADE_MEDIDA";
    QTest::newRow("material planned 0") << "M" << QVariant(1001) << none << "UN" << QVariant(0) << QVariant(1) << none
                                        << previsto << "QUANTIDADE";
    QTest::newRow("material planned negative") << "M" << QVariant(1001) << none << "UN" << QVariant(-1) << QVariant(1)
                                               << none << previsto << "QUANTIDADE";
    QTest::newRow("material theoretical empty") << "M" << QVariant(1001) << none << "UN" << QVariant(2) << none << none
                                                << real << "CONSUMO_REAL";
    QTest::newRow("component is the sheet itself, before its quantities")
        << "C" << none << QVariant(1) << "PC" << QVariant(0) << none << none << ownSheet << "";
    QTest::newRow("component planned empty") << "C" << none << QVariant(2) << "UN" << none << QVariant(1) << none
                                             << previsto << "QUANTIDADE";
    QTest::newRow("component theoretical 0") << "C" << none << QVariant(2) << "UN" << QVariant(1) << QVariant(0) << none
                                             << real << "CONSUMO_REAL";
    QTest::newRow("component of a finished product") << "C" << none << QVariant(3) << "KG" << QVariant(1) << QVariant(1)
                                                     << none << QStringLiteral("Componente inválido !")
                                                     << "ID_FICHA_TECNICA_COMPONENTE";
    QTest::newRow("component missing") << "C" << none << none << "UN" << QVariant(1) << QVariant(1) << none
                                       << QStringLiteral("Componente inválido !") << "ID_FICHA_TECNICA_COMPONENTE";
    QTest::newRow("component in a foreign unit") << "C" << none << QVariant(2) << "KG" << QVariant(1) << QVariant(1)
                                                 << none << QStringLiteral("Unidade medida inválida para este componente !")
                                                 << "CODIGO_UNIDADE_MEDIDA";
    QTest::newRow("component in a unit differing by case") << "C" << none << QVariant(2) << "un" << QVariant(1)
                                                           << QVariant(1) << none
                                                           << QStringLiteral("Unidade medida inválida para este componente !")
                                                           << "CODIGO_UNIDADE_MEDIDA";
    QTest::newRow("component holding the sheet") << "C" << none << QVariant(4) << "UN" << QVariant(1) << QVariant(1)
                                                 << none << contains << "ID_FICHA_TECNICA_COMPONENTE";
    QTest::newRow("component holding the sheet two levels down")
        << "C" << none << QVariant(5) << "UN" << QVariant(1) << QVariant(1) << none << contains
        << "ID_FICHA_TECNICA_COMPONENTE";
    QTest::newRow("colour not of the sheet") << "M" << QVariant(1001) << none << "UN" << QVariant(1) << QVariant(1)
                                             << QVariant(2) << QStringLiteral("Cor inválida para esta ficha técnica !")
                                             << "";
}

// Each check stops the save with its message and field; the database is unchanged.
void ItemRulesTest::refusedChecks()
{
    QFETCH(QString, tipo);
    QFETCH(QVariant, material);
    QFETCH(QVariant, component);
    QFETCH(QString, unit);
    QFETCH(QVariant, quantidade);
    QFETCH(QVariant, consumoReal);
    QFETCH(QVariant, cor);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const QString before = m_fx->snapshot();
    ItemRow row(m_fx->db(), 1);
    row.query.append();
    row.set("TIPO", tipo);
    row.set("CODIGO_MATERIAL", material);
    row.set("ID_FICHA_TECNICA_COMPONENTE", component);
    row.set("CODIGO_UNIDADE_MEDIDA", unit);
    row.set("QUANTIDADE", quantidade);
    row.set("CONSUMO_REAL", consumoReal);
    row.set("ID_COR", cor);
    QVERIFY(!row.save());
    QVERIFY(row.refused);
    QCOMPARE(row.refused->message, message);
    QCOMPARE(row.refused->field, focus);
    QCOMPARE(row.query.state(), db::Query::State::Insert);
    QVERIFY(!row.saved);
    QCOMPARE(m_fx->snapshot(), before);
}

void ItemRulesTest::acceptedRowsAndDerivedValues_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVariant>("component");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("kinds"); // previsto|real|especie|forma|gera|embalagem
    QTest::addColumn<QString>("derived"); // descricao_item|descricao_tipo|desc previsto|desc real
    QTest::addColumn<QString>("stored");  // sequencia|gera|embalagem as written
    QTest::newRow("group without anything")
        << "G" << QVariant() << "" << "F|F|E|R|1|S" << "Base|Grupo|2,5 PC|2,5 PC" << "NULL|1|S";
    QTest::newRow("material by production entry, other inputs")
        << "M" << QVariant() << "UN" << "U|U|I|P|1|S" << "Parafuso|Matéria-Prima|1 KG|1 PC" << "8|0|P";
    QTest::newRow("material by weight, raw material")
        << "M" << QVariant() << "UN" << "F|P|M|R|1|S" << "Parafuso|Matéria-Prima|2,5 PC|1 KG" << "8|1|P";
    QTest::newRow("component in its own unit")
        << "C" << QVariant(2) << "UN" << "F|F|E|R|0|S" << "Tampo|Componente|2,5 PC|2,5 PC" << "NULL|0|S";
    QTest::newRow("component in an alternative unit")
        << "C" << QVariant(2) << "CX" << "F|F|E|R|0|P" << "Tampo|Componente|2,5 PC|2,5 PC" << "NULL|0|P";
    QTest::newRow("component of a cycle that does not reach the sheet")
        << "C" << QVariant(6) << "UN" << "F|F|E|R|0|P" << "Laço A|Componente|2,5 PC|2,5 PC" << "NULL|0|P";
}

void ItemRulesTest::acceptedRowsAndDerivedValues()
{
    QFETCH(QString, tipo);
    QFETCH(QVariant, component);
    QFETCH(QString, unit);
    QFETCH(QString, kinds);
    QFETCH(QString, derived);
    QFETCH(QString, stored);
    const QStringList k = kinds.split(u'|');
    ItemRow row(m_fx->db(), 1);
    row.query.append();
    const double id = row.get("ID_FICHA_TECNICA_ITEM").toDouble();
    row.set("TIPO", tipo);
    if (tipo == QLatin1String("M")) {
        row.set("CODIGO_MATERIAL", 1001);
        row.set("DESCRICAO_MATERIAL", QStringLiteral("Parafuso"));
        row.set("ID_COR", 1);
    } else if (tipo == QLatin1String("C")) {
        row.set("ID_FICHA_TECNICA_COMPONENTE", component);
        row.set("DESCRICAO_FICHA_COMPONENTE", m_fx->rows(QStringLiteral("select descricao from korva_pcp.ficha_tecnica "
                                                                         "where id_ficha_tecnica = :id"),
                                                          QStringLiteral("descricao"), {{QStringLiteral("id"), component}}));
    } else {
        row.set("DESCRICAO", QStringLiteral("Base"));
    }
    if (tipo != QLatin1String("G")) {
        row.set("QUANTIDADE", 2);
        row.set("CONSUMO_REAL", 1.5);
    }
    row.set("CODIGO_UNIDADE_MEDIDA", unit);
    row.set("TIPO_CONSUMO_PREVISTO", k[0]);
    row.set("TIPO_CONSUMO_REAL", k[1]);
    row.set("ESPECIE", k[2]);
    row.set("FORMA_CONSUMO", k[3]);
    row.set("GERA_ITEM_SUB_OP", k[4].toInt());
    row.set("TIPO_EMBALAGEM", k[5]);
    QVERIFY2(row.save(), row.refused ? qPrintable(row.refused->message) : "");
    QVERIFY(row.saved);
    QCOMPARE(QStringList({row.text("DESCRICAO_ITEM"), row.text("DESCRICAO_TIPO"), row.text("DESC_CONSUMO_PREVISTO"),
                          row.text("DESC_CONSUMO_REAL")})
                 .join(u'|'),
             derived);
    QCOMPARE(m_fx->rows(QStringLiteral("select sequencia, gera_item_sub_op, tipo_embalagem from "
                                       "korva_pcp.ficha_tecnica_item where id_ficha_tecnica_item = :id"),
                        QStringLiteral("sequencia|gera_item_sub_op|tipo_embalagem"), {{QStringLiteral("id"), id}}),
             stored);
}

// The header may have changed since the item view was read.
void ItemRulesTest::editRefreshesTheHeaderValues()
{
    ItemRow row(m_fx->db(), 1, 0, {}, 4);
    QVERIFY(row.query.locate(QStringLiteral("ID_FICHA_TECNICA_ITEM"), 13.0));
    QCOMPARE(row.get("FATOR").toDouble(), 2.5);
    row.query.edit();
    QCOMPARE(row.get("FATOR").toDouble(), 4.0);
    QCOMPARE(row.text("DESC_UNIDADE_MEDIDA_FICHA_TEC"), QStringLiteral("PC"));
    row.set("CODIGO_UNIDADE_MEDIDA", QStringLiteral("UN"));
    row.set("CONSUMO_REAL", 1);
    row.set("TIPO_CONSUMO_REAL", QStringLiteral("P"));
    row.set("TIPO_CONSUMO_PREVISTO", QStringLiteral("F"));
    QVERIFY2(row.save(), row.refused ? qPrintable(row.refused->message) : "");
    QCOMPARE(row.text("DESC_CONSUMO_REAL"), QStringLiteral("1 KG"));
    QCOMPARE(row.text("DESC_CONSUMO_PREVISTO"), QStringLiteral("4 PC"));
}

void ItemRulesTest::containmentWalkEndsOnCycles()
{
    QVERIFY(ItemRules::componentContains(m_fx->db(), 5, 1));
    QVERIFY(ItemRules::componentContains(m_fx->db(), 6, 7));
    QVERIFY(!ItemRules::componentContains(m_fx->db(), 6, 1));
    QVERIFY(!ItemRules::componentContains(m_fx->db(), 2, 1));
}

QTEST_MAIN(ItemRulesTest)

#include "tst_itemrules.moc"
