/*
 * Keeps two lookup structures beside the tree widget: a list of nodes in display order and a hash
 * from record key to nodes. Both follow the model's signals rather than the methods here that
 * change nodes, so the source of a change does not matter. The order is only marked stale and
 * rebuilt at the next positional lookup, while keys are added and withdrawn at once. Plain
 * QTreeWidget items are served through item data roles, the tree's own nodes through their class.
 * A drag is tied to this one instance and ends in a signal.
 */
#include "ColumnTree.h"

#include "ColumnTreeNode.h"
#include "HandlerGuard.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <stdexcept>

namespace korva::ui {

namespace {

constexpr int TextRole = ColumnTreeNode::TextRole;
constexpr int ImageRole = ColumnTreeNode::ImageRole;
constexpr int RecordRole = ColumnTreeNode::RecordRole;

// A node this tree made, or nullptr for an item added through QTreeWidget's own API.
const ColumnTreeNode *ownNode(const QTreeWidgetItem *node)
{
    return node->type() == ColumnTreeNode::NodeType ? static_cast<const ColumnTreeNode *>(node) : nullptr;
}

ColumnTreeNode *ownNode(QTreeWidgetItem *node)
{
    return node->type() == ColumnTreeNode::NodeType ? static_cast<ColumnTreeNode *>(node) : nullptr;
}

QString dragFormat()
{
    return QStringLiteral("application/x-korva-columntree");
}

// True for the ancestor itself as well, which both the check and the walk in moveNode rely on.
bool isBelow(const QTreeWidgetItem *node, const QTreeWidgetItem *ancestor)
{
    for (const QTreeWidgetItem *p = node; p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

} // namespace

ColumnTree::ColumnTree(QWidget *parent) : QTreeWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(19);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { emit selectedNodeChanged(current); });
    // Connected before any node can be added, so the indexes miss no insertion.
    watchModel();
}

void ColumnTree::watchModel()
{
    QAbstractItemModel *m = model();
    connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        forgetOrder();
        // The model announces only the topmost inserted rows, so indexKeys has to walk everything
        // below each of them.
        for (int row = first; row <= last; ++row)
            indexKeys(nodeAtModelRow(parent, row));
    });
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                // Keys are withdrawn before the removal, while the rows can still be resolved to
                // nodes and their records read.
                for (int row = first; row <= last; ++row)
                    unindexKeys(nodeAtModelRow(parent, row));
            });
    // Dropped after the removal, not before: a lookup made in between would rebuild the order with
    // the departing nodes still in it. Moves and sorting need no key update, because the key index
    // holds no positions.
    connect(m, &QAbstractItemModel::rowsRemoved, this, &ColumnTree::forgetOrder);
    connect(m, &QAbstractItemModel::rowsMoved, this, &ColumnTree::forgetOrder);
    connect(m, &QAbstractItemModel::layoutChanged, this, &ColumnTree::forgetOrder);
    // A reset announces no single rows, so the buckets would otherwise keep pointers to deleted
    // nodes.
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_byKey.clear(); });
    connect(m, &QAbstractItemModel::modelReset, this, &ColumnTree::forgetOrder);
}

ColumnTree::Node *ColumnTree::nodeAtModelRow(const QModelIndex &parent, int row) const
{
    // One item spans all columns, so column 0 is enough to find it.
    return itemFromIndex(model()->index(row, 0, parent));
}

// The model outlives this part of the object: its last notifications must not reach
// the indexes, which are gone by then.
ColumnTree::~ColumnTree()
{
    disconnect(model(), nullptr, this, nullptr);
}

void ColumnTree::setColumns(const QList<TreeColumn> &columns)
{
    m_columns = columns;
    // Set before the nodes are refreshed, because the number of cells a text is cut into comes
    // from the column count.
    setColumnCount(int(columns.size()));
    QTreeWidgetItem *headerItem = this->headerItem();
    for (int i = 0; i < columns.size(); ++i) {
        headerItem->setText(i, columns[i].header);
        headerItem->setData(i, Qt::TextAlignmentRole, int(Qt::AlignCenter));
        headerItem->setIcon(i, iconOf(columns[i].headerImage));
        setColumnWidth(i, columns[i].width);
    }
    for (Node *node : nodes())
        applyCells(node);
}

void ColumnTree::setImages(const QList<QPixmap> &images)
{
    m_icons.clear();
    for (const QPixmap &pixmap : images) {
        QIcon icon;
        icon.addPixmap(pixmap, QIcon::Normal);
        // The same picture is given for the selected state, as Qt would otherwise derive a tinted
        // one.
        icon.addPixmap(pixmap, QIcon::Selected);
        m_icons << icon;
    }
    for (int i = 0; i < m_columns.size(); ++i)
        headerItem()->setIcon(i, iconOf(m_columns[i].headerImage));
    for (Node *node : nodes()) {
        if (ColumnTreeNode *own = ownNode(node))
            own->refresh();
        else
            node->setIcon(0, iconOf(image(node)));
    }
}

