// The rules of an item row: the defaults of a new row, the checks in their order with
// their messages and fields, and the values derived on saving, on plain values; then
// the rules on the item query, where a refused row writes nothing and an accepted one
// is stored with its derived values.
#include "Database.h"
#include "ItemFacts.h"
#include "ItemQueryRules.h"
#include "ItemRules.h"
#include "Query.h"
#include "SheetStatements.h"
#include "SheetsFixture.h"
#include "TestEngine.h"
#include "U_KORVA.h"
#include "UpdateSql.h"
#include "SkipOrFail.h"

#include <QTest>

#include <map>
#include <set>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;

namespace {

using F = ItemFields;

// The stored data the rule cases assume, as plain answers: component sheets 2 (UN, and
// CX as an alternative unit), 4, 5, 6 and 7 (UN); 4 and 5 hold sheet 1; sheet 1 has
// colour 1; a new item of sheet 1 takes sequence 8. Sheet 3 is no component sheet.
struct PlainFacts : ItemFacts {
    // Sheet 1 answers 8 to agree with database(), where the highest stored sequence of that sheet
    // is 7. Both sets of cases can then expect the same number.
    double nextSequence(double sheet) override { return sheet == 1 ? 8 : 1; }
    std::optional<QString> componentUnit(const QVariant &component) override
    {
        // A null component converts to 0, which is no key of the map, so looking it up before the
        // null test does no harm. An empty answer means "not a component sheet", and the cases for
        // sheet 3 and for a missing component expect the same refusal from it.
        const auto found = units.find(component.toDouble());
        if (component.isNull() || found == units.end())
            return std::nullopt;
        return found->second;
    }
    bool componentHasUnit(const QVariant &component, const QString &unit) override
    {
        // Knows the alternative units alone; a component's own unit comes from componentUnit(), so
        // a unit is valid when either answer matches. The comparison is exact, which is why "un"
        // does not pass for "UN".
        return alternatives.count({component.toDouble(), unit}) > 0;
    }
    bool componentContains(double component, double sheet) override
    {
        // A sheet counts as containing itself. The rest is a plain lookup that walks nothing, so
        // indirect containment has to be listed in holds as a pair of its own.
        return component == sheet || holds.count({component, sheet}) > 0;
    }
    bool sheetHasColour(double sheet, const QVariant &colour) override
    {
        // A null colour converts to 0 and answers false. Rows without a colour are still accepted,
        // as in editRefreshesTheHeaderValues(), so the rules must not take this answer as a
        // refusal when the colour is empty.
        return sheet == 1 && colour.toDouble() == 1;
    }

