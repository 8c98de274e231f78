/*
 * Answers a tree's cells on demand: data() cuts a column out of one whole text and asks the owning
 * tree for alignment and icon, unless the base class holds a value for that cell and role. The
 * text is either given or written from the record by text() on first use, and setData() switches a
 * node from the second kind to the first. The owner is kept as a plain pointer, so the ColumnTree
 * must outlive any use of the node.
 */
#include "ColumnTreeNode.h"

#include "ColumnTree.h"

namespace korva::ui {

ColumnTreeNode::ColumnTreeNode(const ColumnTree &owner, const QString &text, int image, const QVariant &record)
    : QTreeWidgetItem(NodeType), m_owner(&owner), m_text(text), m_image(image), m_record(record)
{
}

ColumnTreeNode::ColumnTreeNode(const ColumnTree &owner, int image, const QVariant &record)
    : QTreeWidgetItem(NodeType), m_owner(&owner), m_image(image), m_record(record), m_textFromRecord(true),
      m_textMade(false)
{
}

const QString &ColumnTreeNode::text() const
{
    if (!m_textMade) {
        m_text = m_owner->textOfRecord(m_record);
        m_textMade = true;
    }
    return m_text;
}

// The node leaves its tree while its text and record still exist: the tree's indexes
// read the records of the nodes that go.
ColumnTreeNode::~ColumnTreeNode()
{
    if (QTreeWidgetItem *up = parent())
        up->removeChild(this);
    else if (QTreeWidget *tree = treeWidget())
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(this));
}

QVariant ColumnTreeNode::data(int column, int role) const
{
    if (column == 0) {
        switch (role) {
        case TextRole:
            return text();
        case ImageRole:
            return m_image;
        case RecordRole:
            return m_record;
        default:
            break;
        }
    }
    QVariant stored = QTreeWidgetItem::data(column, role);
    if (stored.isValid())
        return stored;
    // Columns outside the tree's cells get the invalid variant: with 3 cells, columns 0 to 2 are
    // computed and column 3 is not.
    const int cells = m_owner->cellCount();
    if (column < 0 || column >= cells)
        return stored;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ColumnTree::cellAt(text(), m_owner->separator(), cells, column);
    case Qt::TextAlignmentRole:
        return int(m_owner->alignmentOf(column) | Qt::AlignVCenter);
    case Qt::DecorationRole:
        return column == 0 ? QVariant(m_owner->iconOf(m_image)) : stored;
    default:
        return stored;
    }
}

void ColumnTreeNode::setData(int column, int role, const QVariant &value)
{
    if (column == 0 && (role == TextRole || role == ImageRole || role == RecordRole)) {
        if (role == TextRole) {
            m_text = value.toString();
            m_textFromRecord = false;
            m_textMade = true;
        } else if (role == ImageRole) {
            // An invalid value becomes -1; toInt() alone would turn it into 0.
            m_image = value.isValid() ? value.toInt() : -1;
        } else {
            m_record = value;
            // A text that was set explicitly survives a change of record; one made from the old
            // record is dropped and made again by the next text().
            if (m_textFromRecord) {
                m_text.clear();
                m_textMade = false;
            }
        }
        emitDataChanged();
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}

// Children are cloned by their own kind.
QTreeWidgetItem *ColumnTreeNode::clone() const
{
    // A copy of a node whose text comes from its record stays of that kind, so cloning does not
    // force the text to be made.
    auto *copy = m_textFromRecord ? new ColumnTreeNode(*m_owner, m_image, m_record)
                                  : new ColumnTreeNode(*m_owner, m_text, m_image, m_record);
    // The base assignment brings over item data and flags but no children; the cast is needed
    // because this class deletes its own assignment.
    static_cast<QTreeWidgetItem &>(*copy) = *this;
    for (int i = 0; i < childCount(); ++i)
        copy->addChild(child(i)->clone());
    return copy;
}

} // namespace korva::ui
