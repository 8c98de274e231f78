/*
 * Exercises ColumnTree, a tree widget whose nodes carry a semicolon-separated text, an image index
 * and an optional record, and can be found by position or by a key taken from the record. Before a
 * test, init() builds the same seven-node tree; the test changes it and compares the result with
 * an outline string or with the order Qt's own iterator gives. That second check,
 * compareWithTheWalk, is what ties the tree's position and key index to the real shape. Drops go
 * through sendDrag, which calls the tree's event handlers directly, and questions or errors raised
 * on the way are scripted and read in m_ui.
 */
#include "ColumnTree.h"
#include "ScriptedMessageService.h"
#include "ScriptedUiServices.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <vector>

using namespace korva::ui;
using Node = ColumnTree::Node;

namespace {

// What the item tree keeps with a node.
struct ItemRecord {
    // Becomes the node's key through idKey. Being a double, it is looked up as 4.0, though the
    // integer 4 finds the same node.
    double id = 0;
    // "G" or "M" in these tests. equalKeysComeInDisplayOrder searches for "G", and the record text
    // of recordNodeWritesItsTextWhenAsked writes it as the second cell.
    QString tipo;
};

// The last value of a column is the index of its header image, -1 for none: column 0 gets an icon
// and column 1 does not. Two titles occur twice, so a column is told apart by its position and not
// by its name.
QList<TreeColumn> itemColumns()
{
    return {{QStringLiteral("Item"), 370, Qt::AlignLeft, 1},
            {QStringLiteral("Consumo Previsto"), 90, Qt::AlignRight, -1},
            {QStringLiteral("Und"), 50, Qt::AlignLeft, -1},
            {QStringLiteral("A cada"), 65, Qt::AlignLeft, -1},
            {QStringLiteral("Consumo Teórico"), 90, Qt::AlignRight, -1},
            {QStringLiteral("Und"), 50, Qt::AlignLeft, -1},
            {QStringLiteral("A cada"), 65, Qt::AlignLeft, -1}};
}

// One flat colour all over, so a single pixel read back from an icon tells which image a node
// shows.
QPixmap square(Qt::GlobalColor color)
{
    QPixmap p(16, 16);
    p.fill(color);
    return p;
}

// The tree in display order, one node a line: depth marks and the first cell.
QString outline(const ColumnTree &tree)
{
    QStringList lines;
    for (const Node *node : tree.nodes()) {
        int depth = 0;
        // Climbs to the top level, where parent() is null: A gets no dot, M1 below A gets one, and
        // M1 gets two once A lies below B.
        for (const Node *p = node->parent(); p; p = p->parent())
            ++depth;
        lines << QString(depth, u'.') + node->text(0);
    }
    return lines.join(u'|');
}

// The display order as Qt's own iterator walks the tree: what the tree's index must give.
QList<Node *> walkedOrder(ColumnTree &tree)
{
    QList<Node *> nodes;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        nodes << *it;
    return nodes;
}

// Qt delivers drag events only while a platform drag runs, so the test hands its
// events straight to the tree's handlers.
class DropTree : public ColumnTree {
public:
    using ColumnTree::dragMoveEvent;
    using ColumnTree::dropEvent;
};

} // namespace

// The macro has to stand at global scope and before the first value<ItemRecord>(), which is in
// idKey; that is why the unnamed namespace is closed and opened again around it.
Q_DECLARE_METATYPE(ItemRecord)

