// The item tree of a sheet: its layout, node texts and records, and the builder that
// fills it from the item view and expands components, on a real ColumnTree over
// fixtures written here (SQLite, and PostgreSQL in the program's PostgreSQL run).
// Every built tree is also compared with the plain restart-from-the-top walk.

#include "ColumnTree.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseFixture.h"
#include "FaultPlan.h"
#include "ItemNodeText.h"
#include "ExplodedTree.h"
#include "ItemNodes.h"
#include "ItemTreeBuilder.h"
#include "ItemTreeTarget.h"
#include "ItemTreeData.h"
#include "ItemTreeLayout.h"
#include "ItemView.h"
#include "NaiveItemTree.h"
#include "Query.h"
#include "TreeText.h"
#include "SkipOrFail.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>
#include <QTest>

#include <cmath>
#include <initializer_list>
#include <vector>
#include <memory>

using korva::sheets::ItemNode;
using korva::sheets::ItemTreeBuilder;
using korva::sheets::ItemTreeOutcome;
using korva::sheets::TOption;
using korva::test::ItemTreeData;
using korva::ui::ColumnTree;
using Sheet = ItemTreeData::Sheet;
using Item = ItemTreeData::Item;

using Loader = void (*)(ItemTreeData &);
// Makes the function pointer type known to Qt's metatype system, so that a loader can be a column
// of a data table and be fetched again with QFETCH.
Q_DECLARE_METATYPE(Loader)

