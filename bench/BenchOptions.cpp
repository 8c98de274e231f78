/*
 * Turns the command line into a checked BenchOptions and throws BenchError for input it cannot
 * use. parse() layers the values: defaults first, then the quick sizes, then what was given
 * explicitly, and last the rules for a series. OptionSet feeds both parse() and usage(), so the
 * help lists the options that are accepted. For a series, forSize() derives the options of a
 * single run from the shared ones.
 */
#include "BenchOptions.h"

#include "BenchError.h"
#include "DemoGenerator.h"
#include "ScenarioList.h"

#include <QCommandLineParser>
#include <QDir>

namespace korva::bench {

namespace {

// Defaults under --quick; an explicit --sheets or --repetitions still wins.
constexpr int quickSheets = 400;
constexpr int quickRepetitions = 3;

struct OptionSet {
    QCommandLineOption quick{QStringLiteral("quick"),
                             QStringLiteral("Every scenario on small sizes, no figure judged (unless --check).")};
    QCommandLineOption check{QStringLiteral("check"),
                             QStringLiteral("Judge every goal and exit with status 1, naming each goal missed.")};
    QCommandLineOption goalScale{QStringLiteral("goal-scale"),
                                 QStringLiteral("Multiply every goal's limit by this factor (default 1); for testing "
                                                "--check: 0.001 makes every goal out of reach."),
                                 QStringLiteral("factor")};
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("sqlite:PATH (reused when it holds the requested data, otherwise "
                                               "generated into it) or postgresql://... (default: a temporary SQLite file)."),
                                QStringLiteral("uri")};
    QCommandLineOption sheets{QStringLiteral("sheets"), QStringLiteral("Technical sheets of the data set (default 100000)."),
                              QStringLiteral("n")};
    QCommandLineOption repetitions{QStringLiteral("repetitions"),
                                   QStringLiteral("Timed repetitions of each side (default 5)."), QStringLiteral("n")};
    QCommandLineOption seed{QStringLiteral("seed"), QStringLiteral("Seed of the demo data."), QStringLiteral("n")};
    QCommandLineOption scenario{QStringLiteral("scenario"),
                                QStringLiteral("Run only this scenario (repeatable): %1.")
                                    .arg(ScenarioList::names().join(QStringLiteral(", "))),
                                QStringLiteral("name")};
    QCommandLineOption sizes{QStringLiteral("sizes"),
                             QStringLiteral("A series: the same scenarios on data sets of these sizes, comma-separated "
                                            "(e.g. 10000,100000,1000000), each in its own SQLite file in --data-dir, "
                                            "then their goals side by side. Runs %1 unless --scenario names others.")
                                 .arg(BenchOptions::sizeScenarios().join(QStringLiteral(", "))),
                             QStringLiteral("list")};
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("Folder of the series' files korva-<sheets>.sqlite, generated once and "
                                              "reused (default: the system's temporary folder)."),
                               QStringLiteral("folder")};
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(
            QStringLiteral("Measures the data layer beside its lower bound, in one process and one run."));
        parser.addOptions({quick, check, goalScale, database, sheets, repetitions, seed, scenario, sizes, dataDir, help});
    }
};

// toInt must accept the whole text, so an empty value, 12x and 3000000000 all fail, like a number
// below the minimum. The user's text is filled in last, so a %1 inside it is not taken for a
// marker.
int positive(const QString &text, const QString &option, int minimum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum)
        throw BenchError(QStringLiteral("--%1 needs a whole number of at least %2, not '%3'").arg(option).arg(minimum).arg(text));
    return value;
}

// Spaces round a size are allowed. An empty part throws, so neither 1000,,2000 nor an empty value
// gives a list.
QList<int> sizeList(const QString &text)
{
    QList<int> sizes;
    for (const QString &part : text.split(u','))
        sizes << positive(part.trimmed(), QStringLiteral("sizes"), 1);
    return sizes;
}

