#include "ColumnTree.h"

#include "HandlerGuard.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTreeWidgetItemIterator>
#include <stdexcept>

namespace korva::ui {

namespace {

constexpr int TextRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
constexpr int RecordRole = Qt::UserRole + 3;

QString dragFormat()
{
    return QStringLiteral("application/x-korva-columntree");
}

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
}

ColumnTree::~ColumnTree() = default;

void ColumnTree::setColumns(const QList<TreeColumn> &columns)
{
    m_columns = columns;
    setColumnCount(int(columns.size()));
    QTreeWidgetItem *headerItem = this->headerItem();
    for (int i = 0; i < columns.size(); ++i) {
        headerItem->setText(i, columns[i].header);
        headerItem->setTextAlignment(i, Qt::AlignCenter);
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
        icon.addPixmap(pixmap, QIcon::Selected);
        m_icons << icon;
    }
    for (int i = 0; i < m_columns.size(); ++i)
        headerItem()->setIcon(i, iconOf(m_columns[i].headerImage));
    for (Node *node : nodes())
        node->setIcon(0, iconOf(image(node)));
}

void ColumnTree::setHeaderHeight(int height)
{
    header()->setMinimumHeight(height);
}

QIcon ColumnTree::iconOf(int image) const
{
    return image >= 0 && image < m_icons.size() ? m_icons[image] : QIcon();
}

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

void ColumnTree::applyCells(Node *node)
{
    const int count = qMax(1, columnCount());
    const QStringList cells = splitCells(node->data(0, TextRole).toString(), m_separator, count);
    for (int i = 0; i < count; ++i) {
        node->setText(i, cells[i]);
        const Qt::Alignment alignment = i < m_columns.size() ? m_columns[i].alignment : Qt::AlignLeft;
        node->setTextAlignment(i, alignment | Qt::AlignVCenter);
    }
}

ColumnTree::Node *ColumnTree::addNode(Node *parent, const QString &text, int image, const QVariant &record)
{
    auto *node = new QTreeWidgetItem();
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    node->setData(0, TextRole, text);
    node->setData(0, ImageRole, image);
    node->setData(0, RecordRole, record);
    node->setIcon(0, iconOf(image));
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    applyCells(node);
    return node;
}

void ColumnTree::removeNode(Node *node)
{
    delete node;
}

void ColumnTree::removeChildren(Node *node)
{
    qDeleteAll(node->takeChildren());
}

void ColumnTree::moveNode(Node *node, Node *newParent)
{
    if (newParent && isBelow(newParent, node))
        throw std::invalid_argument("a node cannot move below itself");
    const bool wasSelected = currentItem() == node;
    QList<Node *> expanded;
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
    for (Node *n : expanded)
        n->setExpanded(true);
    if (wasSelected)
        setCurrentItem(node);
}

QString ColumnTree::nodeText(const Node *node) const
{
    return node->data(0, TextRole).toString();
}

void ColumnTree::setNodeText(Node *node, const QString &text)
{
    node->setData(0, TextRole, text);
    applyCells(node);
}

QString ColumnTree::cellText(const Node *node, int column) const
{
    return node->text(column);
}

int ColumnTree::image(const Node *node) const
{
    const QVariant v = node->data(0, ImageRole);
    return v.isValid() ? v.toInt() : -1;
}

void ColumnTree::setImage(Node *node, int image)
{
    node->setData(0, ImageRole, image);
    node->setIcon(0, iconOf(image));
}

QVariant ColumnTree::record(const Node *node) const
{
    return node->data(0, RecordRole);
}

void ColumnTree::setRecord(Node *node, const QVariant &record)
{
    node->setData(0, RecordRole, record);
}

QList<ColumnTree::Node *> ColumnTree::nodes() const
{
    QList<Node *> result;
    for (QTreeWidgetItemIterator it(const_cast<ColumnTree *>(this)); *it; ++it)
        result << *it;
    return result;
}

int ColumnTree::nodeCount() const
{
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<ColumnTree *>(this)); *it; ++it)
        ++count;
    return count;
}

ColumnTree::Node *ColumnTree::nodeAt(int position) const
{
    if (position < 0)
        return nullptr;
    QTreeWidgetItemIterator it(const_cast<ColumnTree *>(this));
    for (int i = 0; *it && i < position; ++i)
        ++it;
    return *it;
}

int ColumnTree::position(const Node *node) const
{
    int i = 0;
    for (QTreeWidgetItemIterator it(const_cast<ColumnTree *>(this)); *it; ++it, ++i)
        if (*it == node)
            return i;
    return -1;
}

ColumnTree::Node *ColumnTree::nextNode(const Node *node) const
{
    if (!node || node->treeWidget() != this)
        return nullptr;
    QTreeWidgetItemIterator it(const_cast<Node *>(node));
    ++it;
    return *it;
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
    data->setData(dragFormat(), QByteArray::number(quintptr(this)));
    return data;
}

bool ColumnTree::isOwnDrag(const QMimeData *data) const
{
    return data && data->hasFormat(dragFormat()) && data->data(dragFormat()) == QByteArray::number(quintptr(this));
}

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
    drag->exec(Qt::MoveAction);
}

void ColumnTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (isOwnDrag(event->mimeData()) && selectedNode())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColumnTree::dragMoveEvent(QDragMoveEvent *event)
{
    bool accepted = false;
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
    guarded([&] { destination = dropTarget(event->mimeData(), event->position().toPoint()); });
    if (!destination) {
        event->ignore();
        return;
    }
    // The tree moves nothing itself: the receiver decides and calls moveNode.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Node *origin = selectedNode();
    guarded([&] { emit nodeDropped(origin, destination); });
}

} // namespace korva::ui