    std::map<double, QString> units{{2, QStringLiteral("UN")}, {4, QStringLiteral("UN")}, {5, QStringLiteral("UN")},
                                    {6, QStringLiteral("UN")}, {7, QStringLiteral("UN")}};
    std::set<std::pair<double, QString>> alternatives{{2, QStringLiteral("CX")}};
    // The pair 5, 1 is the flattened form of 5 holding 4 and 4 holding 1. Sheets 6 and 7 hold each
    // other but never reach sheet 1, so component 6 stays acceptable there.
    std::set<std::pair<double, double>> holds{{4, 1}, {5, 1}, {5, 4}, {6, 7}, {7, 6}};
};

// Sheet 1 with factor 2.5 and unit PC, the same values database() stores for it. Derived texts
// such as "2,5 PC" in the expected results come from these two.
const SheetHeader mesa{1, 2.5, QStringLiteral("PC")};

// A new row of sheet 1 as the rules start it, then given the typed values.
ItemFields newRow(const ItemRules &rules)
{
    // Starting from the real defaults means a case has to set only what it is about. The row gets
    // id 100, sequence 8 and no parent.
    ItemFields row;
    rules.afterInsert(row, mesa, 100, QVariant());
    return row;
}

// Puts the listed columns into one string so a single comparison covers them all, in the order
// given. A null is written as NULL, which keeps a cleared sequence apart from a zero or a blank
// text.
QString joined(const ItemFields &row, std::initializer_list<F::Column> columns)
{
    QStringList values;
    for (F::Column column : columns)
        values << (row.isNull(column) ? QStringLiteral("NULL") : row.text(column));
    return values.join(u'|');
}

// Q_Item as the sheet editor sets it up, with the rules on its events; a refused
// check ends the post as the editor's does.
struct ItemQuery {
    // The hooks capture this, so the object has to stay where it was built. They write to refused,
    // saved and substituteReads, which are declared after rules but are already initialised when
    // the constructor body opens the query. The sheet number is captured by value and is also
    // bound as the query parameter, so header and rows belong to the same sheet.
    ItemQuery(db::Database &database, double sheet)
        : query(&database)
        , rules(query, ItemQueryRules::Hooks{
                           [sheet] { return SheetHeader{sheet, 2.5, QStringLiteral("PC")}; },
                           [] { return ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica_item")); },
                           [] { return QVariant(); }, [this] { ++substituteReads; },
                           [this](const ItemCheckFailure &failure) {
                               // The failure is kept before throwing, because the exception
                               // carries only a fixed text and save() needs to know that a check,
                               // not the database, ended the post.
                               refused = failure;
                               throw std::runtime_error("refused");
                           },
                           [this] { saved = true; }})
    {
        query.setSql(QItemSql());
        query.setCachedUpdates(true);
        query.setUpdateObject(&update);
        update.insertSql() = UpdItemInsertSql();
        update.modifySql() = UpdItemModifySql();
        update.deleteSql() = UpdItemDeleteSql();
        // Bound before open(), since the query selects the items of this sheet.
        query.paramByName(QStringLiteral("id_ficha_tecnica")).value = sheet;
        query.open();
    }
    void set(F::Column column, const QVariant &value) { query.fieldByName(F::name(column)).setValue(value); }
    QVariant get(F::Column column) const { return query.fieldByName(F::name(column)).value(); }
    // Posts and writes the row; false when a check refused it.
    bool save()
    {
        // Post and write share one transaction, so an exception from either leaves save() through
        // the catch below and skips commitUpdates().
        try {
            EmTransacao(*query.database(), [this] {
                query.post();
                query.applyUpdates();
            });
        } catch (const std::runtime_error &error) {
            // Any other runtime error also returns false. Printing it tells a database problem
            // from a refusal; the caller's check on refused then fails, with the cause in the log.
            if (!refused)
                qWarning("%s", error.what());
            return false;
        }
        // Reached only after the transaction has returned normally, so the cached changes are not
        // marked as done before they are written.
        query.commitUpdates();
        return true;
    }

    // The order of these three matters. Members are destroyed in reverse, so rules goes before the
    // query it was built on, and the query before the update object whose address it was given.
    db::UpdateSql update;
    db::Query query;
    ItemQueryRules rules;
    std::optional<ItemCheckFailure> refused;
    bool saved = false;
    int substituteReads = 0;
};

} // namespace

// The cases up to editRefreshesTheHeaderValues() feed ItemRules with PlainFacts and need no
// database. The last two run against a real engine, on a fixture holding the same sheets, so the
// stored answers are held to the same expectations as the plain ones.
class ItemRulesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newRowDefaults_data();
    void newRowDefaults();
    void refusedChecks_data();
    void refusedChecks();
    void acceptedRowsAndDerivedValues_data();
    void acceptedRowsAndDerivedValues();
    void editRefreshesTheHeaderValues();

    void itemQuery_data();
    void itemQuery();
    void containmentWalkEndsOnCycles();

private:
    // The stored sheets of the query cases: those PlainFacts describes, as rows.
    std::unique_ptr<SheetsFixture> database();
};

