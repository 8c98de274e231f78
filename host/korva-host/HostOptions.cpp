/*
 * Turns the command line into a checked HostOptions. A Parser object holds the option definitions,
 * which serve both the help text and the lookups, so the two cannot drift apart. Parsing goes from
 * syntax to single values to combinations that exclude each other, and the first problem is thrown
 * as a UsageError. None of it needs an application object.
 */
#include "HostOptions.h"

#include "HostError.h"

#include <QCommandLineParser>
#include <QDir>

namespace korva::host {

namespace {

// The option members double as keys: parseHostOptions() passes them to isSet() and value(). A new
// option therefore needs a member here, an entry in addOptions() and a reader there.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("The database: sqlite:PATH (default sqlite:%1) or postgresql://USER@HOST/DB "
                                               "(the password from libpq's usual sources: PGPASSWORD, ~/.pgpass).")
                                    .arg(defaultDatabasePath()),
                                QStringLiteral("uri")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("The user whose rights the module applies."),
                            QStringLiteral("name")};
    QCommandLineOption company{QStringLiteral("company"), QStringLiteral("The company to work in (default 1)."),
                               QStringLiteral("code")};
    QCommandLineOption language{QStringLiteral("language"),
                                QStringLiteral("1 Portuguese (default), 2 Spanish or 3 English."),
                                QStringLiteral("number")};
    QCommandLineOption modal{QStringLiteral("modal"), QStringLiteral("Show the technical sheets modally: the call returns when the list is closed.")};
    QCommandLineOption modeless{QStringLiteral("modeless"),
                                QStringLiteral("Show the technical sheets and keep running while a window is open (default).")};
    QCommandLineOption check{QStringLiteral("check"),
                             QStringLiteral("Hand the session over, print what the module took over, and stop.")};
    QCommandLineOption pictures{QStringLiteral("screenshots"),
                                QStringLiteral("Save pictures of the list and of the editor of its first sheet "
                                               "(lista.png, editor.png) in the folder, and stop."),
                                QStringLiteral("folder")};
    QCommandLineOption library{QStringLiteral("library"),
                               QStringLiteral("The module (default: libfichatecnica.so next to korva-host)."),
                               QStringLiteral("path")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};

    Parser()
    {
        parser.setApplicationDescription(
            QStringLiteral("Opens the Korva database and starts the technical-sheet module on it.\n"
                           "Secrets are settings, never options: KORVA_PASSWORD (handed over to the module when set)."));
        // The members are initialised before this body runs, so the options are complete when the
        // parser copies them. An option left out of this list would be refused as unknown.
        parser.addOptions({database, user, company, language, modal, modeless, check, pictures, library, help});
    }
};

// The default applies only when the option is absent. "abc", "1.5", an empty text or a number too
// large for an int is refused rather than read as 0.
int numberOption(const QCommandLineParser &parser, const QCommandLineOption &option, int defaultValue)
{
    if (!parser.isSet(option))
        return defaultValue;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("--%1 takes a whole number, not '%2'").arg(option.names().first(), parser.value(option)));
    return value;
}

// DatabaseUriError is not a HostError, so it is turned into a UsageError here and a bad URI counts
// as a wrong command line.
korva::hostcommon::DatabaseUri databaseOption(const QString &text)
{
    try {
        return korva::hostcommon::DatabaseUri::parse(text);
    } catch (const korva::hostcommon::DatabaseUriError &error) {
        throw UsageError(error.message());
    }
}

} // namespace

// An unset and an empty XDG_DATA_HOME are treated alike: both give
// ~/.local/share/korva/demo.sqlite. With "/data" the result is /data/korva/demo.sqlite. The path
// is only composed; whether the file exists is not checked here.
QString defaultDatabasePath()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("korva/demo.sqlite"));
}

QString hostUsage()
{
    // The options are read before Qt starts, when the parser cannot know the program's name.
    QString text = Parser().parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QStringLiteral("korva-host"));
    return text;
}

HostOptions parseHostOptions(const QStringList &arguments, const QString &programFolder)
{
    Parser p;
    // parse() returns false on an error, whereas process() would print a message and end the
    // program itself.
    if (!p.parser.parse(arguments))
        throw UsageError(p.parser.errorText());
    if (!p.parser.positionalArguments().isEmpty())
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(p.parser.positionalArguments().first()));
    HostOptions options;
    // Help is only noted here and the checks below still run, so a wrong option is reported even
    // beside --help.
    options.help = p.parser.isSet(p.help);
    // The default takes the same way through the URI parser as a given text, so both end in the
    // same form.
    options.database = databaseOption(p.parser.isSet(p.database) ? p.parser.value(p.database)
                                                                 : QStringLiteral("sqlite:") + defaultDatabasePath());
    options.user = p.parser.value(p.user);
    options.company = numberOption(p.parser, p.company, 1);
    options.language = numberOption(p.parser, p.language, 1);
    // The upper limit matches the three languages that the --check report can name.
    if (options.language < 1 || options.language > 3)
        throw UsageError(QStringLiteral("--language takes 1, 2 or 3"));
    // --modeless is the default and has no field of its own; it is looked at only to refuse the
    // contradiction.
    if (p.parser.isSet(p.modal) && p.parser.isSet(p.modeless))
        throw UsageError(QStringLiteral("--modal and --modeless exclude each other"));
    options.modal = p.parser.isSet(p.modal);
    options.check = p.parser.isSet(p.check);
    // Without the option this is empty, and empty means that no pictures are wanted, so
    // --screenshots with an empty folder has the same effect as leaving it out.
    options.pictures = p.parser.value(p.pictures);
    if (!options.pictures.isEmpty() && options.modal)
        throw UsageError(QStringLiteral("--screenshots and --modal exclude each other"));
    // A given path is taken as it stands. Otherwise a program folder of /opt/korva leads to
    // /opt/korva/libfichatecnica.so, whatever the current folder is.
    options.library = p.parser.isSet(p.library) ? p.parser.value(p.library)
                                                : QDir(programFolder).filePath(QStringLiteral("libfichatecnica.so"));
    return options;
}

} // namespace korva::host
