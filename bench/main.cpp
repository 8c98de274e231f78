// korva-bench: the data layer measured beside its lower bound, in one process and one run.

#include "BenchDatabase.h"
#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "EngineBaseline.h"
#include "ScenarioList.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <exception>

namespace {

using namespace korva::bench;

// The first "key : value" line of a /proc file that starts with key.
QString procValue(const QString &file, const QByteArray &key)
{
    // A /proc entry that cannot be opened yields "?", the same answer as a missing key, so the
    // heading can be printed on a machine without these files.
    QFile proc(file);
    if (!proc.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // The content is read in one go because /proc files report a size of zero, which makes loops
    // that test for the end of the file unreliable. A line "MemTotal:   16384 kB" gives "16384
    // kB": everything after the first colon, trimmed.
    for (const QByteArray &line : proc.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    return QStringLiteral("?");
}

void printSetting(QTextStream &out, const BenchOptions &options)
{
    out << "korva-bench (" << KORVA_BENCH_BUILD_TYPE << " build)" << (options.quick ? ", quick run" : "") << '\n';
    out << "machine: " << QThread::idealThreadCount() << " CPUs, " << procValue(QStringLiteral("/proc/cpuinfo"), "model name")
        << ", " << procValue(QStringLiteral("/proc/meminfo"), "MemTotal") << " memory\n";
    // The first three fields are the load averages: "0.52 0.58 0.59 1/467 1234" prints as "0.52
    // 0.58 0.59". Without the file the line is left out.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        out << "load average: " << QString::fromLatin1(load.readAll().split(' ').mid(0, 3).join(' ')) << '\n';
    if (QLatin1String(KORVA_BENCH_BUILD_TYPE) != QLatin1String("Release"))
        out << "note: not a Release build; the figures say little about speed\n";
    // The stream buffers its text, so without the flush the heading could stay unseen while the
    // measurements run.
    out.flush();
}

// Called from main() beside the option parsing, so a misspelt name ends with status 2 before a
// database is opened. An empty list passes.
void checkScenarioNames(const BenchOptions &options)
{
    const QStringList known = ScenarioList::names();
    for (const QString &name : options.scenarios)
        if (!known.contains(name))
            throw BenchError(QStringLiteral("unknown scenario '%1' (known: %2)").arg(name, known.join(QStringLiteral(", "))));
}

// The chosen scenarios on one data set.
void runScenarios(const BenchOptions &options, QTextStream &out, BenchReport &report)
{
    BenchDatabase database(options, out);
    out << "data: " << database.description() << '\n';
    // Declared after the database it is created from, so it is destroyed before it.
    const auto baseline = EngineBaseline::create(database);
    // SQLite works in this thread: its CPU time is the figure a shared machine leaves
    // undisturbed. PostgreSQL works in its server process: only the wall clock sees it.
    const Clock clock = database.dialect() == korva::db::Dialect::Sqlite ? Clock::Cpu : Clock::Wall;
    // The report is built with the CPU clock and outlives this data set, so the clock is set anew
    // here, before any scenario runs.
    report.useClock(clock);
    out << "ratios on the " << (clock == Clock::Cpu ? "CPU time of this thread" : "wall clock")
        << "; the other clock in parentheses\n";
    BenchContext context{options, database, *baseline, report};
    const auto scenarios = ScenarioList::all();
    // Every scenario prepares, chosen or not, and all do so before the first one runs. The rows in
    // the database therefore do not depend on which scenarios were selected. An exception is
    // recorded under the scenario's name and the loop goes on.
    for (const auto &scenario : scenarios) {
        try {
            scenario->prepare(context);
        } catch (const std::exception &error) {
            report.failure(scenario->name(), QStringLiteral("its rows could not be written: ") + QString::fromUtf8(error.what()));
        }
    }
    for (const auto &scenario : scenarios) {
        if (!options.runs(scenario->name()))
            continue;
        // One failing scenario does not cost the figures of the others; the exception becomes a
        // failure in the report.
        try {
            scenario->run(context);
        } catch (const std::exception &error) {
            report.failure(scenario->name(), QString::fromUtf8(error.what()));
        }
    }
}

// One report collects all data sets, so the summary and the exit status cover the whole run.
// Without sizes there is a single pass on the options as given; with sizes each one gets its own
// section and its own database.
int run(const BenchOptions &options, QTextStream &out)
{
    printSetting(out, options);
    // The second argument is false only for a quick run without --check.
    BenchReport report(out, !options.quick || options.check, options.goalScale, Clock::Cpu);
    if (options.goalScale != 1)
        out << "every goal's limit is scaled by " << options.goalScale << '\n';
    if (options.sizes.isEmpty())
        runScenarios(options, out, report);
    for (const int sheets : options.sizes) {
        out << "\n=== " << sheets << " sheets\n";
        report.setSection(QStringLiteral("%1 sheets").arg(sheets));
        runScenarios(options.forSize(sheets), out, report);
    }
    report.summary();
    if (!options.sizes.isEmpty())
        report.sectionTable();
    // Without --check the list stays empty, so it cannot turn the exit status to 1; a failed
    // report still does.
    const QStringList missed = options.check ? report.missedGoals() : QStringList();
    if (!missed.isEmpty()) {
        out << "\nkorva-bench --check: " << missed.size() << " goal(s) missed\n";
        for (const QString &goal : missed)
            out << "   missed: " << goal << '\n';
    }
    return report.failed() || !missed.isEmpty() ? 1 : 0;
}

} // namespace

// Exit status: 0 for success or help, 1 for a failed run or missed goals under --check, 2 for a
// wrong command line.
int main(int argc, char *argv[])
{
    // The report scenario needs fonts and a grid, but nothing is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin in this constructor, so QT_QPA_PLATFORM has to be set before
    // it.
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    BenchOptions options;
    try {
        options = BenchOptions::parse(app.arguments());
        checkScenarioNames(options);
    } catch (const BenchError &error) {
        err << "korva-bench: " << error.message() << "\n\n" << BenchOptions::usage();
        return 2;
    }
    if (options.help) {
        out << BenchOptions::usage();
        return 0;
    }
    try {
        return run(options, out);
    } catch (const std::exception &error) {
        // What was reported so far is written out first, so that it stands before the error
        // message.
        out.flush();
        err << "korva-bench: " << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}