namespace {

// Joins without a newline after the last line, and an empty list gives an empty string, so the
// result can be compared directly with the text of a tree. The literals are read as UTF-8 because
// many hold accented letters.
QString lines(std::initializer_list<const char *> text)
{
    QStringList result;
    for (const char *line : text)
        result << QString::fromUtf8(line);
    return result.join(u'\n');
}

// The sheet that most fixtures build on. It adds no items, so it also serves by itself as the
// loader of the "a sheet without items" row.
void cadeira(ItemTreeData &d)
{
    d.add(Sheet{.id = 1, .descricao = QStringLiteral("Cadeira"), .tipo = "P"});
}

// Two groups with members of every kind. Groups carry no SEQUENCIA in real sheets and
// then tie; these two have one so that their order is fixed.
void groupsWithMembers(ItemTreeData &d)
{
    // SEQUENCIA and insertion order disagree on purpose: in group 10, Parafuso (5) is inserted
    // before Aço (2), and in group 20, Caixa (4) before Fita (3). A tree that followed insertion
    // order would show both pairs reversed.
    cadeira(d);
    d.add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    d.group(10, 1, {}, QStringLiteral("Estrutura"), 1);
    d.group(20, 1, {}, QStringLiteral("Acabamento"), 2);
    d.material(11, 1, 10, 101, 5);
    d.material(12, 1, 10, 100, 2);
    d.group(13, 1, 10, QStringLiteral("Fixação"));
    d.component(14, 1, 10, 2);
    d.material(15, 1, 13, 102, 1);
    d.material(21, 1, 20, 103, 4);
    d.material(22, 1, 20, 104, 3);
    d.material(30, 1, {}, 100, 9);
    // Belongs to sheet 2, so it shows up under component 14 only. ownNodes() relies on this item
    // being visible in the tree without being one of sheet 1's own.
    d.material(40, 2, {}, 104, 1);
}

// Sheet 3 exists but has no items, so expanding item 10 finds nothing to add and the node stays a
// leaf.
void emptyComponent(ItemTreeData &d)
{
    cadeira(d);
    d.add(Sheet{.id = 3, .descricao = QStringLiteral("Vazio")});
    d.component(10, 1, {}, 3);
    d.material(11, 1, {}, 100, 1);
}

void twoLevelsOfComponents(ItemTreeData &d)
{
    // Both components sit inside groups rather than on top, so the level of a nested item depends
    // on where its component hangs. Group 20 is level 1 in sheet 2 but is shown at level 3,
    // because component 11 is at level 2.
    cadeira(d);
    d.add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    d.add(Sheet{.id = 3, .descricao = QStringLiteral("Pé")});
    d.group(10, 1, {}, QStringLiteral("Estrutura"));
    d.component(11, 1, 10, 2);
    d.group(20, 2, {}, QStringLiteral("Base"));
    d.material(21, 2, 20, 100, 1);
    d.component(22, 2, 20, 3);
    d.material(30, 3, {}, 101, 1);
    d.group(31, 3, {}, QStringLiteral("Ponteira"));
    d.material(32, 3, 31, 102, 1);
}

// Component 10 is at level 1 and component 12 at level 2, so the two expansions of sheet 2 have
// the same items one level apart.
void sameComponentTwice(ItemTreeData &d)
{
    cadeira(d);
    d.add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    d.component(10, 1, {}, 2);
    d.group(11, 1, {}, QStringLiteral("Embalagem"));
    d.component(12, 1, 11, 2);
    d.material(20, 2, {}, 100, 1);
    d.group(21, 2, {}, QStringLiteral("Acabamento"));
    d.material(22, 2, 21, 102, 1);
}

// Braço (5) holds Suporte (6), which holds Braço again.
void braçoAndSuporte(ItemTreeData &d)
{
    // Adds no sheet 1, so the pair can be built directly from sheet 5, where the edited sheet is
    // itself part of the cycle, or be hung under sheet 1 by cycleBelowTheSheet().
    d.add(Sheet{.id = 5, .descricao = QStringLiteral("Braço")});
    d.add(Sheet{.id = 6, .descricao = QStringLiteral("Suporte")});
    d.component(50, 5, {}, 6);
    d.material(51, 5, {}, 100, 1);
    d.component(60, 6, {}, 5);
    d.material(61, 6, {}, 101, 1);
}

// Here the repeated sheet is not the edited one. The path is 1, 5, 6 and then 5 again, so the cut
// falls on item 60, three levels down.
void cycleBelowTheSheet(ItemTreeData &d)
{
    cadeira(d);
    braçoAndSuporte(d);
    d.component(10, 1, {}, 5);
}

// The shortest cycle: the component names the sheet it lies in, so it has to be cut before a
// single expansion is made.
void sheetHoldingItself(ItemTreeData &d)
{
    d.add(Sheet{.id = 7, .descricao = QStringLiteral("Circular")});
    d.component(70, 7, {}, 7);
    d.material(71, 7, {}, 100, 1);
}

void orphans(ItemTreeData &d)
{
    cadeira(d);
    d.add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    d.group(10, 1, {}, QStringLiteral("Estrutura"));
    d.material(11, 1, 10, 100, 1);
    // Its parent 99 does not exist. Item 13 below does have an existing parent, but that parent is
    // this orphan, so both are absent from the tree.
    d.material(12, 1, 99, 101, 2);
    d.material(13, 1, 12, 102, 3);
    d.component(14, 1, {}, 2);
    d.material(20, 2, {}, 103, 1);
    // An orphan within a component's sheet: parent 98 does not exist either, so Assento is shown
    // with Caixa alone.
    d.material(21, 2, 98, 104, 2);
}

// Own: Assento on top and inside a group. Assento: Pé, a group, a material; Pé: a
// group and a material. Fully expanded: 3 + 2 x (3 + 2) = 13 nodes.
void sizeFixture(ItemTreeData &d)
{
    // The running count matters to the limits in sizeGuard_data(): 3 own nodes, 6 after the first
    // Assento, 8 after its Pé, 11 after the second Assento and 13 after the last Pé.
    cadeira(d);
    d.add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    d.add(Sheet{.id = 3, .descricao = QStringLiteral("Pé")});
    d.component(10, 1, {}, 2);
    d.group(11, 1, {}, QStringLiteral("Embalagem"));
    d.component(12, 1, 11, 2);
    d.material(20, 2, {}, 100, 1);
    d.group(21, 2, {}, QStringLiteral("Base"));
    d.component(22, 2, {}, 3);
    d.material(30, 3, {}, 102, 1);
    d.group(31, 3, {}, QStringLiteral("Ponta"));
}

// Components at several depths of one sheet, in groups that tie in the component
// statement's order: 3 + 2 x (7 + 2 x (3 + 1)) = 33 nodes in all.
void componentsAtManyDepths(ItemTreeData &d)
{
    cadeira(d);
    d.add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    d.add(Sheet{.id = 3, .descricao = QStringLiteral("Pé")});
    d.add(Sheet{.id = 4, .descricao = QStringLiteral("Ponta")});
    d.component(10, 1, {}, 2);
    d.group(11, 1, {}, QStringLiteral("Reserva"), 1);
    d.component(12, 1, 11, 2);
    d.material(20, 2, {}, 100, 1);
    d.group(21, 2, {}, QStringLiteral("A"));
    d.group(22, 2, 21, QStringLiteral("A1"));
    // This component is at level 3 of its sheet and component 25 at level 2, under another top
    // group. Taking components by depth can therefore differ from taking them in display order,
    // which shows as soon as a limit stops the expansion between them.
    d.component(23, 2, 22, 3);
    d.group(24, 2, {}, QStringLiteral("B"));
    d.component(25, 2, 24, 3);
    d.material(26, 2, 24, 101, 1);
    d.material(30, 3, {}, 102, 1);
    d.group(31, 3, {}, QStringLiteral("Base"));
    d.component(32, 3, 31, 4);
    d.material(40, 4, {}, 103, 1);
}

// Four levels of sheets, every level with groups and many materials of one TIPO (whose
// order the statement leaves to the engine), and a component at the bottom that goes
// back up (a cut cycle): 11 + 10 x (30 + 6 x (30 + 4 x 43)) = 12 431 nodes.
void largeTree(ItemTreeData &d)
{
    // The counts per sheet are 11 items in sheet 1, 30 in sheet 2, 30 in sheet 3 and 43 in sheet
    // 4. Any change to a loop bound below changes the total that largeTreeEqualsNaiveWalk()
    // expects.
    cadeira(d);
    // Each sheet gets its own FATOR (2.5, 3.5 and 4.5), so a consumption text worked out with the
    // factor of the wrong sheet would differ from the reference.
    for (double sheet : {2.0, 3.0, 4.0})
        d.add(Sheet{.id = sheet, .descricao = QStringLiteral("Nível %1").arg(sheet), .fator = sheet + 0.5});
    // Raised before each use, so the first item is 1001. Group ids are kept in variables because
    // the items inside them need the parent's id after the counter has moved on.
    double id = 1000;
    // Sheet 4: 30 materials, a group holding a group of 10 materials, and sheet 2.
    for (int i = 0; i < 30; ++i)
        d.material(++id, 4, {}, 100 + i % 5, i);
    const double outer = ++id;
    d.group(outer, 4, {}, QStringLiteral("Externo"));
    const double inner = ++id;
    d.group(inner, 4, outer, QStringLiteral("Interno"));
    for (int i = 0; i < 10; ++i)
        d.material(++id, 4, inner, 100 + i % 5, i);
    // By the time sheet 4 is reached, the path is already 1, 2, 3, 4, so this component is cut
    // wherever it appears. It adds one node each time and no further levels.
    d.component(++id, 4, {}, 2);
    // Sheet 3: 4 x sheet 4, 20 materials, a group of 5.
    for (int i = 0; i < 4; ++i)
        d.component(++id, 3, {}, 4);
    for (int i = 0; i < 20; ++i)
        d.material(++id, 3, {}, 100 + i % 5, i);
    const double group3 = ++id;
    d.group(group3, 3, {}, QStringLiteral("Grupo 3"));
    for (int i = 0; i < 5; ++i)
        d.material(++id, 3, group3, 100 + i % 5, i);
    // Sheet 2: two groups, each with 3 x sheet 3 and 10 materials; 2 materials on top.
    for (int g = 0; g < 2; ++g) {
        const double group2 = ++id;
        d.group(group2, 2, {}, QStringLiteral("Grupo 2.%1").arg(g));
        for (int i = 0; i < 3; ++i)
            d.component(++id, 2, group2, 3);
        for (int i = 0; i < 10; ++i)
            d.material(++id, 2, group2, 100 + i % 5, i);
    }
    d.material(++id, 2, {}, 100, 1);
    d.material(++id, 2, {}, 101, 2);
    // Sheet 1: 8 x sheet 2 on top, a group with 2 more.
    for (int i = 0; i < 8; ++i)
        d.component(++id, 1, {}, 2);
    const double group1 = ++id;
    d.group(group1, 1, {}, QStringLiteral("Reserva"));
    for (int i = 0; i < 2; ++i)
        d.component(++id, 1, group1, 2);
}

// Takes the limit as text because its format is part of what is tested: small limits are passed as
// plain digits, while guardMessageFromTheSetting() passes "1.200" with the separator.
QString limitMessage(const QString &limit)
{
    return QStringLiteral("A árvore de itens chegou ao limite de %1 nós. A expansão dos componentes foi "
                          "interrompida e há componentes mostrados sem os seus itens.")
        .arg(limit);
}

} // namespace

