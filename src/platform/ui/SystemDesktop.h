/*
 * Opens files with whatever program the desktop associates with them.
 */
#pragma once

#include "DesktopService.h"

namespace korva::ui {

class SystemDesktop : public DesktopService {
public:
    bool openFile(const QString &path) override;
};

} // namespace korva::ui
