#pragma once

#include <QString>

namespace korva::host {

// Pictures of the module's windows for the documentation: the list as the module
// shows it, then the editor of the list's current sheet opened with its "Altera"
// button. Written as lista.png and editor.png into folder; both windows are closed
// afterwards. Throws HostError when a window or the button cannot be found.
void saveScreenPictures(const QString &folder);

} // namespace korva::host