namespace {

// The item tree's key: the item's id.
QVariant idKey(const QVariant &record)
{
    // A node without a record gives an invalid key. Reading the record regardless would yield a
    // default ItemRecord, and such nodes would all share the id 0.
    return record.isValid() ? QVariant(record.value<ItemRecord>().id) : QVariant();
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each data row. A slot
// ending in _data supplies the rows for the slot of the same name without the ending.
class ColumnTreeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void splitsTextIntoCells_data();
    void splitsTextIntoCells();
    void nodeTextFillsTheColumns();
    void recordAndImageTravelWithTheNode();
    void cellsFollowTheColumnsAndWhatIsSetOnANode();
    void positionsFollowTheDisplayOrder();
    void movingANodeTakesItsChildren();
    void aNodeCannotMoveBelowItself();
    void removingANodeRemovesItsChildren();
    void dropIsAcceptedOrRefused_data();
    void dropIsAcceptedOrRefused();
    void receiverMovesTheDroppedNode();
    void failingDropHandlerDoesNotEscape();
    void tenThousandNodesBuiltByKey();
    void indexFollowsEveryChange_data();
    void indexFollowsEveryChange();
    void equalKeysComeInDisplayOrder();
    void nodesMadeApartJoinInOneInsertion();
    void recordNodeWritesItsTextWhenAsked_data();
    void recordNodeWritesItsTextWhenAsked();

private:
    void build();
    void numberEveryNode();
    static void compareWithTheWalk(ColumnTree &tree);
    void sendDrag(Node *target, const QMimeData &data, bool &moveAccepted, bool &dropAccepted);

    // Holds the message service that the drop tests script and read. The tree is never handed it,
    // yet the text of a failing drop handler arrives there, so it must exist while a tree is in
    // use.
    std::unique_ptr<ScriptedUiServices> m_ui;
    std::unique_ptr<DropTree> m_tree;
    // These five point into m_tree, which owns the nodes. build() sets them anew for each test;
    // once a test has deleted a node, its pointer must not be followed.
    Node *m_groupA = nullptr;
    Node *m_groupB = nullptr;
    Node *m_material = nullptr;
    Node *m_member = nullptr;
    Node *m_component = nullptr;
};

void ColumnTreeTest::initTestCase()
{
    // Fixes the default locale, so that results do not vary with the settings of the machine.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void ColumnTreeTest::init()
{
    m_ui = std::make_unique<ScriptedUiServices>();
    m_tree = std::make_unique<DropTree>();
    // Image indexes in the tests count from this list: 0 is blue, 1 yellow, 2 green.
    m_tree->setImages({square(Qt::blue), square(Qt::yellow), square(Qt::green)});
    m_tree->setColumns(itemColumns());
    build();
}

void ColumnTreeTest::cleanup()
{
    // The tree goes first, so the services are still there while it is being destroyed.
    m_tree.reset();
    m_ui.reset();
}

// Component C1 with a sub-item; groups A (members M1, M2) and B; material P.
void ColumnTreeTest::build()
{
    // The last argument is the image: 0 for the component, 1 for the groups, 2 for the rest, and
    // the drop filter takes 1 as the mark of a group. addNode appends after the existing children,
    // so the positions are C1 0, C1.1 1, A 2, M1 3, M2 4, B 5 and P 6; tests rely on these
    // numbers.
    m_component = m_tree->addNode(nullptr, QStringLiteral("C1;1; ;1 KG;1; ;1 KG"), 0);
    m_tree->addNode(m_component, QStringLiteral("C1.1;2,5;KG;1 KG;2,5;KG;1 KG"), 2);
    m_groupA = m_tree->addNode(nullptr, QStringLiteral("A; ; ; ; ; ; "), 1);
    m_member = m_tree->addNode(m_groupA, QStringLiteral("M1;1;PC;1 PC;1;PC;1 PC"), 2);
    m_tree->addNode(m_groupA, QStringLiteral("M2;3;PC;1 PC;3;PC;1 PC"), 2);
    m_groupB = m_tree->addNode(nullptr, QStringLiteral("B; ; ; ; ; ; "), 1);
    m_material = m_tree->addNode(nullptr, QStringLiteral("P;0,5;M;1 M;0,5;M;1 M"), 2);
}

void ColumnTreeTest::splitsTextIntoCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("exact") << "a;b;c" << 3 << QStringList{"a", "b", "c"};
    QTest::newRow("last-takes-the-rest") << "a;b;c;d" << 3 << QStringList{"a", "b", "c;d"};
    // The result has as many cells as there are columns, whatever the text holds; missing ones are
    // empty.
    QTest::newRow("fewer-cells") << "a" << 3 << QStringList{"a", "", ""};
    // Two columns allow one cut, at the first semicolon; the second semicolon is then the text of
    // the last cell.
    QTest::newRow("empty-cells") << ";;" << 2 << QStringList{"", ";"};
    QTest::newRow("one-column") << "a;b" << 1 << QStringList{"a;b"};
    QTest::newRow("empty-text") << "" << 2 << QStringList{"", ""};
}

void ColumnTreeTest::splitsTextIntoCells()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QStringList, cells);
    // splitCells gives the whole list and cellAt a single cell, and the two must agree on every
    // index.
    QCOMPARE(ColumnTree::splitCells(text, u';', count), cells);
    for (int i = 0; i < count; ++i)
        QCOMPARE(ColumnTree::cellAt(text, u';', count, i), cells[i]);
    // One past the last column gives an empty text and no failure.
    QCOMPARE(ColumnTree::cellAt(text, u';', count, count), QString());
}

