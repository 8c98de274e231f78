#pragma once

#include "TreeColumn.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QTreeWidget>
#include <QVariant>
#include <functional>

class QMimeData;

namespace korva::ui {

// A tree whose node text is cut into columns at a separator (";"): cell i takes the
// text up to the i-th separator and the last cell takes everything after the one
// before it. Each node carries an image (an index into the tree's image list, the
// same when selected) and a record of the caller's (a QVariant); the nodes the tree
// makes (ColumnTreeNode) keep these three and answer their cells when a view asks; a
// node made from its record alone writes its text with the tree's record text the first
// time it is asked for. Positions count the
// nodes in display order, depth first, expanded or not; they come from an index that
// any change of the tree's shape drops and the next lookup rebuilds in one walk, so
// position, nodeAt and nodeCount cost O(1) between changes. Records can be found by a
// key the caller derives from them (setRecordKey), kept up to date at every change,
// so that building a tree node by node and finding each parent by key is linear.
// Nodes can be dragged within
// the tree: the drag filter decides where a drop is accepted, and a drop reports the
// selected node (origin) and the node under the pointer (destination) through
// nodeDropped; the tree itself moves nothing, the receiver calls moveNode when it
// takes the drop.
class ColumnTree : public QTreeWidget {
    Q_OBJECT

public:
    using Node = QTreeWidgetItem;
    // Whether a drop of origin onto destination is accepted while dragging.
    using DragFilter = std::function<bool(Node *origin, Node *destination)>;
    // The key of a node's record (a number or a text; keys compare as QVariants do, so
    // 4 and 4.0 are one key); an invalid QVariant for none.
    using RecordKey = std::function<QVariant(const QVariant &record)>;
    using RecordTest = std::function<bool(const QVariant &record)>;
    // The whole text (cells and separators) of a node made from its record alone.
    using RecordText = std::function<QString(const QVariant &record)>;

    explicit ColumnTree(QWidget *parent = nullptr);
    ~ColumnTree() override;

    void setColumns(const QList<TreeColumn> &columns);
    const QList<TreeColumn> &treeColumns() const { return m_columns; }
    QChar separator() const { return m_separator; }
    void setSeparator(QChar separator) { m_separator = separator; }
    void setImages(const QList<QPixmap> &images);
    void setHeaderHeight(int height);

    // Nodes. A null parent means the top level; new nodes are the parent's last child.
    Node *addNode(Node *parent, const QString &text, int image = -1, const QVariant &record = {});
    // A node of this tree's kind that is in no tree yet, owned by the caller until it
    // joins one. Nodes added below it join with it, in one notification of the model
    // instead of one each: the way to build a large tree.
    Node *makeNode(const QString &text, int image = -1, const QVariant &record = {}) const;
    // The same for a node whose text is written from its record by the record text,
    // only once something asks for it (a view showing it, nodeText, cellText).
    Node *makeRecordNode(int image, const QVariant &record) const;
    void setRecordText(RecordText text) { m_recordText = std::move(text); }
    QString textOfRecord(const QVariant &record) const { return m_recordText ? m_recordText(record) : QString(); }
    // Appends nodes made by makeNode, with everything below them, to the top level, in
    // their order; the tree owns them from then on.
    void addTopLevelNodes(const QList<Node *> &nodes);
    void removeNode(Node *node); // with its children
    // Makes node the last child of newParent (top level when null), with its children.
    // Throws std::invalid_argument when newParent is the node or lies below it.
    void moveNode(Node *node, Node *newParent);
    void removeChildren(Node *node);

    QString nodeText(const Node *node) const;
    void setNodeText(Node *node, const QString &text);
    QString cellText(const Node *node, int column) const;
    int image(const Node *node) const;
    void setImage(Node *node, int image);
    QVariant record(const Node *node) const;
    void setRecord(Node *node, const QVariant &record);

    // Display order.
    int nodeCount() const;
    Node *nodeAt(int position) const; // nullptr outside 0 .. nodeCount() - 1
    int position(const Node *node) const; // -1 when the node is not in this tree
    Node *firstNode() const { return nodeAt(0); }
    Node *nextNode(const Node *node) const; // the node after it in display order
    QList<Node *> nodes() const;

    // Finding nodes by their record. findNode tries the records in display order;
    // nodeByKey and nodesByKey use the key index, set up by setRecordKey for the nodes
    // there are and kept for every node added, moved, re-recorded or removed later.
    Node *findNode(const RecordTest &test) const; // the first match; nullptr for none
    void setRecordKey(RecordKey key);
    Node *nodeByKey(const QVariant &key) const; // the first in display order; nullptr for none
    QList<Node *> nodesByKey(const QVariant &key) const; // in display order

    Node *selectedNode() const;
    void setSelectedNode(Node *node);

    // Splits text into count cells at the separator; the last cell takes the rest.
    static QStringList splitCells(const QString &text, QChar separator, int count);
    // Cell column of that split (empty outside 0 .. count - 1).
    static QString cellAt(const QString &text, QChar separator, int count, int column);
    // The cells a node's text is split into: one per column, at least one.
    int cellCount() const { return qMax(1, columnCount()); }
    Qt::Alignment alignmentOf(int column) const;
    // The icon of an image of the tree's list (a null icon for none).
    QIcon iconOf(int image) const;

    // Dragging.
    void setDragFilter(DragFilter filter) { m_dragFilter = std::move(filter); }
    // What a drag from this tree carries; drops are accepted only with this data.
    QMimeData *createDragData() const;
    bool isOwnDrag(const QMimeData *data) const;

signals:
    void selectedNodeChanged(korva::ui::ColumnTree::Node *node);
    void nodeDropped(korva::ui::ColumnTree::Node *origin, korva::ui::ColumnTree::Node *destination);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Node *dropTarget(const QMimeData *data, const QPoint &position) const;
    void applyCells(Node *node);

    // The display-order index and the key index follow the model's notifications, so
    // that changes made through QTreeWidget's own API are seen too.
    void watchModel();
    void forgetOrder() { m_orderValid = false; }
    const QList<Node *> &order() const;
    void indexKeys(Node *subtreeRoot);
    void unindexKeys(Node *subtreeRoot);
    void indexKey(Node *node);
    void unindexKey(Node *node);
    Node *nodeAtModelRow(const QModelIndex &parent, int row) const;
    static QString bucketOf(const QVariant &key);
    static void forEachInSubtree(Node *subtreeRoot, const std::function<void(Node *)> &visit);

    QList<TreeColumn> m_columns;
    QList<QIcon> m_icons;
    QChar m_separator = u';';
    DragFilter m_dragFilter;

    mutable QList<Node *> m_order;
    mutable QHash<const Node *, int> m_positions;
    mutable bool m_orderValid = false;
    RecordKey m_recordKey;
    RecordText m_recordText;
    QHash<QString, QList<Node *>> m_byKey; // keys of equal text share a bucket
};

} // namespace korva::ui