// Runs each test, and each row of a data table, on a new database, tree and builder made in
// init(). A test fills the fixture through m_data, builds, and then checks the tree in up to three
// ways: against a shape or text written by hand, against the plain walk, and against the exploded
// tree that needs no widget. The comparisons read the same database again, so the fixture must not
// change between the build and the comparison.
class ItemTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void consumoFormat_data();
    void consumoFormat();
    void treeShape_data();
    void treeShape();
    void nodeTextAndRecord();
    void componentSheetsReadOnce();
    void failedReadLeavesNoBusyCursor();
    void sizeGuard_data();
    void sizeGuard();
    void sizeGuardKeepsTheWalksOrder();
    void maxNodesSetting_data();
    void maxNodesSetting();
    void guardMessageFromTheSetting();
    void expandOneComponent();
    void ownNodes();
    void largeTreeEqualsNaiveWalk();

private:
    // Usable only between init() and cleanup(), since it dereferences the fixture.
    korva::db::Database &db() { return m_fixture->db(); }
    ItemTreeOutcome build(double idFichaTecnica);
    void compareWithNaiveWalk(double idFichaTecnica, const ItemNode *node = nullptr);
    // The plain exploded tree of the sheet against the builder's, record by record.
    void compareWithExplodedTree(double idFichaTecnica, const ItemTreeOutcome &built);
    // The node of one of the built sheet's own items (never one inside a component).
    ItemNode *ownNode(double item) const;

    // Declared in order of dependence: the data writer and the builder are given the fixture's
    // database, and the builder the tree. Destruction in reverse order therefore never leaves one
    // of them referring to an object already gone.
    std::unique_ptr<korva::test::DatabaseFixture> m_fixture;
    std::unique_ptr<ItemTreeData> m_data;
    std::unique_ptr<ColumnTree> m_tree;
    std::unique_ptr<ItemTreeBuilder> m_builder;
};

void ItemTreeTest::initTestCase()
{
    // The expected texts are Brazilian, such as "2,5" in a cell and "1.200" in the limit message,
    // so the result must not depend on the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A limit set in the shell that starts the tests would otherwise reach the builders made in
    // init() and could stop trees that are expected to be whole.
    qunsetenv("KORVA_MAX_TREE_NODES");
}

void ItemTreeTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fixture = std::make_unique<korva::test::DatabaseFixture>();
    m_fixture->open();
    m_data = std::make_unique<ItemTreeData>(db());
    m_tree = std::make_unique<ColumnTree>();
    korva::sheets::setUpItemTree(*m_tree);
    // The builder takes its limit from the environment when it is constructed, so a test of that
    // setting has to make its own builder after setting the variable.
    m_builder = std::make_unique<ItemTreeBuilder>(*m_tree, db());
}

void ItemTreeTest::cleanup()
{
    // The users go before what they use: the builder before its tree and the data writer before
    // the database. Resetting an empty pointer does nothing, so this also works when init() ended
    // early.
    m_builder.reset();
    m_tree.reset();
    m_data.reset();
    m_fixture.reset();
}

// The item view opened as the editor opens it, handed to the builder.
ItemTreeOutcome ItemTreeTest::build(double idFichaTecnica)
{
    // The query lives only for this call. Later calls to GeraSubComponentes() or expandComponent()
    // therefore run after the item view is gone and work from the records kept in the nodes.
    korva::db::Query Q_Item(&db());
    Q_Item.setSql(korva::test::itemViewSql());
    Q_Item.paramByName(QStringLiteral("id_ficha_tecnica")).value = idFichaTecnica;
    Q_Item.open();
    return m_builder->create_menu(Q_Item, idFichaTecnica);
}

ItemNode *ItemTreeTest::ownNode(double item) const
{
    // The item id alone is not enough, because items of expanded components are nodes too: with
    // groupsWithMembers(), item 40 is in the tree but belongs to sheet 2. The sheet compared with
    // is the one last built, so a build has to come first. Comparing doubles with == is exact here
    // because the ids are small whole numbers.
    for (ItemNode *node : m_tree->nodes()) {
        const TOption option = korva::sheets::optionOf(*m_tree, node);
        if (option.IdFichaTecnicaItem == item && option.IdFichaTecnica == m_builder->idFichaTecnica())
            return node;
    }
    return nullptr;
}