// The header's factor is written with the module's decimal comma.
void ItemRulesTest::initTestCase()
{
    // Runs before the other tests and sets the default for the whole process. The derived texts
    // are expected as "2,5 PC"; with a decimal point they would read "2.5 PC" and the comparisons
    // would fail.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void ItemRulesTest::newRowDefaults_data()
{
    QTest::addColumn<QVariant>("parent");
    QTest::newRow("into a group") << QVariant(12.0);
    QTest::newRow("top level") << QVariant();
}

void ItemRulesTest::newRowDefaults()
{
    QFETCH(QVariant, parent);
    PlainFacts facts;
    const ItemRules rules(facts);
    ItemFields row;
    rules.afterInsert(row, mesa, 100, parent);
    // The values follow the column list one to one. The factor reads 2.5 with a point even under
    // the Brazilian locale, because this is the field's raw text; the comma belongs to the derived
    // descriptions.
    QCOMPARE(joined(row, {F::Id, F::Sheet, F::Tipo, F::Quantidade, F::ConsumoReal, F::TipoConsumoReal,
                          F::TipoConsumoPrevisto, F::Fator, F::DescUnidadeFicha, F::Especie, F::FormaConsumo,
                          F::AlteracaoProducao, F::GeraItemSubOp, F::TipoEmbalagem, F::Sequencia, F::Parent}),
             QStringLiteral("100|1|M|0|0|F|F|2.5|PC|E|R|0|0|P|8|") + (parent.isNull() ? QStringLiteral("NULL")
                                                                                  : QStringLiteral("12")));
    // Unchanged, it is refused for want of a material.
    const std::optional<ItemCheckFailure> refused = rules.beforePost(row, mesa);
    // The quantities are still 0 as well, so getting the material message also shows that this
    // check comes before those on consumption.
    QVERIFY(refused);
    QCOMPARE(refused->message, QStringLiteral("É necessário informar o material!"));
    QCOMPARE(refused->field, QStringLiteral("CODIGO_MATERIAL"));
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
    // The wording is compared character for character, so a message changed in the rules has to be
    // changed here too, and again in itemQuery_data() where it is repeated.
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
    // Together with the next case this fixes the limit as strictly above zero: 0 is refused just
    // like -1. The theoretical consumption is a valid 1, so the planned one alone causes the
    // refusal.
    QTest::newRow("material planned 0") << "M" << QVariant(1001) << none << "UN" << QVariant(0) << QVariant(1) << none
                                        << previsto << "QUANTIDADE";
    QTest::newRow("material planned negative") << "M" << QVariant(1001) << none << "UN" << QVariant(-1) << QVariant(1)
                                               << none << previsto << "QUANTIDADE";
    // An empty consumption is refused in the same way as 0, with planned consumption valid at 2 so
    // that the check before it passes.
    QTest::newRow("material theoretical empty") << "M" << QVariant(1001) << none << "UN" << QVariant(2) << none << none
                                                << real << "CONSUMO_REAL";
    // Planned consumption 0 and an empty theoretical one would be refused too. Expecting the
    // sheet's own message proves that the identity check runs first.
    QTest::newRow("component is the sheet itself, before its quantities")
        << "C" << none << QVariant(1) << "PC" << QVariant(0) << none << none << ownSheet << "";
    QTest::newRow("component planned empty") << "C" << none << QVariant(2) << "UN" << none << QVariant(1) << none
                                             << previsto << "QUANTIDADE";
    QTest::newRow("component theoretical 0") << "C" << none << QVariant(2) << "UN" << QVariant(1) << QVariant(0) << none
                                             << real << "CONSUMO_REAL";
    // Sheet 3 does have the unit KG in the stored data, but it is not a component sheet, so the
    // component is refused and not its unit.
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
    // Sheet 5 reaches sheet 1 only through sheet 4. Accepting it would make sheet 1 contain
    // itself.
    QTest::newRow("component holding the sheet two levels down")
        << "C" << none << QVariant(5) << "UN" << QVariant(1) << QVariant(1) << none << contains
        << "ID_FICHA_TECNICA_COMPONENTE";
    // Sheet 1 has colour 1 and no other. Everything else in the row is valid, so the refusal can
    // come only from the colour.
    QTest::newRow("colour not of the sheet") << "M" << QVariant(1001) << none << "UN" << QVariant(1) << QVariant(1)
                                             << QVariant(2) << QStringLiteral("Cor inválida para esta ficha técnica !")
                                             << "";
}

// Each check stops the save with its message and field.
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
    PlainFacts facts;
    const ItemRules rules(facts);
    ItemFields row = newRow(rules);
    row.set(F::Tipo, tipo);
    row.set(F::Material, material);
    row.set(F::Componente, component);
    row.set(F::Unidade, unit);
    // Setting a null value here replaces the default 0 of a new row, so the empty cases test a
    // truly empty field.
    row.set(F::Quantidade, quantidade);
    row.set(F::ConsumoReal, consumoReal);
    row.set(F::Cor, cor);
    const std::optional<ItemCheckFailure> refused = rules.beforePost(row, mesa);
    QVERIFY(refused);
    QCOMPARE(refused->message, message);
    QCOMPARE(refused->field, focus);
}