// Without --sizes the options stay as they are, but --data-dir alone is an error rather than being
// ignored.
void parseSeries(const QCommandLineParser &parser, const OptionSet &set, BenchOptions &options)
{
    if (!parser.isSet(set.sizes)) {
        if (parser.isSet(set.dataDir))
            throw BenchError(QStringLiteral("--data-dir is for a series of --sizes"));
        return;
    }
    if (parser.isSet(set.database) || parser.isSet(set.sheets))
        throw BenchError(QStringLiteral("--sizes makes its own SQLite files: leave out --database and --sheets"));
    options.sizes = sizeList(parser.value(set.sizes));
    options.dataDir = parser.isSet(set.dataDir) ? parser.value(set.dataDir) : QDir::tempPath();
    // Catches --data-dir given with an empty value.
    if (options.dataDir.isEmpty())
        throw BenchError(QStringLiteral("--data-dir needs a folder"));
}

} // namespace

QStringList BenchOptions::sizeScenarios()
{
    return {QStringLiteral("list-open"), QStringLiteral("sheet-list"), QStringLiteral("sheet-marks"),
            QStringLiteral("item-tree")};
}

// For 10000 in /tmp the database is sqlite:/tmp/korva-10000.sqlite, the same name on each run, so
// an earlier file is found again. The sizes are cleared so that the copy describes one run and not
// a series; seed, repetitions and the other settings carry over.
BenchOptions BenchOptions::forSize(int count) const
{
    BenchOptions one = *this;
    one.sizes.clear();
    one.sheets = count;
    one.database = QStringLiteral("sqlite:") + QDir(dataDir).filePath(QStringLiteral("korva-%1.sqlite").arg(count));
    if (scenarios.isEmpty())
        one.scenarios = sizeScenarios();
    return one;
}

BenchOptions BenchOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const OptionSet set;
    set.addTo(parser);
    // parse() and not process(), which would show the error and exit the program itself.
    if (!parser.parse(arguments))
        throw BenchError(parser.errorText());
    // Stops a word without its dashes, such as quick, from being dropped unnoticed.
    if (!parser.positionalArguments().isEmpty())
        throw BenchError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));

    BenchOptions options;
    options.help = parser.isSet(set.help);
    options.quick = parser.isSet(set.quick);
    options.check = parser.isSet(set.check);
    if (parser.isSet(set.goalScale)) {
        bool ok = false;
        options.goalScale = parser.value(set.goalScale).toDouble(&ok);
        if (!ok || !(options.goalScale > 0))
            throw BenchError(QStringLiteral("--goal-scale needs a number above 0, not '%1'").arg(parser.value(set.goalScale)));
    }
    options.seed = korva::demo::DemoOptions{}.seed;
    // Must come before the explicit options are read: --quick --sheets 1000 gives 1000 sheets and
    // 3 repetitions.
    if (options.quick) {
        options.sheets = quickSheets;
        options.repetitions = quickRepetitions;
    }
    // Empty when the option is absent, which BenchDatabase answers with a temporary SQLite file.
    options.database = parser.value(set.database).trimmed();
    if (parser.isSet(set.sheets))
        options.sheets = positive(parser.value(set.sheets), QStringLiteral("sheets"), 1);
    if (parser.isSet(set.repetitions))
        options.repetitions = positive(parser.value(set.repetitions), QStringLiteral("repetitions"), 1);
    if (parser.isSet(set.seed)) {
        bool ok = false;
        // A negative number, or one beyond the unsigned range, fails here too.
        options.seed = parser.value(set.seed).toUInt(&ok);
        if (!ok)
            throw BenchError(QStringLiteral("--seed needs a whole number, not '%1'").arg(parser.value(set.seed)));
    }
    // One entry for each time --scenario was given, in that order; empty when it was not.
    options.scenarios = parser.values(set.scenario);
    parseSeries(parser, set, options);
    return options;
}

QString BenchOptions::usage()
{
    // A fresh parser that reads no arguments, so the help can be built even after parse() has
    // thrown.
    QCommandLineParser parser;
    const OptionSet set;
    set.addTo(parser);
    return parser.helpText();
}

} // namespace korva::bench
