#pragma once

#include <QString>

namespace korva::ui {

// Opening a document with the desktop's viewer for its type.
class DesktopService {
public:
    virtual ~DesktopService() = default;
    // False when the desktop could not open it.
    virtual bool openFile(const QString &path) = 0;
};

} // namespace korva::ui