void ItemRulesTest::acceptedRowsAndDerivedValues_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVariant>("component");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("kinds");   // previsto|real|especie|forma|gera|embalagem
    QTest::addColumn<QString>("derived"); // descricao_item|descricao_tipo|desc previsto|desc real
    QTest::addColumn<QString>("stored");  // sequencia|gera|embalagem
    // The new row came with sequence 8 and the rules clear it to NULL, as they do for components.
    // The flag 1 and packaging S are kept as typed.
    QTest::newRow("group without anything")
        << "G" << QVariant() << "" << "F|F|E|R|1|S" << "Base|Grupo|2,5 PC|2,5 PC" << "NULL|1|S";
    // The flag 1 becomes 0 and packaging S becomes P, while the sequence 8 stays. Letter U gives
    // "1 KG" as planned and "1 PC" as theoretical text, so each column has its own wording for it.
    QTest::newRow("material by production entry, other inputs")
        << "M" << QVariant() << "UN" << "U|U|I|P|1|S" << "Parafuso|Matéria-Prima|1 KG|1 PC" << "8|0|P";
    // The flag stays 1 here. Both the species and the form of consumption differ from the case
    // above, so the two rows together do not tell which of them resets it. Packaging S turns into
    // P again, as for any material.
    QTest::newRow("material by weight, raw material")
        << "M" << QVariant() << "UN" << "F|P|M|R|1|S" << "Parafuso|Matéria-Prima|2,5 PC|1 KG" << "8|1|P";
    // Packaging S survives on a component and the next case keeps P, so the typed value is left
    // alone for this kind.
    QTest::newRow("component in its own unit")
        << "C" << QVariant(2) << "UN" << "F|F|E|R|0|S" << "Tampo|Componente|2,5 PC|2,5 PC" << "NULL|0|S";
    QTest::newRow("component in an alternative unit")
        << "C" << QVariant(2) << "CX" << "F|F|E|R|0|P" << "Tampo|Componente|2,5 PC|2,5 PC" << "NULL|0|P";
    // From 6 the containment leads to 7 and back to 6, never to sheet 1, so the cycle alone is no
    // reason to refuse.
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
    // The six parts are used by position below, k[0] to k[5], in the order noted on the kinds
    // column.
    const QStringList k = kinds.split(u'|');
    PlainFacts facts;
    const ItemRules rules(facts);
    ItemFields row = newRow(rules);
    row.set(F::Tipo, tipo);
    if (tipo == QLatin1String("M")) {
        row.set(F::Material, 1001);
        row.set(F::DescricaoMaterial, QStringLiteral("Parafuso"));
        row.set(F::Cor, 1);
    } else if (tipo == QLatin1String("C")) {
        row.set(F::Componente, component);
        // Covers just the components 2 and 6 that the accepted cases use; a case with another
        // component needs its description added here.
        row.set(F::DescricaoComponente, component.toInt() == 2 ? QStringLiteral("Tampo") : QStringLiteral("Laço A"));
    } else {
        row.set(F::Descricao, QStringLiteral("Base"));
    }
    // A group keeps the default quantities of 0 and is still accepted, which shows that the
    // consumption checks do not apply to it.
    if (tipo != QLatin1String("G")) {
        row.set(F::Quantidade, 2);
        row.set(F::ConsumoReal, 1.5);
    }
    row.set(F::Unidade, unit);
    row.set(F::TipoConsumoPrevisto, k[0]);
    row.set(F::TipoConsumoReal, k[1]);
    row.set(F::Especie, k[2]);
    row.set(F::FormaConsumo, k[3]);
    row.set(F::GeraItemSubOp, k[4].toInt());
    row.set(F::TipoEmbalagem, k[5]);
    const std::optional<ItemCheckFailure> refused = rules.beforePost(row, mesa);
    QVERIFY2(!refused, refused ? qPrintable(refused->message) : "");
    QCOMPARE(joined(row, {F::DescricaoItem, F::DescricaoTipo, F::DescConsumoPrevisto, F::DescConsumoReal}), derived);
    // Read after beforePost(), which changes the row in place: a value the rules clear or force
    // shows up here, not the one set above.
    QCOMPARE(joined(row, {F::Sequencia, F::GeraItemSubOp, F::TipoEmbalagem}), stored);
}

