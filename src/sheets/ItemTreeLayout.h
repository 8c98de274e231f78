#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

namespace korva::ui {
class ColumnTree;
}

namespace korva::sheets {

// Node images of the item tree.
enum ItemImage { ImageComponente = 0, ImageGrupo = 1, ImageMaterial = 2 };

// The image of an item of this TIPO ("C", "G", "M"); -1 for anything else.
int imageOfTipo(const QString &tipo);

// The three node images, drawn here: a box (component), a folder (group), a drop
// (material), 16 x 16 each.
QList<QPixmap> itemTreeImages();

// Sets up a column tree as the item tree of a sheet: the seven columns with their
// headers, widths (wider where a title needs it) and alignments, header height 21, rows 16 high, indent 19, ";" as
// the cell separator, the node images, read-only. The sheet editor and the sheet
// report both show their items through it.
void setUpItemTree(korva::ui::ColumnTree &tree);

} // namespace korva::sheets
