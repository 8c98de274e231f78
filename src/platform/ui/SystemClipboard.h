#pragma once

#include "ClipboardService.h"

namespace korva::ui {

// The desktop's clipboard.
class SystemClipboard : public ClipboardService {
public:
    void setText(const QString &text) override;
    QString text() const override;
};

} // namespace korva::ui
