/*
 * Runs a dialog's modal loop while a FocusReturn lives around it.
 */
#include "ExecModalService.h"

#include "FocusReturn.h"

#include <QDialog>

namespace korva::ui {

int ExecModalService::exec(QDialog &dialog)
{
    const FocusReturn focusReturn;
    return dialog.exec();
}

} // namespace korva::ui