// The builder's tree, or the part of it from a node of one of the sheet's own items
// down, against the plain walk's.
void ItemTreeTest::compareWithNaiveWalk(double idFichaTecnica, const ItemNode *node)
{
    // Reads the sheets anew from the database, so it reflects items added after the build as well.
    // expandOneComponent() depends on this when it compares a node added later with its part of a
    // complete tree.
    const korva::test::NaiveItemTree reference(db(), idFichaTecnica);
    const QString expected =
        node ? reference.textFrom(korva::sheets::optionOf(*m_tree, node).IdFichaTecnicaItem) : reference.text();
    const QString actual = reference.settled(korva::test::fullText(*m_tree, node));
    // A failed check returns from this helper alone. The failure is recorded, but the calling test
    // continues with its next statement.
    QVERIFY2(actual == expected, qPrintable(korva::test::firstDifference(actual, expected)));
}

namespace {

// Depth and record of every node, in display order.
using Records = std::vector<std::pair<int, TOption>>;

// Goes through the ExplosionTarget interface, so one walk reads both the widget tree and the plain
// one. A node is stored before its children, which gives display order. The depth counts from 0 at
// the top, whereas the level in the record starts at 1.
void recordsOf(const korva::sheets::ExplosionTarget &tree, korva::sheets::ExplosionTarget::Node node, int depth,
               Records &out)
{
    out.emplace_back(depth, tree.option(node));
    for (int i = 0; i < tree.childCount(node); ++i)
        recordsOf(tree, tree.child(node, i), depth + 1, out);
}

Records recordsOf(const korva::sheets::ExplosionTarget &tree)
{
    Records out;
    for (int i = 0; i < tree.topLevelCount(); ++i)
        recordsOf(tree, tree.topLevel(i), 0, out);
    return out;
}

} // namespace

void ItemTreeTest::compareWithExplodedTree(double idFichaTecnica, const ItemTreeOutcome &built)
{
    // Uses the limit the builder has at this moment, so that both stop at the same component.
    // sizeGuard() therefore has to call this before it puts the default limit back.
    const korva::sheets::ExplodedTree plain =
        korva::sheets::ExplodedTree::build(db(), idFichaTecnica, m_builder->maxNodes());
    const Records expected = recordsOf(korva::sheets::ItemTreeTarget(*m_tree));
    const Records actual = recordsOf(plain);
    // The sizes have to agree before the loop, which indexes both lists with one counter.
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(plain.nodeCount(), int(expected.size()));
    for (size_t i = 0; i < actual.size(); ++i) {
        QVERIFY2(actual[i].first == expected[i].first, qPrintable(QStringLiteral("depth of node %1").arg(i)));
        QVERIFY2(actual[i].second == expected[i].second,
                 qPrintable(QStringLiteral("node %1: %2").arg(i).arg(expected[i].second.descricao)));
    }
    // Equal nodes are not enough: the plain tree must also report the same stop and the same
    // message to the user.
    QCOMPARE(plain.outcome().stopped, built.stopped);
    QCOMPARE(plain.outcome().message, built.message);
}

void ItemTreeTest::layout()
{
    ColumnTree &tree = *m_tree;
    QStringList headers;
    QList<int> widths;
    for (int i = 0; i < tree.columnCount(); ++i) {
        headers << tree.headerItem()->text(i);
        widths << tree.columnWidth(i);
    }
    QCOMPARE(headers, QStringList({"Item", "Consumo Previsto", "Und", "A cada", "Consumo Teórico", "Und", "A cada"}));
    // The design widths, wider only where a title would be cut ("Consumo Previsto").
    const QList<int> design{370, 90, 50, 65, 90, 50, 65};
    // The header's size hint depends on font and style, so the expected width is worked out here:
    // a title with a hint of 110 in a column designed for 90 must give 110, and one with a hint of
    // 60 must give 90.
    for (int i = 0; i < tree.columnCount(); ++i)
        QCOMPARE(widths[i], std::max(design[i], tree.header()->sectionSizeHint(i)));
    QCOMPARE(tree.separator(), QChar(u';'));
    QCOMPARE(tree.header()->minimumHeight(), 21);
    QCOMPARE(tree.indentation(), 19);
    QCOMPARE(tree.editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
    QVERIFY(!tree.headerItem()->icon(0).isNull());
    QVERIFY(tree.headerItem()->icon(1).isNull());

    ItemNode *node = tree.addNode(nullptr, QStringLiteral("Aço;1;KG;1 PC;2;KG;1 PC"), korva::sheets::ImageMaterial);
    // Collects the right-aligned columns of a real node. Those are the two consumption numbers,
    // columns 1 and 4; texts and units stay on the left.
    QList<int> right;
    for (int i = 0; i < tree.columnCount(); ++i)
        if (node->textAlignment(i) & Qt::AlignRight)
            right << i;
    QCOMPARE(right, QList<int>({1, 4}));
    tree.show();
    // The row height is read from the laid-out view, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QCOMPARE(tree.visualItemRect(node).height(), 16);

    const QList<QPixmap> images = korva::sheets::itemTreeImages();
    QCOMPARE(images.size(), 3);
    for (int i = 0; i < images.size(); ++i) {
        QCOMPARE(images[i].size(), QSize(16, 16));
        // A new QImage holds undefined pixels, hence the fill. Images of different formats compare
        // as unequal, so the icon is converted to the format of the blank one; otherwise an empty
        // icon could pass just by having another format.
        QImage blank(16, 16, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QVERIFY2(images[i].toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) != blank,
                 qPrintable(QStringLiteral("image %1 is empty").arg(i)));
        // Starting j below i compares each pair once: 0 with 1, then 0 and 1 with 2.
        for (int j = 0; j < i; ++j)
            QVERIFY2(images[i].toImage() != images[j].toImage(), qPrintable(QStringLiteral("images %1 and %2").arg(j).arg(i)));
    }
}

// Zero is a blank; any other number is the platform's general number (its own test
// compares it with QLocale), in the locale given.
void ItemTreeTest::consumoFormat_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("zero is a blank") << br << 0.0 << " ";
    // Negative zero equals zero in a comparison but may print with a sign, so it must take the
    // blank's path as well.
    QTest::newRow("negative zero is a blank") << br << -0.0 << " ";
    QTest::newRow("two and a half") << br << 2.5 << "2,5";
    // Shows that the number has no thousands separators and is neither shortened to fewer digits
    // nor put in exponent form.
    QTest::newRow("other locale") << us << 1234567.25 << "1234567.25";
}

