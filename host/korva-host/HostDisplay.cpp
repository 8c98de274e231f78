/*
 * Decides from the environment whether Qt can show windows, and sets the offscreen platform for
 * runs that need none.
 */
#include "HostDisplay.h"

#include "HostError.h"
#include "HostOptions.h"

#include <QtGlobal>

namespace korva::host {

bool platformChosen()
{
    // A variable that is set but empty counts as not set.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void chooseDisplay(const HostOptions &options)
{
    if (platformChosen())
        return;
    if (!options.check && options.pictures.isEmpty())
        throw HostError(QStringLiteral("no display to show the module on (DISPLAY and WAYLAND_DISPLAY are not set); "
                                       "--check and --help need none"));
    // Qt reads this when the application object is built, so setting it later would have no
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace korva::host
