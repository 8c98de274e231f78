#include "ExecModalService.h"

#include <QDialog>

namespace korva::ui {

int ExecModalService::exec(QDialog &dialog)
{
    return dialog.exec();
}

} // namespace korva::ui