// The header may have changed since the item view was read.
void ItemRulesTest::editRefreshesTheHeaderValues()
{
    PlainFacts facts;
    const ItemRules rules(facts);
    ItemFields row;
    // Filled by hand and not through newRow(), because this stands for a row read from storage
    // that never went through afterInsert(). It carries the old factor 2.5.
    const std::initializer_list<std::pair<F::Column, QVariant>> stored{
        {F::Sheet, 1}, {F::Tipo, QStringLiteral("M")}, {F::Material, 1001}, {F::Fator, 2.5}, {F::Quantidade, 1},
        {F::DescUnidadeFicha, QStringLiteral("PC")}, {F::Especie, QStringLiteral("E")}};
    for (const auto &[column, value] : stored)
        row.set(column, value);
    // The header now says 4 where the row holds 2.5; the unit is PC in both, so the factor is what
    // reveals the refresh.
    rules.afterEdit(row, SheetHeader{1, 4, QStringLiteral("PC")});
    QCOMPARE(row.number(F::Fator), 4.0);
    QCOMPARE(row.text(F::DescUnidadeFicha), QStringLiteral("PC"));
    // The stored row lacks a unit and a theoretical consumption, and beforePost() would refuse it
    // for either.
    row.set(F::Unidade, QStringLiteral("UN"));
    row.set(F::ConsumoReal, 1);
    row.set(F::TipoConsumoReal, QStringLiteral("P"));
    row.set(F::TipoConsumoPrevisto, QStringLiteral("F"));
    const std::optional<ItemCheckFailure> refused = rules.beforePost(row, SheetHeader{1, 4, QStringLiteral("PC")});
    QVERIFY2(!refused, refused ? qPrintable(refused->message) : "");
    QCOMPARE(row.text(F::DescConsumoReal), QStringLiteral("1 KG"));
    // Proves that the derived text uses the refreshed factor: with the old one it would read "2,5
    // PC".
    QCOMPARE(row.text(F::DescConsumoPrevisto), QStringLiteral("4 PC"));
}

std::unique_ptr<SheetsFixture> ItemRulesTest::database()
{
    auto fx = std::make_unique<SheetsFixture>();
    fx->addSheet(1, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 2.5);
    fx->addSheet(2, QStringLiteral("C"), QStringLiteral("Tampo"), QStringLiteral("UN"), 1);
    fx->addUnit(21, 2, QStringLiteral("CX"), 12);
    fx->addSheet(3, QStringLiteral("P"), QStringLiteral("Cadeira"), QStringLiteral("KG"), 1);
    // 4 holds the edited sheet; 5 holds 4; 6 and 7 hold each other.
    fx->addSheet(4, QStringLiteral("C"), QStringLiteral("Conjunto"), QStringLiteral("UN"), 1);
    // The arguments run id, sheet, kind, parent, material, component, description. This is item 41
    // of sheet 4, with sheet 1 as its component.
    fx->addItem(41, 4, QStringLiteral("C"), {}, {}, 1.0, {}, 1);
    fx->addSheet(5, QStringLiteral("C"), QStringLiteral("Kit"), QStringLiteral("UN"), 1);
    fx->addItem(51, 5, QStringLiteral("C"), {}, {}, 4.0, {}, 1);
    fx->addSheet(6, QStringLiteral("C"), QStringLiteral("Laço A"), QStringLiteral("UN"), 1);
    fx->addSheet(7, QStringLiteral("C"), QStringLiteral("Laço B"), QStringLiteral("UN"), 1);
    fx->addItem(61, 6, QStringLiteral("C"), {}, {}, 7.0, {}, 1);
    fx->addItem(71, 7, QStringLiteral("C"), {}, {}, 6.0, {}, 1);
    // Sheet 1: two groups whose materials carry sequences 3 and 7.
    fx->addItem(11, 1, QStringLiteral("G"), {}, {}, {}, QStringLiteral("Estrutura"));
    fx->addItem(12, 1, QStringLiteral("G"), {}, {}, {}, QStringLiteral("Acabamento"));
    // The sequences sit under different parents, 7 in group 11 and 3 in group 12. A new top-level
    // row expects 8, so numbering runs over the whole sheet and not per group.
    fx->addItem(13, 1, QStringLiteral("M"), 11.0, 1001.0, {}, {}, 1, 7);
    fx->addItem(14, 1, QStringLiteral("M"), 12.0, 1002.0, {}, {}, 1, 3);
    fx->run(QStringLiteral("insert into korva_pcp.ficha_tecnica_cor (id_ficha_tecnica_cor, id_ficha_tecnica, id_cor) "
                           "values (1, 1, 1)"));
    // Called last, after all the rows with hand-picked ids. The next generated item id must lie
    // above 71, which itemQuery() checks, or a new row could collide with a stored one.
    fx->syncSequences();
    return fx;
}

