#pragma once

#include <QString>

#include <limits>
#include <memory>

namespace korva::db {
class Database;
}

namespace korva::test {

// The item tree of a sheet worked out the plain way, as the reference the builder must
// equal. It reads the tables with its own simple statements and builds its own nodes:
// the sheet's items that hang from a top item, children ordered by TIPO, then SEQUENCIA
// (empty last), then key; then, starting again at the first node after each expansion,
// the first childless component is given the items of its sheet (children ordered by
// TIPO, then key). A component whose sheet is the edited sheet or the sheet of a
// component above it is marked as a cut cycle and left unexpanded. With a limit, the
// walk ends before an expansion that would take the tree past that many nodes.
class NaiveItemTree {
public:
    NaiveItemTree(korva::db::Database &db, double idFichaTecnica, int maxNodes = std::numeric_limits<int>::max());
    ~NaiveItemTree();
    NaiveItemTree(const NaiveItemTree &) = delete;
    NaiveItemTree &operator=(const NaiveItemTree &) = delete;

    // Every node, one a line in display order, written as TreeText's fullText writes a
    // ColumnTree: depth, the node text, the image and every field of the record.
    QString text() const;
    // The node of one of the sheet's own items and what lies below it, or "<no node N>".
    QString textFrom(double ownItem) const;
    // A tree text of the same form with the sheet's own items that tie in the item
    // view's order (same parent, TIPO and SEQUENCIA: the statement leaves their order
    // to the engine) put in key order, as this tree has them.
    QString settled(const QString &treeText) const;

private:
    struct Walk;
    std::unique_ptr<Walk> m_walk;
};

} // namespace korva::test