void ColumnTreeTest::nodeTextFillsTheColumns()
{
    QCOMPARE(m_tree->columnCount(), 7);
    QCOMPARE(m_tree->headerItem()->text(1), QStringLiteral("Consumo Previsto"));
    QCOMPARE(m_tree->columnWidth(0), 370);
    QVERIFY(!m_tree->headerItem()->icon(0).isNull());
    QVERIFY(m_tree->headerItem()->icon(1).isNull());
    const QStringList expected{"M1", "1", "PC", "1 PC", "1", "PC", "1 PC"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(m_member->text(i), expected[i]);
    // The alignment may carry vertical flags as well, so the mask leaves the horizontal part to
    // compare.
    QCOMPARE(m_member->textAlignment(1) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    // Eight cells for seven columns: the last column shows "d;e", while nodeText gives back the
    // text as it was set.
    m_tree->setNodeText(m_member, QStringLiteral("M1 novo;2;KG;a;b;c;d;e"));
    QCOMPARE(m_member->text(0), QStringLiteral("M1 novo"));
    QCOMPARE(m_member->text(6), QStringLiteral("d;e"));
    QCOMPARE(m_tree->nodeText(m_member), QStringLiteral("M1 novo;2;KG;a;b;c;d;e"));
    QCOMPARE(m_tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(m_tree->header()->sectionResizeMode(0), QHeaderView::Interactive);
}

void ColumnTreeTest::recordAndImageTravelWithTheNode()
{
    Node *node = m_tree->addNode(m_groupB, QStringLiteral("N;1;KG"), 2, QVariant::fromValue(ItemRecord{42, QStringLiteral("M")}));
    QCOMPARE(m_tree->record(node).value<ItemRecord>().id, 42.0);
    // value() hands out a copy, so the change reaches the node through setRecord and not before.
    ItemRecord changed = m_tree->record(node).value<ItemRecord>();
    changed.tipo = QStringLiteral("G");
    m_tree->setRecord(node, QVariant::fromValue(changed));
    m_tree->setImage(node, 1);
    // A null destination means the top level. The node leaves B on the way, and its record and
    // image have to survive that.
    m_tree->moveNode(node, nullptr);
    QCOMPARE(m_tree->record(node).value<ItemRecord>().tipo, QStringLiteral("G"));
    QCOMPARE(m_tree->image(node), 1);
    const QIcon icon = node->icon(0);
    // Qt by default tints an icon for the selected state; the tree's icons must look the same
    // selected or not. The next line then expects yellow, image 1, in place of the green the node
    // was added with.
    QCOMPARE(icon.pixmap(16, QIcon::Selected).toImage().pixel(8, 8), icon.pixmap(16, QIcon::Normal).toImage().pixel(8, 8));
    QCOMPARE(icon.pixmap(16).toImage().pixel(8, 8), QColor(Qt::yellow).rgb());
}

// A node answers its cells from its text and the tree's columns as they are now; a
// value set on it through QTreeWidgetItem's own API stands; a clone is a node alike.
void ColumnTreeTest::cellsFollowTheColumnsAndWhatIsSetOnANode()
{
    // Replaces one cell; the others still come from the node's text.
    m_member->setText(2, QStringLiteral("KG"));
    QCOMPARE(m_member->text(1), QStringLiteral("1"));
    QCOMPARE(m_member->text(2), QStringLiteral("KG"));
    // With three columns P's text splits into "P", "0,5" and all the rest, and column 3 is empty
    // because it no longer exists. Going back to seven columns yields "1 M" in the last one again,
    // so the stored text must not be cut to fit the columns.
    m_tree->setColumns(itemColumns().mid(0, 3));
    QCOMPARE(m_material->text(2), QStringLiteral("M;1 M;0,5;M;1 M"));
    QCOMPARE(m_material->text(3), QString());
    QCOMPARE(m_material->textAlignment(1) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    m_tree->setColumns(itemColumns());
    QCOMPARE(m_material->text(6), QStringLiteral("1 M"));

    // clone() copies the children too and leaves the copy outside any widget, owned by the caller.
    // Its text and image must be readable all the same, and the cell set to "KG" above must come
    // along.
    std::unique_ptr<Node> copy(m_groupA->clone());
    QCOMPARE(m_tree->nodeText(copy.get()), m_tree->nodeText(m_groupA));
    QCOMPARE(m_tree->image(copy.get()), 1);
    QCOMPARE(copy->childCount(), 2);
    QCOMPARE(m_tree->nodeText(copy->child(0)), m_tree->nodeText(m_member));
    QCOMPARE(copy->child(0)->text(2), QStringLiteral("KG"));
    QCOMPARE(m_tree->nodeCount(), 7); // the clone stays out of the tree
}

void ColumnTreeTest::positionsFollowTheDisplayOrder()
{
    m_tree->collapseAll(); // hidden children still count
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M1|.M2|B|P"));
    QCOMPARE(m_tree->nodeCount(), 7);
    QCOMPARE(m_tree->nodeAt(3), m_member);
    QCOMPARE(m_tree->position(m_groupB), 5);
    QCOMPARE(m_tree->firstNode(), m_component);
    QCOMPARE(m_tree->nextNode(m_member)->text(0), QStringLiteral("M2"));
    QCOMPARE(m_tree->nextNode(m_material), nullptr);
    // Positions run from 0 to 6 here, so 7 and -1 are the first values outside on either side;
    // both give null.
    QCOMPARE(m_tree->nodeAt(7), nullptr);
    QCOMPARE(m_tree->nodeAt(-1), nullptr);
    // A node that lives in a different tree has no position in this one and is answered with -1.
    ColumnTree other;
    QCOMPARE(m_tree->position(other.addNode(nullptr, QStringLiteral("x"))), -1);
}

void ColumnTreeTest::movingANodeTakesItsChildren()
{
    m_tree->expandAll();
    // Taking an item out of a QTreeWidget loses its selection and expanded state, so moveNode has
    // to put both back after the node has joined B.
    m_tree->setSelectedNode(m_groupA);
    m_tree->moveNode(m_groupA, m_groupB);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|B|.A|..M1|..M2|P"));
    QCOMPARE(m_tree->selectedNode(), m_groupA);
    QVERIFY(m_groupA->isExpanded());
    // Moved to the top level, the node goes to the end, after P, and not back next to its former
    // group.
    m_tree->moveNode(m_member, nullptr);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|B|.A|..M2|P|M1"));
}

void ColumnTreeTest::aNodeCannotMoveBelowItself()
{
    // M1 lies below A, so this move would cut the branch off from the tree. Both calls must throw
    // before anything is changed, which the unchanged outline confirms.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_tree->moveNode(m_groupA, m_member));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_tree->moveNode(m_groupA, m_groupA));
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M1|.M2|B|P"));
}

void ColumnTreeTest::removingANodeRemovesItsChildren()
{
    // C1 itself stays; its sub-item goes. Removing A below takes the node together with M1 and M2.
    m_tree->removeChildren(m_component);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|A|.M1|.M2|B|P"));
    m_tree->removeNode(m_groupA);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|B|P"));
}

void ColumnTreeTest::dropIsAcceptedOrRefused_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("onto-a-group") << "M1" << "B" << "own" << true;
    QTest::newRow("onto-a-material-refused-by-the-filter") << "M1" << "P" << "own" << false;
    // B is a group and would pass the filter, so this refusal has to come from the tree itself.
    QTest::newRow("onto-itself") << "B" << "B" << "own" << false;
    QTest::newRow("nothing-selected") << "" << "B" << "own" << false;
    QTest::newRow("from-another-tree") << "M1" << "B" << "other" << false;
    QTest::newRow("not-over-a-node") << "M1" << "" << "own" << false;
}

void ColumnTreeTest::dropIsAcceptedOrRefused()
{
    QFETCH(QString, origin);
    QFETCH(QString, target);
    QFETCH(QString, data);
    QFETCH(bool, accepted);
    // As the item tree does: only groups take items.
    m_tree->setDragFilter([this](Node *, Node *destination) { return m_tree->image(destination) == 1; });
    // sendDrag aims at row rectangles, so the rows must be expanded and laid out first; a row
    // below a collapsed node has an empty rectangle.
    m_tree->expandAll();
    m_tree->resize(800, 400);
    m_tree->show();
    auto byName = [this](const QString &name) -> Node * {
        for (Node *n : m_tree->nodes())
            if (n->text(0) == name)
                return n;
        // Null for a name no node has: setSelectedNode then leaves nothing selected, and sendDrag
        // aims below the rows.
        return nullptr;
    };
    m_tree->setSelectedNode(byName(origin));
    ColumnTree other;
    // createDragData gives a new object for the caller to own. The same kind of data made by a
    // second tree must be refused, so the tree has to recognise its own.
    std::unique_ptr<QMimeData> mime(data == QLatin1String("own") ? m_tree->createDragData() : other.createDragData());
    QSignalSpy dropped(m_tree.get(), &ColumnTree::nodeDropped);
    bool moveAccepted = false;
    bool dropAccepted = false;
    sendDrag(byName(target), *mime, moveAccepted, dropAccepted);
    QCOMPARE(moveAccepted, accepted);
    QCOMPARE(dropAccepted, accepted);
    QCOMPARE(dropped.count(), accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(dropped[0][0].value<Node *>(), byName(origin));
        QCOMPARE(dropped[0][1].value<Node *>(), byName(target));
    }
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M1|.M2|B|P")); // the tree itself moves nothing
}

// A drag over the target's row (below every row when there is no target), then a drop there.
void ColumnTreeTest::sendDrag(Node *target, const QMimeData &data, bool &moveAccepted, bool &dropAccepted)
{
    // Rectangles and event positions are both in viewport coordinates. P is the last row, so 40
    // pixels below its bottom edge there is no node.
    const QPoint at = target ? m_tree->visualItemRect(target).center()
                             : QPoint(20, m_tree->visualItemRect(m_material).bottom() + 40);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    m_tree->dragMoveEvent(&move);
    moveAccepted = move.isAccepted();
    // Sent whatever the move was answered, as no platform drag stands between the two here;
    // dropEvent has to refuse on its own.
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    m_tree->dropEvent(&drop);
    dropAccepted = drop.isAccepted();
}

void ColumnTreeTest::receiverMovesTheDroppedNode()
{
    m_tree->resize(800, 400);
    m_tree->expandAll();
    m_tree->show();
    connect(m_tree.get(), &ColumnTree::nodeDropped, this, [this](Node *origin, Node *destination) {
        if (m_ui->services().messages().confirm(QStringLiteral("Deseja mover este item?")))
            m_tree->moveNode(origin, destination);
    });
    // Answers are used in the order they were scripted: the first drop is declined and leaves the
    // outline alone, the second is confirmed and puts M1 below B.
    m_ui->messages().scriptAnswer(MessageAnswer::No);
    m_ui->messages().scriptAnswer(MessageAnswer::Yes);
    // Made while nothing is selected and used for both drops, so it cannot name M1; the dragged
    // node has to come from the selection at the time of the event.
    std::unique_ptr<QMimeData> mime(m_tree->createDragData());
    bool moveAccepted = false;
    bool dropAccepted = false;
    m_tree->setSelectedNode(m_member);
    sendDrag(m_groupB, *mime, moveAccepted, dropAccepted);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M1|.M2|B|P"));
    sendDrag(m_groupB, *mime, moveAccepted, dropAccepted);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M2|B|.M1|P"));
    // One question for each drop, whether declined or confirmed.
    QCOMPARE(m_ui->messages().texts().size(), 2);
}

void ColumnTreeTest::failingDropHandlerDoesNotEscape()
{
    m_tree->resize(800, 400);
    m_tree->show();
    // An exception must not travel through Qt's event delivery, so the tree has to catch it within
    // dropEvent and show its text as a message. If it escaped, it would leave sendDrag and fail
    // the test.
    connect(m_tree.get(), &ColumnTree::nodeDropped, this, [](Node *, Node *) { throw std::runtime_error("Operação não permitida!"); });
    m_tree->setSelectedNode(m_material);
    std::unique_ptr<QMimeData> mime(m_tree->createDragData());
    bool moveAccepted = false;
    bool dropAccepted = false;
    sendDrag(m_groupB, *mime, moveAccepted, dropAccepted);
    QCOMPARE(m_ui->messages().texts(), QStringList{QStringLiteral("Operação não permitida!")});
}

// position, nodeAt, nodeCount, nodes and nextNode against Qt's own walk; every key
// lookup against the records in that walk.
void ColumnTreeTest::compareWithTheWalk(ColumnTree &tree)
{
    const QList<Node *> walked = walkedOrder(tree);
    QCOMPARE(tree.nodes(), walked);
    QCOMPARE(tree.nodeCount(), walked.size());
    QCOMPARE(tree.nodeAt(int(walked.size())), nullptr);
    QList<Node *> chained;
    for (Node *node = tree.firstNode(); node; node = tree.nextNode(node))
        chained << node;
    QCOMPARE(chained, walked);
    // Filled in walk order, so each list is already in display order, which is the order
    // nodesByKey has to return; nodeByKey must give the first of it. Nodes without a record are
    // left out. A tree with records needs its record key set before this runs.
    QHash<double, QList<Node *>> byId;
    for (int i = 0; i < walked.size(); ++i) {
        QCOMPARE(tree.position(walked[i]), i);
        QCOMPARE(tree.nodeAt(i), walked[i]);
        const QVariant record = tree.record(walked[i]);
        if (record.isValid())
            byId[record.value<ItemRecord>().id] << walked[i];
    }
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        QCOMPARE(tree.nodesByKey(it.key()), it.value());
        QCOMPARE(tree.nodeByKey(it.key()), it.value().first());
    }
}

// Records 1, 2, ... in display order: C1=1, C1.1=2, A=3, M1=4, M2=5, B=6, P=7.
void ColumnTreeTest::numberEveryNode()
{
    // Numbered along Qt's walk and not along nodes(), so the preparation does not lean on the
    // index being tested.
    const QList<Node *> walked = walkedOrder(*m_tree);
    for (int i = 0; i < walked.size(); ++i)
        m_tree->setRecord(walked[i], QVariant::fromValue(ItemRecord{double(i + 1), QString()}));
}

// Each node's parent found by key as it is added, the way the item tree is built from
// its rows: parents at random places, so most nodes land in the middle of the order.
void ColumnTreeTest::tenThousandNodesBuiltByKey()
{
    constexpr int count = 10000;
    ColumnTree tree;
    tree.setColumns(itemColumns());
    tree.setRecordKey(idKey);
    std::vector<std::vector<int>> children(count + 1); // [0]: the top level
    // Ids 1 to 40 go to the top level. For the others the remainder lies between 0 and id - 2, so
    // the parent is between 1 and id - 1 and exists already: 41 goes below 40 (remainder 39) and
    // 42 below 7 (remainder 6). From 7921 up the remainder stays 7919, which gives node 7920 a
    // long list of 2080 children.
    for (int id = 1; id <= count; ++id) {
        const int parent = id <= 40 ? 0 : 1 + int((quint64(id) * 7919u) % quint64(id - 1));
        // The parent may have been added just one step earlier, so the key index has to be current
        // after each addNode.
        Node *parentNode = parent ? tree.nodeByKey(double(parent)) : nullptr;
        QVERIFY(parent == 0 || parentNode);
        tree.addNode(parentNode, QString::number(id) + QStringLiteral(";1;KG"), 2,
                     QVariant::fromValue(ItemRecord{double(id), QStringLiteral("M")}));
        children[size_t(parent)].push_back(id);
    }
    QList<int> expected;
    // Works out the expected depth-first order with a stack of its own, without the tree. Children
    // are pushed in reverse, so the first child is popped first, and a node's children come out
    // before its next sibling.
    std::vector<int> pending(children[0].rbegin(), children[0].rend());
    while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        expected << id;
        pending.insert(pending.end(), children[size_t(id)].rbegin(), children[size_t(id)].rend());
    }
    QList<int> shown;
    for (const Node *node : tree.nodes())
        shown << node->text(0).toInt();
    QCOMPARE(shown, expected);
    compareWithTheWalk(tree);
    QCOMPARE(tree.nodeByKey(4321.0)->text(0), QStringLiteral("4321"));
    QCOMPARE(tree.nodeByKey(double(count + 1)), nullptr);
}

void ColumnTreeTest::indexFollowsEveryChange_data()
{
    // The number selects the case in the switch of indexFollowsEveryChange; rows and cases have to
    // be kept in step.
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("outline");
    QTest::newRow("move a group with its members") << 0 << QStringLiteral("C1|.C1.1|B|.A|..M1|..M2|P");
    QTest::newRow("remove a group") << 1 << QStringLiteral("C1|.C1.1|B|P");
    QTest::newRow("remove the children") << 2 << QStringLiteral("C1|A|.M1|.M2|B|P");
    QTest::newRow("new record") << 3 << QStringLiteral("C1|.C1.1|A|.M1|.M2|B|P");
    QTest::newRow("node deleted through QTreeWidget") << 4 << QStringLiteral("C1|.C1.1|A|.M2|B|P");
    QTest::newRow("top-level node taken out") << 5 << QStringLiteral("C1|.C1.1|B|P");
    QTest::newRow("cleared") << 6 << QString();
    QTest::newRow("node added in the middle") << 7 << QStringLiteral("C1|.C1.1|A|.M1|.M2|.N|B|P");
}

// Whatever changes the tree's shape or a record, the positions and the keys follow.
void ColumnTreeTest::indexFollowsEveryChange()
{
    QFETCH(int, change);
    QFETCH(QString, outline);
    m_tree->setRecordKey(idKey);
    numberEveryNode();
    compareWithTheWalk(*m_tree); // the index is built before the change
    // Declared outside the switch so that the group taken out stays alive during the checks: the
    // index must forget nodes that left the tree even though they still exist.
    std::unique_ptr<Node> taken;
    switch (change) {
    case 0:
        m_tree->moveNode(m_groupA, m_groupB);
        break;
    case 1:
        m_tree->removeNode(m_groupA);
        break;
    case 2:
        m_tree->removeChildren(m_component);
        break;
    case 3:
        // The shape stays the same and just the key changes, so 4 must stop finding M1 and 40 must
        // start to.
        m_tree->setRecord(m_member, QVariant::fromValue(ItemRecord{40, QStringLiteral("M")}));
        break;
    case 4:
        // Goes past ColumnTree's own methods: the item's destructor takes it out of the widget,
        // and the index has to notice.
        delete m_member;
        break;
    case 5:
        taken.reset(m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(m_groupA)));
        break;
    case 6:
        m_tree->clear();
        break;
    case 7:
        // N becomes the last child of A at position 5, which shifts B to 6 and P to 7.
        m_tree->addNode(m_groupA, QStringLiteral("N"), 2, QVariant::fromValue(ItemRecord{8, QStringLiteral("M")}));
        break;
    }
    // The fetched text named outline hides the function of that name, hence the leading colons.
    QCOMPARE(::outline(*m_tree), outline);
    compareWithTheWalk(*m_tree);
    // M1 holds key 4. It leaves with its group in cases 1 and 5, by itself in 4 and with
    // everything in 6; in case 3 it stays but answers to 40.
    const bool memberGone = change == 1 || change == 4 || change == 5 || change == 6;
    QCOMPARE(m_tree->nodeByKey(4.0), change == 3 || memberGone ? nullptr : m_member);
    QCOMPARE(m_tree->nodeByKey(40.0), change == 3 ? m_member : nullptr);
}

