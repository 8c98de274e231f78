/*
 * Opens files through Qt's desktop services, as file URLs so that "C:" is no scheme.
 */
#include "SystemDesktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace korva::ui {

bool SystemDesktop::openFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace korva::ui