void ItemTreeTest::consumoFormat()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(korva::sheets::formatConsumo(value, locale), text);
}

void ItemTreeTest::treeShape_data()
{
    // Each shape line is indented two spaces per depth and gives the text, the image (0 component,
    // 1 group, 2 material), the level after L and the sheet the item belongs to after F. A cut
    // component ends in "ciclo".
    QTest::addColumn<Loader>("loader");
    QTest::addColumn<double>("sheet");
    QTest::addColumn<QString>("shape");
    QTest::newRow("groups with members: components, groups, materials by SEQUENCIA")
        << Loader(groupsWithMembers) << 1.0
        << lines({"Estrutura|1|L1|F1",
                  "  Assento|0|L2|F1",
                  "    Fita|2|L3|F2",
                  "  Fixação|1|L2|F1",
                  "    Tinta|2|L3|F1",
                  "  Aço|2|L2|F1",
                  "  Parafuso|2|L2|F1",
                  "Acabamento|1|L1|F1",
                  "  Fita|2|L2|F1",
                  "  Caixa|2|L2|F1",
                  "Aço|2|L1|F1"});
    QTest::newRow("a component of a sheet without items stays a leaf")
        << Loader(emptyComponent) << 1.0 << lines({"Vazio|0|L1|F1", "Aço|2|L1|F1"});
    // The shown level is the item's level in its own sheet plus that of the component above it.
    // Tinta is level 2 in sheet 3 and Pé is shown at level 4, so Tinta is at level 6.
    QTest::newRow("two levels of components, levels shifted")
        << Loader(twoLevelsOfComponents) << 1.0
        << lines({"Estrutura|1|L1|F1",
                  "  Assento|0|L2|F1",
                  "    Base|1|L3|F2",
                  "      Pé|0|L4|F2",
                  "        Ponteira|1|L5|F3",
                  "          Tinta|2|L6|F3",
                  "        Parafuso|2|L5|F3",
                  "      Aço|2|L4|F2"});
    QTest::newRow("the same component used twice is expanded under each")
        << Loader(sameComponentTwice) << 1.0
        << lines({"Assento|0|L1|F1",
                  "  Acabamento|1|L2|F2",
                  "    Tinta|2|L3|F2",
                  "  Aço|2|L2|F2",
                  "Embalagem|1|L1|F1",
                  "  Assento|0|L2|F1",
                  "    Acabamento|1|L3|F2",
                  "      Tinta|2|L4|F2",
                  "    Aço|2|L3|F2"});
    // The cut node is marked F6 because item 60 belongs to sheet 6, although the sheet it names is
    // 5. The items next to it are still shown.
    QTest::newRow("cycle A-B-A below the sheet is cut and marked")
        << Loader(cycleBelowTheSheet) << 1.0
        << lines({"Braço|0|L1|F1",
                  "  Suporte|0|L2|F5",
                  "    Braço (ciclo)|0|L3|F6|ciclo",
                  "    Parafuso|2|L3|F6",
                  "  Aço|2|L2|F5"});
    // The edited sheet counts as the start of the path, so Braço is already cut the first time it
    // comes back, one level earlier than in the row above.
    QTest::newRow("a sheet reaching the edited sheet is cut")
        << Loader(braçoAndSuporte) << 5.0
        << lines({"Suporte|0|L1|F5",
                  "  Braço (ciclo)|0|L2|F6|ciclo",
                  "  Parafuso|2|L2|F6",
                  "Aço|2|L1|F5"});
    QTest::newRow("a sheet holding itself is cut at its own level")
        << Loader(sheetHoldingItself) << 7.0 << lines({"Circular (ciclo)|0|L1|F7|ciclo", "Aço|2|L1|F7"});
    QTest::newRow("orphan items are absent, in the sheet and in its components")
        << Loader(orphans) << 1.0 << lines({"Assento|0|L1|F1", "  Caixa|2|L2|F2", "Estrutura|1|L1|F1", "  Aço|2|L2|F1"});
    // The tree must be empty, and so must the text.
    QTest::newRow("a sheet without items") << Loader(cadeira) << 1.0 << QString();
}

void ItemTreeTest::treeShape()
{
    QFETCH(Loader, loader);
    QFETCH(double, sheet);
    QFETCH(QString, shape);
    loader(*m_data);

    const ItemTreeOutcome outcome = build(sheet);

    QCOMPARE(korva::test::shapeText(*m_tree), shape);
    QVERIFY(!outcome.stopped);
    QCOMPARE(m_builder->idFichaTecnica(), sheet);
    compareWithNaiveWalk(sheet);
    compareWithExplodedTree(sheet, outcome);
}

