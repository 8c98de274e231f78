#pragma once

#include "TOption.h"

#include <QStringList>

#include <limits>

namespace korva::db {
class Database;
class Query;
} // namespace korva::db

namespace korva::ui {
class ColumnTree;
}

namespace korva::test {

// The item view of a sheet editor, as the editor opens it.
QStringList itemViewSql();

// A row of an item query at its current position, read field by field.
korva::sheets::TOption optionAtCurrentRow(const korva::db::Query &query, const QString &levelField);

// The item tree built the plain way, as the reference the builder must equal: every
// row's parent searched from the top of the tree, a component sheet read for each
// component node with the node's level bound, and after each expansion the walk
// starts again at the first node. It cuts cycles as the builder does: a component
// whose sheet is the edited sheet or the sheet of a component above it is marked and
// left unexpanded. With a limit, the walk ends before an expansion that would take the
// tree past that many nodes.
void buildNaively(korva::ui::ColumnTree &tree, korva::db::Database &db, double idFichaTecnica,
                  int maxNodes = std::numeric_limits<int>::max());

} // namespace korva::test