// The same key on several nodes (a component sheet expanded under two items): found in
// display order, also after a move changed that order; records are tried in display order.
void ColumnTreeTest::equalKeysComeInDisplayOrder()
{
    numberEveryNode();
    m_tree->setRecord(m_material, QVariant::fromValue(ItemRecord{4, QStringLiteral("M")}));
    m_tree->setRecordKey(idKey); // the nodes there are are indexed now
    QCOMPARE(m_tree->nodesByKey(4.0), QList<Node *>({m_member, m_material}));
    // P lands right after C1.1, at position 2, while M1 is pushed to 4, so the two nodes with key
    // 4 change places.
    m_tree->moveNode(m_material, m_component);
    QCOMPARE(m_tree->nodesByKey(4.0), QList<Node *>({m_material, m_member}));
    QCOMPARE(m_tree->nodeByKey(4.0), m_material);
    QCOMPARE(m_tree->nodeByKey(4), m_material); // keys compare as QVariants do: 4 is 4.0
    QCOMPARE(m_tree->nodeByKey(4.5), nullptr);
    // B gets its record before A, yet A must be found first: display order decides, not the order
    // in which records were set. Once A is below B, B comes first.
    m_tree->setRecord(m_groupB, QVariant::fromValue(ItemRecord{6, QStringLiteral("G")}));
    m_tree->setRecord(m_groupA, QVariant::fromValue(ItemRecord{3, QStringLiteral("G")}));
    auto isGroup = [](const QVariant &record) { return record.value<ItemRecord>().tipo == QLatin1String("G"); };
    QCOMPARE(m_tree->findNode(isGroup), m_groupA);
    m_tree->moveNode(m_groupA, m_groupB);
    QCOMPARE(m_tree->findNode(isGroup), m_groupB);
    QCOMPARE(m_tree->findNode([](const QVariant &) { return false; }), nullptr);
}