// Every cell and record field: consumption texts of a sub-item come from its own sheet's
// FATOR and unit, zero is a blank, a ";" inside a text stays in its cell.
void ItemTreeTest::nodeTextAndRecord()
{
    cadeira(*m_data);
    // A factor other than sheet 1's shows which sheet a text was made from: items 20 and 21 say
    // "2.5 PC", while group 12 of sheet 1 says "1 PC".
    m_data->add(Sheet{.id = 2, .descricao = QStringLiteral("Assento"), .fator = 2.5});
    m_data->add(Item{.id = 10, .sheet = 1, .material = 100, .unidade = QStringLiteral("KG"), .quantidade = 0,
                     .consumoReal = 2.5, .cor = 1, .sequencia = 1});
    m_data->add(Item{.id = 11, .sheet = 1, .tipo = "C", .component = 2, .unidade = QStringLiteral("PC"),
                     .quantidade = 2.5, .previsto = "U", .consumoReal = 1, .real = "P"});
    m_data->group(12, 1, {}, QStringLiteral("Fixos; soltos"));
    m_data->add(Item{.id = 20, .sheet = 2, .material = 101, .unidade = QStringLiteral("PC"), .quantidade = 4,
                     .consumoReal = 4.25, .real = "U", .sequencia = 1});
    m_data->group(21, 2, {}, QStringLiteral("Acabamento"));

    const ItemTreeOutcome outcome = build(1);

    QVERIFY(!outcome.stopped);
    // Each line holds the level, the seven cells, the image and then the record. Consumption cells
    // follow the locale, as in "4,25", while the record part is written with a point, as in
    // "4.25"; the factor in "2.5 PC" has a point in the cells too.
    const QString expected = lines({
        "1|Assento;2,5;PC;1 KG;1;PC;1 KG|0|11;1;Assento;2;C;1;2.5;PC;1 KG;1;PC;1 KG;;0",
        "2|Acabamento; ;;2.5 PC; ;;2.5 PC|1|21;2;Acabamento;0;G;2;0;;2.5 PC;0;;2.5 PC;;0",
        "2|Parafuso;4;PC;2.5 PC;4,25;PC;1 PC|2|20;2;Parafuso;0;M;2;4;PC;2.5 PC;4.25;PC;1 PC;;0",
        "1|Fixos, soltos; ;;1 PC; ;;1 PC|1|12;1;Fixos; soltos;0;G;1;0;;1 PC;0;;1 PC;;0",
        "1|Aço; ;KG;1 PC;2,5;KG;1 PC|2|10;1;Aço;0;M;1;0;KG;1 PC;2.5;KG;1 PC;Azul;0",
    });
    const QString actual = korva::test::fullText(*m_tree);
    QVERIFY2(actual == expected, qPrintable(korva::test::firstDifference(actual, expected)));
    // The joined lines above use ";" between cells, so a text that spilled into the next column
    // could look the same there. Reading single cells rules that out. The cell shows a comma in
    // place of the semicolon, while the record keeps the original text.
    QCOMPARE(m_tree->cellText(m_tree->nodeAt(3), 0), QStringLiteral("Fixos, soltos"));
    QCOMPARE(m_tree->cellText(m_tree->nodeAt(4), 1), QStringLiteral(" "));
    QCOMPARE(m_tree->cellText(m_tree->nodeAt(4), 4), QStringLiteral("2,5"));
    compareWithNaiveWalk(1);
}

// The same sheet under many nodes, an empty sheet twice, a cycle: each sheet is read
// once, and a cut one not at all.
void ItemTreeTest::componentSheetsReadOnce()
{
    cadeira(*m_data);
    m_data->add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    m_data->add(Sheet{.id = 3, .descricao = QStringLiteral("Vazio")});
    m_data->add(Sheet{.id = 4, .descricao = QStringLiteral("Pé")});
    m_data->component(10, 1, {}, 2);
    m_data->component(11, 1, {}, 2);
    m_data->group(12, 1, {}, QStringLiteral("Embalagem"));
    m_data->component(13, 1, 12, 2);
    m_data->component(14, 1, 12, 3);
    m_data->component(15, 1, 12, 3);
    m_data->component(20, 2, {}, 4);
    m_data->material(21, 2, {}, 100, 1);
    m_data->material(40, 4, {}, 101, 1);
    m_data->component(41, 4, {}, 1);
    korva::db::Query Q_Item(&db());
    Q_Item.setSql(korva::test::itemViewSql());
    Q_Item.paramByName(QStringLiteral("id_ficha_tecnica")).value = 1.0;
    Q_Item.open();
    const auto plan = std::make_shared<korva::db::FaultPlan>();
    // Set after the item view was opened, so the plan counts just the statements that
    // create_menu() runs itself.
    db().setFaultPlan(plan);

    const ItemTreeOutcome outcome = m_builder->create_menu(Q_Item, 1);

    // One statement each for sheets 2, 3 and 4, however many nodes name them. Sheet 3 is empty and
    // still read once, and sheet 1, named by the cut item 41, is not read again.
    QCOMPARE(plan->statementsSeen(), 3);
    db().setFaultPlan(nullptr);
    QVERIFY(!outcome.stopped);
    // Sheet 1 has 6 items. Each of the 3 Assento nodes brings 4 more: Pé and Aço from sheet 2, and
    // Parafuso and the cut Cadeira from sheet 4.
    QCOMPARE(m_tree->nodeCount(), 6 + 3 * 4);
    // The builder walks the caller's query, so it has to leave it back on the first row.
    QCOMPARE(Q_Item.recNo(), 1);
    compareWithNaiveWalk(1);
}

void ItemTreeTest::failedReadLeavesNoBusyCursor()
{
    sameComponentTwice(*m_data);
    m_data->add(Sheet{.id = 3, .descricao = QStringLiteral("Pé")});
    // Puts a second sheet below the first, so the failure comes when part of the tree has already
    // been expanded.
    m_data->component(23, 2, {}, 3);
    m_data->material(30, 3, {}, 101, 1);
    const auto plan = std::make_shared<korva::db::FaultPlan>();
    db().setFaultPlan(plan);
    plan->failStatement(3); // the item view, sheet 2, then sheet 3 fails

    QVERIFY_THROWS_EXCEPTION(korva::db::DatabaseError, (void)build(1));

    // The exception leaves the build half-way, and the cursor has to be restored on that path too.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    db().setFaultPlan(nullptr);
    // The same builder and tree are used again after the failure, so nothing of the broken build
    // may remain in the nodes or in the sheets already read.
    QVERIFY(!build(1).stopped);
    compareWithNaiveWalk(1);
}