void ColumnTree::setHeaderHeight(int height)
{
    header()->setMinimumHeight(height);
}

QIcon ColumnTree::iconOf(int image) const
{
    // Any index outside the list, such as the default -1, gives a null icon, so nodes may be given
    // images before the list is set.
    return image >= 0 && image < m_icons.size() ? m_icons[image] : QIcon();
}

Qt::Alignment ColumnTree::alignmentOf(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].alignment : Qt::AlignLeft;
}

// With count 3, "a;b;c;d" gives "a", "b" and "c;d", and "a" gives "a" and two empty cells. A count
// below 1 still returns one cell holding the whole text.
QStringList ColumnTree::splitCells(const QString &text, QChar separator, int count)
{
    QStringList cells;
    qsizetype start = 0;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0)
            break;
        cells << text.mid(start, at - start);
        start = at + 1;
    }
    cells << text.mid(start);
    while (cells.size() < count)
        cells << QString();
    return cells;
}

// Gives the same cell as splitCells without building the list. For column 1 of 3 in "a;b;c;d" the
// loop moves start to 2, the next separator is at 3, and the result is "b"; column 2 starts at 4
// and takes "c;d".
QString ColumnTree::cellAt(const QString &text, QChar separator, int count, int column)
{
    if (column < 0 || column >= count)
        return QString();
    qsizetype start = 0;
    for (int i = 0; i < column; ++i) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0)
            return QString(); // the cell before took the rest
        start = at + 1;
    }
    const qsizetype end = column == count - 1 ? -1 : text.indexOf(separator, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

// Nodes of this tree answer their cells themselves; an item added through
// QTreeWidget's own API is given them as item data.
void ColumnTree::applyCells(Node *node)
{
    if (ColumnTreeNode *own = ownNode(node)) {
        own->refresh();
        return;
    }
    const int count = cellCount();
    const QStringList cells = splitCells(node->data(0, TextRole).toString(), m_separator, count);
    for (int i = 0; i < count; ++i) {
        node->setText(i, cells[i]);
        node->setData(i, Qt::TextAlignmentRole, int(alignmentOf(i) | Qt::AlignVCenter));
    }
}

// The node is complete before it joins the tree, so joining costs one notification.
ColumnTree::Node *ColumnTree::addNode(Node *parent, const QString &text, int image, const QVariant &record)
{
    Node *node = makeNode(text, image, record);
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

namespace {

// Every node is drop-enabled here; whether a given drop is accepted is decided in dropTarget.
// Without the editable flag no cell can be edited in place.
constexpr Qt::ItemFlags nodeFlags =
    Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;

} // namespace

ColumnTree::Node *ColumnTree::makeNode(const QString &text, int image, const QVariant &record) const
{
    auto *node = new ColumnTreeNode(*this, text, image, record);
    node->setFlags(nodeFlags);
    return node;
}

ColumnTree::Node *ColumnTree::makeRecordNode(int image, const QVariant &record) const
{
    auto *node = new ColumnTreeNode(*this, image, record);
    node->setFlags(nodeFlags);
    return node;
}

void ColumnTree::addTopLevelNodes(const QList<Node *> &nodes)
{
    if (!nodes.isEmpty())
        addTopLevelItems(nodes);
}

void ColumnTree::removeNode(Node *node)
{
    delete node;
}

void ColumnTree::removeChildren(Node *node)
{
    // Taking the children first reports them as one removal while they are still whole, so their
    // keys can be read; they are deleted only after that.
    qDeleteAll(node->takeChildren());
}

void ColumnTree::moveNode(Node *node, Node *newParent)
{
    // Checked before anything is detached, so the exception leaves the tree as it was.
    if (newParent && isBelow(newParent, node))
        throw std::invalid_argument("a node cannot move below itself");
    // Leaving the tree costs a node its current state and its expansion, so both are noted here
    // and restored at the end.
    const bool wasSelected = currentItem() == node;
    QList<Node *> expanded;
    // The iterator would run on past the subtree into the following nodes; the first one not below
    // the node ends the walk.
    for (QTreeWidgetItemIterator it(node); *it && isBelow(*it, node); ++it)
        if ((*it)->isExpanded())
            expanded << *it;
    if (Node *parent = node->parent())
        parent->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    if (newParent)
        newParent->addChild(node);
    else
        addTopLevelItem(node);
    // Expansion belongs to the view, so it can be set only once the nodes are back in the tree.
    for (Node *n : expanded)
        n->setExpanded(true);
    if (wasSelected)
        setCurrentItem(node);
}

QString ColumnTree::nodeText(const Node *node) const
{
    if (const ColumnTreeNode *own = ownNode(node))
        return own->text();
    return node->data(0, TextRole).toString();
}

void ColumnTree::setNodeText(Node *node, const QString &text)
{
    node->setData(0, TextRole, text);
    if (!ownNode(node))
        applyCells(node);
}

QString ColumnTree::cellText(const Node *node, int column) const
{
    return node->text(column);
}

int ColumnTree::image(const Node *node) const
{
    if (const ColumnTreeNode *own = ownNode(node))
        return own->image();
    const QVariant v = node->data(0, ImageRole);
    // A plain item that was never given an image reports -1, the same as a node added without one.
    return v.isValid() ? v.toInt() : -1;
}

void ColumnTree::setImage(Node *node, int image)
{
    node->setData(0, ImageRole, image);
    if (!ownNode(node))
        node->setIcon(0, iconOf(image));
}

QVariant ColumnTree::record(const Node *node) const
{
    if (const ColumnTreeNode *own = ownNode(node))
        return own->record();
    return node->data(0, RecordRole);
}

void ColumnTree::setRecord(Node *node, const QVariant &record)
{
    const bool inTree = node->treeWidget() == this;
    // The key is derived from the record, so the old entry must go while the old record is still
    // there; afterwards it could not be found. A node outside the tree is not indexed, and gets
    // its key when it joins.
    if (inTree)
        unindexKey(node);
    node->setData(0, RecordRole, record);
    if (inTree)
        indexKey(node);
}

// One depth-first walk; every child is reached by its row, so the walk is linear.
const QList<ColumnTree::Node *> &ColumnTree::order() const
{
    if (m_orderValid)
        return m_order;
    m_order.clear();
    m_positions.clear();
    QList<Node *> pending;
    // Roots and children are pushed last to first, so the stack hands them out in display order.
    // For A with children B and C, followed by D, the stack starts as D, A; taking A adds C, B,
    // and the positions become A 0, B 1, C 2, D 3.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending << topLevelItem(i);
    while (!pending.isEmpty()) {
        Node *node = pending.takeLast();
        m_positions.insert(node, int(m_order.size()));
        m_order << node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending << node->child(i);
    }
    m_orderValid = true;
    return m_order;
}

// Returns a list of its own, so callers can change the tree while they go through it.
QList<ColumnTree::Node *> ColumnTree::nodes() const
{
    return order();
}

int ColumnTree::nodeCount() const
{
    return int(order().size());
}

ColumnTree::Node *ColumnTree::nodeAt(int position) const
{
    const QList<Node *> &all = order();
    return position >= 0 && position < all.size() ? all[position] : nullptr;
}

int ColumnTree::position(const Node *node) const
{
    order();
    // The call above refreshes the positions, which may be stale until then.
    return m_positions.value(node, -1);
}

// Found from the node's place among its siblings, so that a walk that changes the
// tree as it goes does not rebuild the index at every step.
ColumnTree::Node *ColumnTree::nextNode(const Node *node) const
{
    if (!node || node->treeWidget() != this)
        return nullptr;
    if (node->childCount() > 0)
        return node->child(0);
    // Without children, the next node is the next sibling of the node or of its nearest ancestor
    // that has one. In A with children B and C, followed by D, C is the last child, so the walk
    // climbs to A and returns D.
    for (const Node *n = node; n; n = n->parent()) {
        const int row = indexFromItem(n).row();
        Node *parent = n->parent();
        const int siblings = parent ? parent->childCount() : topLevelItemCount();
        if (row + 1 < siblings)
            return parent ? parent->child(row + 1) : topLevelItem(row + 1);
    }
    return nullptr;
}

ColumnTree::Node *ColumnTree::findNode(const RecordTest &test) const
{
    // Runs over the live order, so the test must not change the tree.
    for (Node *node : order())
        if (test(record(node)))
            return node;
    return nullptr;
}

// Visits the root and everything below it, parents before children but the last child first, so it
// suits only work that does not depend on sibling order. The children are read after the visit, so
// visit must not delete the node. A null root visits nothing.
void ColumnTree::forEachInSubtree(Node *subtreeRoot, const std::function<void(Node *)> &visit)
{
    QList<Node *> pending;
    if (subtreeRoot)
        pending << subtreeRoot;
    while (!pending.isEmpty()) {
        Node *node = pending.takeLast();
        visit(node);
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
}

QString ColumnTree::bucketOf(const QVariant &key)
{
    return key.toString();
}

void ColumnTree::setRecordKey(RecordKey key)
{
    m_recordKey = std::move(key);
    // Entries made with the former key function are worthless under the new one, so the index is
    // rebuilt from the nodes present. An empty function leaves it empty and turns indexing off.
    m_byKey.clear();
    for (int i = 0; i < topLevelItemCount(); ++i)
        indexKeys(topLevelItem(i));
}

void ColumnTree::indexKey(Node *node)
{
    if (!m_recordKey)
        return;
    const QVariant key = m_recordKey(record(node));
    if (key.isValid())
        m_byKey[bucketOf(key)] << node;
}

// Finds the entry by computing the key again, so the key function must give the same result for an
// unchanged record.
void ColumnTree::unindexKey(Node *node)
{
    if (!m_recordKey)
        return;
    const QVariant key = m_recordKey(record(node));
    if (!key.isValid())
        return;
    const auto bucket = m_byKey.find(bucketOf(key));
    if (bucket == m_byKey.end())
        return;
    bucket->removeOne(node);
    // Empty buckets are erased so that keys no longer in use do not pile up.
    if (bucket->isEmpty())
        m_byKey.erase(bucket);
}

void ColumnTree::indexKeys(Node *subtreeRoot)
{
    if (m_recordKey)
        forEachInSubtree(subtreeRoot, [this](Node *node) { indexKey(node); });
}

void ColumnTree::unindexKeys(Node *subtreeRoot)
{
    if (m_recordKey)
        forEachInSubtree(subtreeRoot, [this](Node *node) { unindexKey(node); });
}

QList<ColumnTree::Node *> ColumnTree::nodesByKey(const QVariant &key) const
{
    QList<Node *> found;
    // Without a key function the index is empty, so the loop never calls it. The bucket matches by
    // text only, so the keys themselves are compared again.
    for (Node *node : m_byKey.value(bucketOf(key)))
        if (m_recordKey(record(node)) == key)
            found << node;
    // Buckets are in order of insertion, so several matches are sorted by position. A single match
    // skips this and so does not force a rebuild of the order, which keeps a lookup after every
    // added node cheap.
    if (found.size() > 1)
        std::sort(found.begin(), found.end(), [this](Node *a, Node *b) { return position(a) < position(b); });
    return found;
}

ColumnTree::Node *ColumnTree::nodeByKey(const QVariant &key) const
{
    const QList<Node *> found = nodesByKey(key);
    return found.isEmpty() ? nullptr : found.first();
}

ColumnTree::Node *ColumnTree::selectedNode() const
{
    return currentItem();
}

void ColumnTree::setSelectedNode(Node *node)
{
    setCurrentItem(node);
}

QMimeData *ColumnTree::createDragData() const
{
    auto *data = new QMimeData();
    // The payload is this object's address as a number: it tells two trees of the same class apart
    // and says nothing about the dragged node.
    data->setData(dragFormat(), QByteArray::number(quintptr(this)));
    return data;
}

bool ColumnTree::isOwnDrag(const QMimeData *data) const
{
    return data && data->hasFormat(dragFormat()) && data->data(dragFormat()) == QByteArray::number(quintptr(this));
}

// The origin is the selected node, not something read from the data. Empty space and the origin
// itself are refused; without a filter every other node is accepted, even one below the origin,
// for which moveNode would throw.
ColumnTree::Node *ColumnTree::dropTarget(const QMimeData *data, const QPoint &position) const
{
    Node *origin = selectedNode();
    if (!isOwnDrag(data) || !origin)
        return nullptr;
    Node *destination = itemAt(position);
    if (!destination || destination == origin)
        return nullptr;
    if (m_dragFilter && !m_dragFilter(origin, destination))
        return nullptr;
    return destination;
}

void ColumnTree::startDrag(Qt::DropActions)
{
    if (!selectedNode())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(createDragData());
    // The result of exec is ignored. The base class would remove the dragged rows after a move,
    // but here the receiver of nodeDropped has already moved them if it wanted to.
    drag->exec(Qt::MoveAction);
}

void ColumnTree::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering needs only a drag of this tree with a node selected; the node under the pointer is
    // judged at each move.
    if (isOwnDrag(event->mimeData()) && selectedNode())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColumnTree::dragMoveEvent(QDragMoveEvent *event)
{
    bool accepted = false;
    // The filter is the caller's code, so it runs under the guard, and the drop stays refused
    // unless the check runs to its end.
    guarded([&] { accepted = dropTarget(event->mimeData(), event->position().toPoint()) != nullptr; });
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ColumnTree::dropEvent(QDropEvent *event)
{
    Node *destination = nullptr;
    // The target is worked out afresh for the drop position rather than kept from the last move.
    guarded([&] { destination = dropTarget(event->mimeData(), event->position().toPoint()); });
    if (!destination) {
        event->ignore();
        return;
    }
    // The tree moves nothing itself: the receiver decides and calls moveNode.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // Not null here, since dropTarget gives no destination without a selected node.
    Node *origin = selectedNode();
    guarded([&] { emit nodeDropped(origin, destination); });
}

} // namespace korva::ui
