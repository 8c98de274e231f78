/*
 * Commits edit boxes first, then memos; an exception from one commit leaves the remaining controls
 * uncommitted.
 */
#include "PendingEdits.h"

#include "DbEdit.h"
#include "DbMemo.h"

namespace korva::ui {

void commitPendingEdits(QWidget *root)
{
    if (!root)
        return;
    for (DbEdit *edit : root->findChildren<DbEdit *>())
        edit->commit();
    for (DbMemo *memo : root->findChildren<DbMemo *>())
        memo->commit();
}

} // namespace korva::ui