// Nodes made apart, with children below them, join after the nodes there are with one
// insertion into the model; positions and the key index take them in.
void ColumnTreeTest::nodesMadeApartJoinInOneInsertion()
{
    m_tree->setRecordKey(idKey);
    Node *group = m_tree->makeNode(QStringLiteral("G;1"), 1, QVariant::fromValue(ItemRecord{10, QStringLiteral("G")}));
    Node *member = m_tree->makeNode(QStringLiteral("G1;2"), 2, QVariant::fromValue(ItemRecord{11, QStringLiteral("M")}));
    // Joined to the group while neither is in a tree, so the key lookup must not find them yet,
    // though their text can already be read.
    group->addChild(member);
    Node *material = m_tree->makeNode(QStringLiteral("Q;3"), 2, QVariant::fromValue(ItemRecord{12, QStringLiteral("M")}));
    QCOMPARE(group->treeWidget(), nullptr);
    QCOMPARE(m_tree->nodeText(member), QStringLiteral("G1;2"));
    QCOMPARE(m_tree->nodeByKey(11.0), nullptr);

    // Counts insertions into the model: two top-level nodes and a child have to arrive as a single
    // one.
    QSignalSpy inserted(m_tree->model(), &QAbstractItemModel::rowsInserted);
    m_tree->addTopLevelNodes({group, material});
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M1|.M2|B|P|G|.G1|Q"));
    QCOMPARE(member->treeWidget(), m_tree.get());
    // The seven nodes there were keep 0 to 6; G takes 7, G1 8 and Q 9.
    QCOMPARE(m_tree->position(member), 8);
    QCOMPARE(m_tree->nodeByKey(11.0), member);
    QCOMPARE(m_tree->image(material), 2);
    QCOMPARE(member->text(1), QStringLiteral("2"));
    QCOMPARE(member->flags(), m_material->flags());
    compareWithTheWalk(*m_tree);
    // An empty list must not announce an insertion, so the count stays at one.
    m_tree->addTopLevelNodes({});
    QCOMPARE(inserted.count(), 1);
}

