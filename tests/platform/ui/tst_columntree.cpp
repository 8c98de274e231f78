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

using namespace korva::ui;
using Node = ColumnTree::Node;

namespace {

// What the item tree keeps with a node.
struct ItemRecord {
    double id = 0;
    QString tipo;
};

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
        for (const Node *p = node->parent(); p; p = p->parent())
            ++depth;
        lines << QString(depth, u'.') + node->text(0);
    }
    return lines.join(u'|');
}

// Qt delivers drag events only while a platform drag runs, so the test hands its
// events straight to the tree's handlers.
class DropTree : public ColumnTree {
public:
    using ColumnTree::dragMoveEvent;
    using ColumnTree::dropEvent;
};

} // namespace

Q_DECLARE_METATYPE(ItemRecord)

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
    void positionsFollowTheDisplayOrder();
    void movingANodeTakesItsChildren();
    void aNodeCannotMoveBelowItself();
    void removingANodeRemovesItsChildren();
    void dropIsAcceptedOrRefused_data();
    void dropIsAcceptedOrRefused();
    void receiverMovesTheDroppedNode();
    void failingDropHandlerDoesNotEscape();

private:
    void build();
    void sendDrag(Node *target, const QMimeData &data, bool &moveAccepted, bool &dropAccepted);

    std::unique_ptr<ScriptedUiServices> m_ui;
    std::unique_ptr<DropTree> m_tree;
    Node *m_groupA = nullptr;
    Node *m_groupB = nullptr;
    Node *m_material = nullptr;
    Node *m_member = nullptr;
    Node *m_component = nullptr;
};

void ColumnTreeTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void ColumnTreeTest::init()
{
    m_ui = std::make_unique<ScriptedUiServices>();
    m_tree = std::make_unique<DropTree>();
    m_tree->setImages({square(Qt::blue), square(Qt::yellow), square(Qt::green)});
    m_tree->setColumns(itemColumns());
    build();
}

void ColumnTreeTest::cleanup()
{
    m_tree.reset();
    m_ui.reset();
}

// Component C1 with a sub-item; groups A (members M1, M2) and B; material P.
void ColumnTreeTest::build()
{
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
    QTest::newRow("fewer-cells") << "a" << 3 << QStringList{"a", "", ""};
    QTest::newRow("empty-cells") << ";;" << 2 << QStringList{"", ";"};
    QTest::newRow("one-column") << "a;b" << 1 << QStringList{"a;b"};
    QTest::newRow("empty-text") << "" << 2 << QStringList{"", ""};
}

void ColumnTreeTest::splitsTextIntoCells()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QStringList, cells);
    QCOMPARE(ColumnTree::splitCells(text, u';', count), cells);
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
    QCOMPARE(m_member->textAlignment(1) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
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
    ItemRecord changed = m_tree->record(node).value<ItemRecord>();
    changed.tipo = QStringLiteral("G");
    m_tree->setRecord(node, QVariant::fromValue(changed));
    m_tree->setImage(node, 1);
    m_tree->moveNode(node, nullptr);
    QCOMPARE(m_tree->record(node).value<ItemRecord>().tipo, QStringLiteral("G"));
    QCOMPARE(m_tree->image(node), 1);
    const QIcon icon = node->icon(0);
    QCOMPARE(icon.pixmap(16, QIcon::Selected).toImage().pixel(8, 8), icon.pixmap(16, QIcon::Normal).toImage().pixel(8, 8));
    QCOMPARE(icon.pixmap(16).toImage().pixel(8, 8), QColor(Qt::yellow).rgb());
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
    QCOMPARE(m_tree->nodeAt(7), nullptr);
    QCOMPARE(m_tree->nodeAt(-1), nullptr);
    ColumnTree other;
    QCOMPARE(m_tree->position(other.addNode(nullptr, QStringLiteral("x"))), -1);
}

void ColumnTreeTest::movingANodeTakesItsChildren()
{
    m_tree->expandAll();
    m_tree->setSelectedNode(m_groupA);
    m_tree->moveNode(m_groupA, m_groupB);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|B|.A|..M1|..M2|P"));
    QCOMPARE(m_tree->selectedNode(), m_groupA);
    QVERIFY(m_groupA->isExpanded());
    m_tree->moveNode(m_member, nullptr);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|B|.A|..M2|P|M1"));
}

void ColumnTreeTest::aNodeCannotMoveBelowItself()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_tree->moveNode(m_groupA, m_member));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_tree->moveNode(m_groupA, m_groupA));
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M1|.M2|B|P"));
}

void ColumnTreeTest::removingANodeRemovesItsChildren()
{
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
    m_tree->expandAll();
    m_tree->resize(800, 400);
    m_tree->show();
    auto byName = [this](const QString &name) -> Node * {
        for (Node *n : m_tree->nodes())
            if (n->text(0) == name)
                return n;
        return nullptr;
    };
    m_tree->setSelectedNode(byName(origin));
    ColumnTree other;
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
    const QPoint at = target ? m_tree->visualItemRect(target).center()
                             : QPoint(20, m_tree->visualItemRect(m_material).bottom() + 40);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    m_tree->dragMoveEvent(&move);
    moveAccepted = move.isAccepted();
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
    m_ui->messages().scriptAnswer(MessageAnswer::No);
    m_ui->messages().scriptAnswer(MessageAnswer::Yes);
    std::unique_ptr<QMimeData> mime(m_tree->createDragData());
    bool moveAccepted = false;
    bool dropAccepted = false;
    m_tree->setSelectedNode(m_member);
    sendDrag(m_groupB, *mime, moveAccepted, dropAccepted);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M1|.M2|B|P"));
    sendDrag(m_groupB, *mime, moveAccepted, dropAccepted);
    QCOMPARE(outline(*m_tree), QStringLiteral("C1|.C1.1|A|.M2|B|.M1|P"));
    QCOMPARE(m_ui->messages().texts().size(), 2);
}

void ColumnTreeTest::failingDropHandlerDoesNotEscape()
{
    m_tree->resize(800, 400);
    m_tree->show();
    connect(m_tree.get(), &ColumnTree::nodeDropped, this, [](Node *, Node *) { throw std::runtime_error("Operação não permitida!"); });
    m_tree->setSelectedNode(m_material);
    std::unique_ptr<QMimeData> mime(m_tree->createDragData());
    bool moveAccepted = false;
    bool dropAccepted = false;
    sendDrag(m_groupB, *mime, moveAccepted, dropAccepted);
    QCOMPARE(m_ui->messages().texts(), QStringList{QStringLiteral("Operação não permitida!")});
}

QTEST_MAIN(ColumnTreeTest)
#include "tst_columntree.moc"
