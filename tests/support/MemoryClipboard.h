#pragma once

#include "ClipboardService.h"

namespace korva::ui {

// Test double: a clipboard that lives in memory, so tests never touch the desktop's.
class MemoryClipboard : public ClipboardService {
public:
    void setText(const QString &text) override { m_text = text; }
    QString text() const override { return m_text; }

private:
    QString m_text;
};

} // namespace korva::ui
