#include "BenchOptions.h"

#include "BenchError.h"
#include "DemoGenerator.h"

#include <QCommandLineParser>

namespace korva::bench {

namespace {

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
                                QStringLiteral("Run only this scenario (repeatable): list-open, translation, apply-updates, "
                                               "search, report-pdf, sheet-report, sheet-list, sheet-marks, sheet-editor."),
                                QStringLiteral("name")};
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(
            QStringLiteral("Measures the data layer beside its lower bound, in one process and one run."));
        parser.addOptions({quick, check, goalScale, database, sheets, repetitions, seed, scenario, help});
    }
};

int positive(const QString &text, const QString &option, int minimum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum)
        throw BenchError(QStringLiteral("--%1 needs a whole number of at least %2, not '%3'").arg(option).arg(minimum).arg(text));
    return value;
}

} // namespace

BenchOptions BenchOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const OptionSet set;
    set.addTo(parser);
    if (!parser.parse(arguments))
        throw BenchError(parser.errorText());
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
    if (options.quick) {
        options.sheets = quickSheets;
        options.repetitions = quickRepetitions;
    }
    options.database = parser.value(set.database).trimmed();
    if (parser.isSet(set.sheets))
        options.sheets = positive(parser.value(set.sheets), QStringLiteral("sheets"), 1);
    if (parser.isSet(set.repetitions))
        options.repetitions = positive(parser.value(set.repetitions), QStringLiteral("repetitions"), 1);
    if (parser.isSet(set.seed)) {
        bool ok = false;
        options.seed = parser.value(set.seed).toUInt(&ok);
        if (!ok)
            throw BenchError(QStringLiteral("--seed needs a whole number, not '%1'").arg(parser.value(set.seed)));
    }
    options.scenarios = parser.values(set.scenario);
    return options;
}

QString BenchOptions::usage()
{
    QCommandLineParser parser;
    const OptionSet set;
    set.addTo(parser);
    return parser.helpText();
}

} // namespace korva::bench