void ItemTreeTest::sizeGuard_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("shape");
    const QStringList full = {"Assento|0|L1|F1",
                              "  Pé|0|L2|F2",
                              "    Ponta|1|L3|F3",
                              "    Tinta|2|L3|F3",
                              "  Base|1|L2|F2",
                              "  Aço|2|L2|F2",
                              "Embalagem|1|L1|F1",
                              "  Assento|0|L2|F1",
                              "    Pé|0|L3|F2",
                              "      Ponta|1|L4|F3",
                              "      Tinta|2|L4|F3",
                              "    Base|1|L3|F2",
                              "    Aço|2|L3|F2"};
    QStringList lastPéLeftOut = full;
    lastPéLeftOut.remove(9, 2);
    const QString ownOnly = lines({"Assento|0|L1|F1", "Embalagem|1|L1|F1", "  Assento|0|L2|F1"});
    QTest::newRow("exactly the whole tree") << 13 << false << full.join(u'\n');
    QTest::newRow("one node short: the last component stays unexpanded") << 12 << true << lastPéLeftOut.join(u'\n');
    // The 3 own nodes fit, but the first Assento would bring the tree to 6.
    QTest::newRow("no room for the first expansion") << 5 << true << ownOnly;
    // The limit holds back expansions, not the sheet's own items, so 3 nodes stand here under a
    // limit of 2.
    QTest::newRow("the sheet's own items are always shown") << 2 << true << ownOnly;
}

// The guard never lets the tree pass the limit; the tree stays usable: its own nodes
// are found and a component left out can be expanded afterwards.
void ItemTreeTest::sizeGuard()
{
    QFETCH(int, limit);
    QFETCH(bool, stopped);
    QFETCH(QString, shape);
    sizeFixture(*m_data);
    m_builder->setMaxNodes(limit);

    const ItemTreeOutcome outcome = build(1);

    QCOMPARE(korva::test::shapeText(*m_tree), shape);
    QCOMPARE(outcome.stopped, stopped);
    QCOMPARE(outcome.message, stopped ? limitMessage(QString::number(limit)) : QString());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(ownNode(12));
    compareWithExplodedTree(1, outcome);

    // With room again, the same tree is completed without a new build: components left out are
    // filled in, and those already expanded must not get their children twice. In the row with
    // limit 13 nothing is left to do.
    m_builder->setMaxNodes(ItemTreeBuilder::DefaultMaxNodes);
    QVERIFY(!m_builder->GeraSubComponentes().stopped);
    compareWithNaiveWalk(1);
}

// At every limit the builder stops where the plain walk, stopped before the expansion
// that would pass the same limit, stops: components are taken in display order.
void ItemTreeTest::sizeGuardKeepsTheWalksOrder()
{
    componentsAtManyDepths(*m_data);
    // The range runs from limits below the 3 own nodes to one above the full 33, so it takes in
    // every point at which the expansion can stop. The same builder and tree are reused, so each
    // round also shows that a new build replaces the former one.
    for (int limit = 1; limit <= 34; ++limit) {
        m_builder->setMaxNodes(limit);
        const ItemTreeOutcome outcome = build(1);
        QCOMPARE(outcome.stopped, limit < 33);
        const korva::test::NaiveItemTree reference(db(), 1, limit);
        const QString expected = reference.text();
        const QString actual = reference.settled(korva::test::fullText(*m_tree));
        QVERIFY2(actual == expected,
                 qPrintable(QStringLiteral("limit %1, ").arg(limit) + korva::test::firstDifference(actual, expected)));
        compareWithExplodedTree(1, outcome);
    }
}

void ItemTreeTest::maxNodesSetting_data()
{
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<int>("maxNodes");
    // A null array stands for a variable that is not set, which differs from one set to some text.
    // Anything that is not a positive number falls back to the default of 200000.
    QTest::newRow("not set") << QByteArray() << 200000;
    QTest::newRow("a number") << QByteArray("5000") << 5000;
    QTest::newRow("not a number") << QByteArray("muitos") << 200000;
    QTest::newRow("zero") << QByteArray("0") << 200000;
    QTest::newRow("negative") << QByteArray("-3") << 200000;
}

// The limit a new builder takes.
void ItemTreeTest::maxNodesSetting()
{
    QFETCH(QByteArray, environment);
    QFETCH(int, maxNodes);
    if (environment.isNull())
        qunsetenv("KORVA_MAX_TREE_NODES");
    else
        qputenv("KORVA_MAX_TREE_NODES", environment);
    const ItemTreeBuilder builder(*m_tree, db());
    // Removed before the check, because a failed QCOMPARE returns at once and would leave the
    // variable set for the tests that follow.
    qunsetenv("KORVA_MAX_TREE_NODES");
    QCOMPARE(builder.maxNodes(), maxNodes);
}

// A limit from the setting, with the locale's thousands separator in the message.
void ItemTreeTest::guardMessageFromTheSetting()
{
    m_data->add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    m_data->material(20, 2, {}, 100, 1);
    qputenv("KORVA_MAX_TREE_NODES", "1200");
    ItemTreeBuilder builder(*m_tree, db());
    qunsetenv("KORVA_MAX_TREE_NODES");
    // Together with the component below, these make exactly 1200 nodes, so the single material of
    // sheet 2 would be number 1201. The nodes were not placed by this builder, so the limit has to
    // count what is in the tree.
    for (int i = 0; i < 1199; ++i)
        korva::sheets::addItemNode(*m_tree, nullptr, TOption{.Tipo = QStringLiteral("M")});
    ItemNode *node = korva::sheets::addItemNode(
        *m_tree, nullptr,
        TOption{.IdFichaTecnicaItem = 10, .level = 1, .descricao = QStringLiteral("Assento"),
                .IdFichaTecnicaComponente = 2, .Tipo = QStringLiteral("C"), .IdFichaTecnica = 1});

    const ItemTreeOutcome outcome = builder.expandComponent(node);

    QVERIFY(outcome.stopped);
    QCOMPARE(outcome.message, limitMessage(QStringLiteral("1.200")));
    // The refused component stays in the tree, just without children.
    QCOMPARE(node->childCount(), 0);
    QCOMPARE(m_tree->nodeCount(), 1200);
}

