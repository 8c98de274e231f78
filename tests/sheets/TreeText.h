#pragma once

#include "ColumnTree.h"

#include <QString>

namespace korva::test {

// The item tree as text, one node a line in display order.
//
// shapeText: two blanks per depth, the item cell, then "|image|L<level>|F<sheet>" and
// "|ciclo" for a cut cycle:        "  Aço|2|L2|F1"
// fullText: depth, the whole node text, the image and every field of the record:
//   "2|Aço;1;KG;1 PC;1;KG;1 PC|2|12;2;Aço;0;M;1;1;KG;1 PC;1;KG;1 PC;;0"
// With a node, only that node and what lies below it.
QString shapeText(const korva::ui::ColumnTree &tree);
QString fullText(const korva::ui::ColumnTree &tree, const korva::ui::ColumnTree::Node *node = nullptr);

// Where two texts of many lines part: the first line that differs, or empty.
QString firstDifference(const QString &actual, const QString &expected);

} // namespace korva::test
