// korva-host: the desktop host of the technical-sheet module.
#include "HostDisplay.h"
#include "HostError.h"
#include "HostOptions.h"
#include "HostProgram.h"

#include <QApplication>
#include <QTextStream>

using namespace korva::host;

namespace {

QStringList commandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The options are read before Qt starts: --help, a usage error and the choice of the
// display need no display. Qt's own options (-style, ...) need one; they are read
// again, without those, once the application object took them.
int start(int argc, char *argv[])
{
    HostOptions early;
    try {
        early = parseHostOptions(commandLine(argc, argv), QString());
    } catch (const UsageError &) {
        if (!platformChosen())
            throw;
    }
    if (early.help) {
        QTextStream(stdout) << hostUsage();
        return 0;
    }
    chooseDisplay(early);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));
    return runHost(parseHostOptions(QApplication::arguments(), QApplication::applicationDirPath()));
}

} // namespace

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    try {
        return start(argc, argv);
    } catch (const UsageError &error) {
        err << "korva-host: " << error.what() << "\n" << "Try 'korva-host --help'.\n";
        return 2;
    } catch (const std::exception &error) {
        err << "korva-host: " << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}
