#pragma once

#include "DesktopService.h"

#include <QStringList>

namespace korva::ui {

// Test double: keeps the paths it was asked to open and answers with a set result.
class RecordingDesktop : public DesktopService {
public:
    bool openFile(const QString &path) override
    {
        m_opened << path;
        return m_result;
    }
    void setResult(bool opened) { m_result = opened; }
    QStringList opened() const { return m_opened; }

private:
    QStringList m_opened;
    bool m_result = true;
};

} // namespace korva::ui
