#pragma once

#include <QString>

namespace korva::ui {

// One column of a ColumnTree.
struct TreeColumn {
    QString header;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft;
    int headerImage = -1; // index into the tree's image list, -1 for none
};

} // namespace korva::ui
