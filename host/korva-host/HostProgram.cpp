/*
 * One connection serves the whole run: the session is written to it, DBSync passes it to the
 * module, and the run ends in a check, in pictures, or with windows left to the user. Each ending
 * calls LibExit explicitly, so a failure there reaches the caller as HostError instead of being
 * swallowed by the module's destructor.
 */
#include "HostProgram.h"

#include "HostCheck.h"
#include "HostConnection.h"
#include "HostSession.h"
#include "ModuleLibrary.h"
#include "ScreenPictures.h"
#include "ShownWindows.h"

#include <QTextStream>

namespace korva::host {

int runHost(const HostOptions &options)
{
    QTextStream out(stdout);
    HostConnection connection(options.database);
    const QStringList names = prepareSession(connection.database(), options);
    // Declared after the connection: LibExit and unloading come before it closes.
    ModuleLibrary module(options.library);
    module.dbSync(connection.database());
    if (options.check) {
        module.libExit();
        printCheck(out, connection.database(), options, names, module.fileName());
        return 0;
    }
    module.exFichaTecnica(options.modal);
    if (!options.pictures.isEmpty()) {
        saveScreenPictures(options.pictures);
        module.libExit();
        return 0;
    }
    if (!options.modal)
        ShownWindows().waitUntilClosed();
    module.libExit();
    return 0;
}

} // namespace korva::host