// What the item commands do after adding or changing an item: one node made from the
// item's row and expanded alone, equal to its part of a tree rebuilt from scratch.
void ItemTreeTest::expandOneComponent()
{
    cadeira(*m_data);
    m_data->add(Sheet{.id = 2, .descricao = QStringLiteral("Assento")});
    m_data->add(Sheet{.id = 5, .descricao = QStringLiteral("Braço")});
    m_data->group(10, 1, {}, QStringLiteral("Estrutura"));
    m_data->component(11, 1, {}, 2);
    m_data->material(20, 2, {}, 100, 1);
    m_data->component(21, 2, {}, 5);
    m_data->material(50, 5, {}, 101, 1);
    m_data->component(51, 5, {}, 1);
    QVERIFY(!build(1).stopped);
    // Added after the build, so the tree does not have these three items yet. The query opened
    // below does, and each becomes a node by hand.
    m_data->component(90, 1, 10, 2);
    m_data->component(91, 1, {}, 5);
    m_data->component(92, 1, {}, 1);

    korva::db::Query Q_Item(&db());
    Q_Item.setSql(korva::test::itemViewSql());
    Q_Item.paramByName(QStringLiteral("id_ficha_tecnica")).value = 1.0;
    Q_Item.open();
    const QString id = QStringLiteral("ID_FICHA_TECNICA_ITEM");
    const QString level = QStringLiteral("LEVEL");
    QVERIFY(Q_Item.locate(id, 90.0));
    ItemNode *inGroup = korva::sheets::addItemNode(*m_tree, ownNode(10),
                                                   korva::test::optionAtCurrentRow(Q_Item, level));
    QVERIFY(Q_Item.locate(id, 91.0));
    ItemNode *onTop = korva::sheets::addItemNode(*m_tree, nullptr, korva::test::optionAtCurrentRow(Q_Item, level));
    QVERIFY(Q_Item.locate(id, 92.0));
    ItemNode *itself = korva::sheets::addItemNode(*m_tree, nullptr, korva::test::optionAtCurrentRow(Q_Item, level));
    const int before = m_tree->nodeCount();

    for (ItemNode *node : {inGroup, onTop, itself})
        QVERIFY(!m_builder->expandComponent(node).stopped);

    // The Assento in the group brings 4 nodes: Aço and Braço, then Parafuso and the cut Cadeira.
    // The Braço on top brings 2, and the sheet placed in itself brings none.
    QCOMPARE(m_tree->nodeCount(), before + 4 + 2);
    for (const ItemNode *node : {inGroup, onTop, itself})
        compareWithNaiveWalk(1, node);
    QVERIFY(korva::sheets::optionOf(*m_tree, itself).cicloCortado);

    // Nothing happens to a component with children, to a group, or to no node.
    QVERIFY(!m_builder->expandComponent(onTop).stopped);
    QVERIFY(!m_builder->expandComponent(ownNode(10)).stopped);
    QVERIFY(!m_builder->expandComponent(nullptr).stopped);
    QCOMPARE(m_tree->nodeCount(), before + 4 + 2);

    // A cut node whose item now names another sheet loses its mark and is expanded.
    TOption changed = korva::sheets::optionOf(*m_tree, itself);
    changed.IdFichaTecnicaComponente = 2;
    changed.descricao = QStringLiteral("Assento");
    // The record is a copy of the cut node's, so the cycle mark is still set when it is written
    // back. It is expandComponent() that has to look at the new sheet and drop the mark.
    korva::sheets::setOption(*m_tree, itself, changed);
    QVERIFY(!m_builder->expandComponent(itself).stopped);
    // The changed node was added last on the top level, so it and its 4 new descendants are the
    // last five lines of the text.
    QCOMPARE(korva::test::shapeText(*m_tree).section(u'\n', -5),
             lines({"Assento|0|L1|F1",
                    "  Braço|0|L2|F2",
                    "    Cadeira (ciclo)|0|L3|F5|ciclo",
                    "    Parafuso|2|L3|F5",
                    "  Aço|2|L2|F2"}));
}

void ItemTreeTest::ownNodes()
{
    groupsWithMembers(*m_data);
    m_data->group(16, 1, 13, QStringLiteral("Interno"));
    m_data->material(17, 1, 16, 103, 1);
    QVERIFY(!build(1).stopped);

    // Own items at different depths: 10 and 30 on top, 14 and 22 one group down, 15 two groups
    // down and 17 three groups down.
    for (double id : {10.0, 14.0, 15.0, 17.0, 22.0, 30.0}) {
        const ItemNode *node = ownNode(id);
        QVERIFY2(node, qPrintable(QString::number(id)));
        const TOption option = korva::sheets::optionOf(*m_tree, node);
        QCOMPARE(option.IdFichaTecnicaItem, id);
        QCOMPARE(option.IdFichaTecnica, 1.0);
    }
    QCOMPARE(ownNode(40), nullptr); // shown only inside the component
    QCOMPARE(ownNode(99), nullptr);
}

void ItemTreeTest::largeTreeEqualsNaiveWalk()
{
    largeTree(*m_data);

    const ItemTreeOutcome outcome = build(1);

    QVERIFY(!outcome.stopped);
    // Far below the default limit of 200000, so the guard must not interfere. The exact count also
    // shows that the fixture still has its intended size, which the comparisons with the other
    // walks would not notice.
    QCOMPARE(m_tree->nodeCount(), 12431);
    compareWithNaiveWalk(1);
    compareWithExplodedTree(1, outcome);
}

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ItemTreeTest)
#include "tst_itemtree.moc"