void ItemRulesTest::itemQuery_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QVariant>("code"); // material or component
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QVariant>("cor");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("stored");  // tipo|sequencia|codigo_unidade_medida as written
    const QVariant none;
    QTest::newRow("material") << "M" << QVariant(1001) << "UN" << QVariant(1) << "" << "M|8|UN";
    // The row receives sequence 8 on append, yet NULL is what reaches the table, because the rules
    // clear it for a component at post time.
    QTest::newRow("component in an alternative unit") << "C" << QVariant(2) << "CX" << none << "" << "C|NULL|CX";
    QTest::newRow("component of a finished product") << "C" << QVariant(3) << "KG" << none
                                                     << QStringLiteral("Componente inválido !") << "";
    QTest::newRow("component in a foreign unit") << "C" << QVariant(2) << "KG" << none
                                                 << QStringLiteral("Unidade medida inválida para este componente !") << "";
    QTest::newRow("component holding the sheet two levels down")
        << "C" << QVariant(5) << "UN" << none
        << QStringLiteral("Componente inválido! A ficha técnica do componente contém esta ficha técnica.") << "";
    QTest::newRow("colour not of the sheet") << "M" << QVariant(1001) << "UN" << QVariant(2)
                                             << QStringLiteral("Cor inválida para esta ficha técnica !") << "";
}

// The rules on the item query ask the stored data: a refused row writes nothing and
// stays in insert; an accepted one is stored with its derived values.
void ItemRulesTest::itemQuery()
{
    QFETCH(QString, tipo);
    QFETCH(QVariant, code);
    QFETCH(QString, unit);
    QFETCH(QVariant, cor);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    const std::unique_ptr<SheetsFixture> fx = database();
    // Taken before the query exists, so opening it, appending a row and a refused post are all
    // covered by the later comparison.
    const QString before = fx->snapshot();
    ItemQuery row(fx->db(), 1);
    // Appending alone triggers the rules' defaults. The next checks rely on that: a generated id,
    // the sequence 8 and one call of the substitutes hook, with nothing posted yet.
    row.query.append();
    const double id = row.get(F::Id).toDouble();
    QVERIFY(id > 71);
    QCOMPARE(row.get(F::Sequencia).toDouble(), 8.0);
    QCOMPARE(row.substituteReads, 1);
    row.set(F::Tipo, tipo);
    row.set(tipo == QLatin1String("M") ? F::Material : F::Componente, code);
    row.set(F::Unidade, unit);
    row.set(F::Quantidade, 2);
    row.set(F::ConsumoReal, 1.5);
    row.set(F::Cor, cor);
    if (!message.isEmpty()) {
        QVERIFY(!row.save());
        QVERIFY(row.refused);
        QCOMPARE(row.refused->message, message);
        // The row is still being inserted after a refusal, so its values can be corrected and
        // posted again.
        QCOMPARE(row.query.state(), db::Query::State::Insert);
        QVERIFY(!row.saved);
        QCOMPARE(fx->snapshot(), before);
        return;
    }
    QVERIFY2(row.save(), row.refused ? qPrintable(row.refused->message) : "");
    QVERIFY(row.saved);
    // Read back from the table through the fixture and not from the query, whose own copy of the
    // row would look right even if nothing had been written.
    QCOMPARE(fx->rows(QStringLiteral("select tipo, sequencia, codigo_unidade_medida from korva_pcp.ficha_tecnica_item "
                                     "where id_ficha_tecnica_item = :id"),
                      QStringLiteral("tipo|sequencia|codigo_unidade_medida"), {{QStringLiteral("id"), id}}),
             stored);
    // The derived text is still on the query's row after the write. The default letter F gives
    // factor and unit of the header, 2.5 and PC.
    QCOMPARE(row.get(F::DescConsumoPrevisto).toString(), QStringLiteral("2,5 PC"));
}

void ItemRulesTest::containmentWalkEndsOnCycles()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    const std::unique_ptr<SheetsFixture> fx = database();
    // Sheet 5 holds 4 and 4 holds 1, so the walk has to go down two levels.
    QVERIFY(ItemRules::componentContains(fx->db(), 5, 1));
    QVERIFY(ItemRules::componentContains(fx->db(), 6, 7));
    // The walk goes from 6 to 7 and back to 6. It has to recognise a sheet already visited and
    // answer false; following each component blindly would never end.
    QVERIFY(!ItemRules::componentContains(fx->db(), 6, 1));
    // Sheet 2 has no items at all, so the walk ends at once with false.
    QVERIFY(!ItemRules::componentContains(fx->db(), 2, 1));
}

QTEST_MAIN(ItemRulesTest)

#include "tst_itemrules.moc"