void ColumnTreeTest::recordNodeWritesItsTextWhenAsked_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written"); // times the record text ran
    QTest::newRow("asked twice") << "" << "7;M" << 1;
    // The test asks for a cell before it makes the change, which accounts for one write in each
    // row. A new record makes the written text stale and costs a second.
    QTest::newRow("new record") << "record" << "8;G" << 2;
    QTest::newRow("text set") << "text" << "x;y" << 1;
    // A text that was set outranks the record, so the later record neither shows nor runs the
    // record text again.
    QTest::newRow("text set, then a new record") << "text, record" << "x;y" << 1;
    // The copy writes its own text from the record it carries, which is the second write.
    QTest::newRow("cloned") << "clone" << "7;M" << 2;
}

// A node made from its record writes no text until one is asked for, then keeps it; a
// new record rewrites it unless a text was set.
void ColumnTreeTest::recordNodeWritesItsTextWhenAsked()
{
    QFETCH(QString, change);
    QFETCH(QString, text);
    QFETCH(int, written);
    int writes = 0;
    m_tree->setRecordText([&writes](const QVariant &record) {
        ++writes;
        const ItemRecord item = record.value<ItemRecord>();
        return QString::number(item.id) + u';' + item.tipo;
    });
    QList<Node *> made;
    for (int id = 1; id <= 50; ++id)
        made << m_tree->makeRecordNode(2, QVariant::fromValue(ItemRecord{double(id), QStringLiteral("M")}));
    m_tree->addTopLevelNodes(made);
    // Making and inserting fifty nodes must not ask for a single text.
    QCOMPARE(writes, 0);
    // Index 6 holds the record with id 7, whose text is "7;M".
    Node *node = made[6];
    QCOMPARE(m_tree->image(node), 2);
    QCOMPARE(node->text(0), QStringLiteral("7"));
    QCOMPARE(writes, 1);
    std::unique_ptr<Node> copy;
    // The combined row runs both steps, the text first; in the other order it would not show that
    // a set text withstands a new record.
    if (change.contains(QLatin1String("text")))
        m_tree->setNodeText(node, QStringLiteral("x;y"));
    if (change.contains(QLatin1String("record")))
        m_tree->setRecord(node, QVariant::fromValue(ItemRecord{8, QStringLiteral("G")}));
    if (change == QLatin1String("clone")) {
        copy.reset(node->clone());
        node = copy.get();
    }
    QCOMPARE(m_tree->nodeText(node), text);
    QCOMPARE(node->text(1), text.section(u';', 1));
    // Asked again after the cells were read, to show that the answer is kept: the number of writes
    // must not grow with the number of questions.
    QCOMPARE(m_tree->nodeText(node), text);
    QCOMPARE(writes, written);
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here.
// QTEST_MAIN also creates the application object that widgets need.
QTEST_MAIN(ColumnTreeTest)
#include "tst_columntree.moc"
