/*
 * Turns the argument list into a SqlToolOptions value and supplies the help text. parse() walks
 * the arguments once from left to right and checks a value as soon as it is read. Rules that
 * involve several options wait for checkCombination() after the last argument, which is why
 * options may come in any order. The helpers report bad input as UsageError, with a message that
 * names the option or the text at issue.
 */
#include "SqlToolOptions.h"

#include "ArgumentReader.h"
#include "SqlToken.h"
#include "UsageError.h"

namespace korva::sqltool {

namespace {

// Splits at the first "=", so a value may contain more of them: "filtro=a=b" gives the name
// "filtro" and the value "a=b". One leading colon is dropped, which makes ":codigo=7" and
// "codigo=7" the same bind.
BindOption parseBind(const QString &option, const QString &text, bool alwaysText)
{
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        throw UsageError(option + QStringLiteral(" needs NAME=VALUE, got \"") + text + QLatin1Char('"'));
    BindOption bind;
    bind.name = text.left(equals);
    bind.value = text.mid(equals + 1);
    bind.alwaysText = alwaysText;
    // Any name a statement can bind: ":1" as well as ":codigo".
    const QString name = bind.name.startsWith(QLatin1Char(':')) ? bind.name.mid(1) : bind.name;
    // The check runs on the name without its colon, while the message shows the name as it was
    // typed.
    if (!korva::db::isBindName(name))
        throw UsageError(option + QStringLiteral(": \"") + bind.name + QStringLiteral("\" is not a parameter name"));
    bind.name = name;
    return bind;
}

quint32 parseUnsigned(const QString &option, const QString &text, quint32 maximum)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // The comparison is made in 64 bits, before the cast below narrows the value: with a maximum
    // of 0xffffffff, 4294967296 is refused here and would otherwise wrap to 0. Empty text, a minus
    // sign and a number too long for 64 bits already clear ok.
    if (!ok || value > maximum || text.startsWith(QLatin1Char('+')))
        throw UsageError(option + QStringLiteral(" needs a whole number from 0 to ")
                         + QString::number(maximum) + QStringLiteral(", got \"") + text + QLatin1Char('"'));
    return quint32(value);
}

// Goes through the same number reader as the binds, so a company is written in the same form as a
// numeric --param.
QVariant parseCompany(const QString &text)
{
    const auto number = BindOption::readNumber(text);
    if (!number)
        throw UsageError(QStringLiteral("--company needs a number, got \"") + text + QLatin1Char('"'));
    return *number;
}

DatabaseUri parseDatabase(const QString &text)
{
    // Translated so that a malformed URI ends with the usage status, like other mistakes on the
    // command line.
    try {
        return DatabaseUri::parse(text);
    } catch (const korva::hostcommon::DatabaseUriError &error) {
        throw UsageError(error.message());
    }
}

// Emptiness stands for "not given" in user, statement and file, so "--user=" or "--file=" would
// otherwise be ignored silently instead of being reported.
QString nonEmpty(const QString &option, const QString &value)
{
    if (value.isEmpty())
        throw UsageError(option + QStringLiteral(" needs a value"));
    return value;
}

// Stops at the first broken rule, so the order of the tests decides which message the user sees
// when several apply.
void checkCombination(const SqlToolOptions &options, bool sizeOrSeedGiven)
{
    if (!options.database.isValid())
        throw UsageError(QStringLiteral("--database is required (sqlite:PATH or postgresql://USER@HOST/DB)"));
    if (!options.statement.isEmpty() && !options.file.isEmpty())
        throw UsageError(QStringLiteral("give either a STATEMENT or --file, not both"));
    // A separate flag is needed because options.demo starts with defaults: "--size" with the
    // default number looks the same as no --size at all.
    if (sizeOrSeedGiven && !options.loadDemo)
        throw UsageError(QStringLiteral("--size and --seed only go with --load-demo"));
    // The company counts by presence and not by value, so "--company 0" is a session setting too.
    const bool sessionGiven = !options.user.isEmpty() || options.company || !options.binds.empty();
    if (sessionGiven && !options.runsStatements())
        throw UsageError(QStringLiteral("--user, --company, --param and --text need a STATEMENT or --file"));
    if (!options.runsStatements() && !options.createSchema && !options.loadDemo)
        throw UsageError(QStringLiteral("nothing to do: give a STATEMENT, --file, --create-schema or --load-demo"));
}

} // namespace

