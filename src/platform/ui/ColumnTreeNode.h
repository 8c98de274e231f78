#pragma once

#include <QString>
#include <QTreeWidgetItem>
#include <QVariant>

namespace korva::ui {

class ColumnTree;

// A node as ColumnTree makes it: it keeps its whole text, its image and its record
// itself, and answers the cells, their alignment and the icon from them and from its
// tree's columns and images when a view asks. A tree of many nodes is then built
// without storing every cell of every node as item data. A value set through
// QTreeWidgetItem's own API (setText, setIcon, ...) is kept and answered instead.
class ColumnTreeNode : public QTreeWidgetItem {
public:
    static constexpr int NodeType = QTreeWidgetItem::UserType + 0x4b31;
    // The roles under which the text, image and record are read and set.
    static constexpr int TextRole = Qt::UserRole + 1;
    static constexpr int ImageRole = Qt::UserRole + 2;
    static constexpr int RecordRole = Qt::UserRole + 3;

    ColumnTreeNode(const ColumnTree &owner, const QString &text, int image, const QVariant &record);
    // A node whose text its tree writes from the record (ColumnTree::setRecordText) when
    // the text is first asked for, and again after the record changes, until a text is
    // set: the nodes of a large tree that are never shown never make one.
    ColumnTreeNode(const ColumnTree &owner, int image, const QVariant &record);
    ~ColumnTreeNode() override;
    ColumnTreeNode(const ColumnTreeNode &) = delete;
    ColumnTreeNode &operator=(const ColumnTreeNode &) = delete;

    const QString &text() const;
    int image() const { return m_image; }
    const QVariant &record() const { return m_record; }

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;
    QTreeWidgetItem *clone() const override;

    // Views show the node anew (its tree's columns or images changed).
    void refresh() { emitDataChanged(); }

private:
    const ColumnTree *m_owner;
    mutable QString m_text;
    int m_image;
    QVariant m_record;
    bool m_textFromRecord = false;
    mutable bool m_textMade = true;
};

} // namespace korva::ui
