#pragma once

#include <QString>

class QTreeWidgetItem;

namespace korva::sheets {

// What the sheet editor's item commands hand to the item editor and read back when
// it closes: operacao "N" (adding) or "A" (modifying), the parent of a new item or the
// node being modified, and whether the item's type may be changed. The editor writes
// back the operacao and CurrentNode it ended with ("&Novo" goes on adding).
struct ItemEditorSession {
    QString operacao;
    QTreeWidgetItem *CurrentNode = nullptr;
    bool typeChoiceEditable = true;
};

} // namespace korva::sheets