// For options that hold one value, a repetition overwrites the earlier one and the last wins.
// --param and --text add to a list instead, and a second STATEMENT is an error.
SqlToolOptions SqlToolOptions::parse(const QStringList &arguments)
{
    SqlToolOptions options;
    ArgumentReader reader(arguments);
    bool sizeOrSeedGiven = false;
    bool onlyStatementsFollow = false;
    bool statementGiven = false;

    while (!reader.atEnd()) {
        const QString argument = reader.take();
        // A lone "-" is too short to be an option and is taken as the STATEMENT.
        const bool looksLikeOption = argument.startsWith(QLatin1Char('-')) && argument.size() > 1;
        if (onlyStatementsFollow || !looksLikeOption) {
            if (statementGiven)
                throw UsageError(QStringLiteral("only one STATEMENT may be given (quote it); use --file for several"));
            // A text of blanks would pass the isEmpty() tests that decide whether there is a
            // statement, so it is refused here. A valid statement is stored as given, without
            // trimming.
            if (argument.trimmed().isEmpty())
                throw UsageError(QStringLiteral("the STATEMENT is empty"));
            options.statement = argument;
            statementGiven = true;
            continue;
        }
        // Reached only while options are still allowed. In "-- --" the first marker sets the flag
        // and the second becomes the STATEMENT.
        if (argument == QLatin1String("--")) {
            onlyStatementsFollow = true;
            continue;
        }
        // Returns before checkCombination(), so help needs no --database. Arguments to its left
        // have been checked by now and can still fail; those to its right are not looked at.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
            return options;
        }

        QString option = argument;
        std::optional<QString> inlineValue;
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // Only long options take an inline value, and at least one character must stand before the
        // "=". "--file=a=b" gives the option "--file" and the value "a=b", while "--=x" stays
        // whole and ends up as an unknown option.
        if (argument.startsWith(QLatin1String("--")) && equals > 2) {
            option = argument.left(equals);
            inlineValue = argument.mid(equals + 1);
        }

        const bool isFlag = option == QLatin1String("--create-schema") || option == QLatin1String("--load-demo");
        // The two flag branches below do not look at inlineValue; without this test
        // "--load-demo=no" would load the data.
        if (isFlag && inlineValue)
            throw UsageError(option + QStringLiteral(" takes no value"));

        if (option == QLatin1String("--create-schema")) {
            options.createSchema = true;
        } else if (option == QLatin1String("--load-demo")) {
            options.loadDemo = true;
        } else if (option == QLatin1String("--database")) {
            options.database = parseDatabase(nonEmpty(option, reader.valueOf(option, inlineValue)));
        } else if (option == QLatin1String("--user")) {
            options.user = nonEmpty(option, reader.valueOf(option, inlineValue));
        } else if (option == QLatin1String("--company")) {
            options.company = parseCompany(reader.valueOf(option, inlineValue));
        } else if (option == QLatin1String("--param") || option == QLatin1String("--text")) {
            // Binds keep the order of the command line, and --text differs from --param only in
            // the alwaysText mark.
            options.binds.push_back(parseBind(option, reader.valueOf(option, inlineValue),
                                              option == QLatin1String("--text")));
        } else if (option == QLatin1String("--file")) {
            options.file = nonEmpty(option, reader.valueOf(option, inlineValue));
        } else if (option == QLatin1String("--size")) {
            // The maximum of ten million fits an int, so the cast cannot change the value. Zero is
            // accepted.
            options.demo.sheets = int(parseUnsigned(option, reader.valueOf(option, inlineValue), 10'000'000));
            sizeOrSeedGiven = true;
        } else if (option == QLatin1String("--seed")) {
            options.demo.seed = parseUnsigned(option, reader.valueOf(option, inlineValue), 0xffffffffu);
            sizeOrSeedGiven = true;
        } else {
            throw UsageError(QStringLiteral("unknown option ") + option + QStringLiteral(" (see --help)"));
        }
    }
    // Needs the finished options; run any earlier, it would reject "--size 50 --load-demo" because
    // --load-demo had not been seen yet.
    checkCombination(options, sizeOrSeedGiven);
    return options;
}

// The two defaults come from a fresh DemoOptions, so the text follows a change there. Since arg()
// replaces "%" followed by a digit, such a sequence must not appear elsewhere in the text.
QString SqlToolOptions::helpText()
{
    const korva::demo::DemoOptions defaults;
    return QStringLiteral(
R"(Usage:
  korva-sql --database DB --create-schema [--load-demo [--size N] [--seed S]]
  korva-sql --database DB [--user NAME] [--company N] [--param NAME=VALUE]...
            [--text NAME=VALUE]... (STATEMENT | --file FILE)

Runs Oracle-dialect SQL statements through the technical-sheet module's own
database layer and prints the rows as tab-separated text.

Database:
  --database DB       sqlite:PATH (a database file) or a PostgreSQL URI such as
                      postgresql://USER@HOST/DB or postgresql://USER@/DB?host=DIR
                      (a socket folder); without a password in the URI, libpq
                      takes it from PGPASSWORD or ~/.pgpass. Only --create-schema
                      creates a new SQLite file; any other use needs an existing
                      one. A PostgreSQL database must exist (createdb).
  --create-schema     create the module's tables, sequences and routines in a new
                      or empty database; refused when it already holds tables.
  --load-demo         fill the database with demo data (after --create-schema
                      when both are given).
  --size N            number of technical sheets of the demo data (default %1).
  --seed S            seed of the demo data; the same seed gives the same data
                      (default %2).

Statements:
  STATEMENT           one statement (quote it). SELECT and WITH print rows; any
                      other statement prints "rows affected: N". A trailing ";"
                      is dropped, except after a BEGIN ... END; block. Put "--"
                      before a statement that starts with "-".
  --file FILE         run the statements of FILE ("-": standard input) in order,
                      each ended by a line holding only "/". Each statement is
                      committed on its own; the run stops at the first error.
  --user NAME         run as this user (session context KORVA.USUARIO).
  --company N         set the session's company (KORVA.PKG_KORVA.SET_EMPRESA).
  --param NAME=VALUE  bind :NAME to a number when VALUE reads as one (C locale,
                      e.g. 2.5 or -3), otherwise to the text. An empty VALUE
                      binds NULL. May be repeated.
  --text NAME=VALUE   bind :NAME to the text VALUE, even when it looks like a
                      number (codes such as 007). May be repeated.
  -h, --help          show this help.

Output:
  A query prints a header line with the column names, then one line per row;
  values are separated by tabs. NULL is an empty field, numbers have no trailing
  zeros (15 significant digits), dates print as dd/mm/yyyy hh:mm:ss, or as
  dd/mm/yyyy when the time is midnight, and binary values as <blob N bytes>.
  In text, a tab, newline and carriage return print as \t, \n and \r, so each
  row stays on one line.

Exit status:
  0 on success; 1 when a statement or the database fails (one line on standard
  error; the failing statement leaves nothing written); 2 when the command line
  is wrong.
)").arg(defaults.sheets).arg(defaults.seed);
}

} // namespace korva::sqltool
