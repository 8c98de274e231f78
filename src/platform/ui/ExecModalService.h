#pragma once

#include "ModalService.h"

namespace korva::ui {

// Runs the dialog's own modal loop.
class ExecModalService : public ModalService {
public:
    int exec(QDialog &dialog) override;
};

} // namespace korva::ui
