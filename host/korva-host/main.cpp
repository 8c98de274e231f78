// korva-host: the desktop host of the technical-sheet module.
#include "HostCheck.h"
#include "HostConnection.h"
#include "HostError.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "ModuleLibrary.h"
#include "ScreenPictures.h"

#include <QApplication>
#include <algorithm>
#include <QTextStream>
#include <QWidget>

namespace {

using namespace korva::host;

bool anyWindowVisible()
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *w) { return w->isVisible(); });
}

int run(QApplication &app, const HostOptions &options)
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
    if (!options.modal && anyWindowVisible())
        app.exec();
    module.libExit();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));
    QTextStream err(stderr);
    try {
        const HostOptions options = parseHostOptions(QApplication::arguments(), QApplication::applicationDirPath());
        if (options.help) {
            QTextStream(stdout) << hostUsage();
            return 0;
        }
        return run(app, options);
    } catch (const UsageError &error) {
        err << "korva-host: " << error.what() << "\n" << "Try 'korva-host --help'.\n";
        return 2;
    } catch (const std::exception &error) {
        err << "korva-host: " << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}
