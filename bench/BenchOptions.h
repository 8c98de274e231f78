#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::bench {

// The command line of korva-bench.
struct BenchOptions {
    bool quick = false;      // every scenario on small sizes; no figure is judged unless check
    bool check = false;      // judge every goal; a missed one makes the run fail
    double goalScale = 1;    // multiplies every goal's limit (testing the check)
    bool help = false;
    QString database;        // sqlite:PATH or postgresql://...; empty: a temporary SQLite file
    int sheets = 100000;
    int repetitions = 5;
    quint32 seed = 0;        // of the demo data; same seed, same data
    QStringList scenarios;   // empty: every scenario (a series: the ones sizeScenarios names)
    QList<int> sizes;        // sheets of each data set of a series; empty: one run on database
    QString dataDir;         // where a series keeps its SQLite files (korva-<sheets>.sqlite)

    bool runs(const QString &scenario) const { return scenarios.isEmpty() || scenarios.contains(scenario); }
    // The scenarios a series of sizes runs when none is named: the ones whose work grows
    // with the number of sheets.
    static QStringList sizeScenarios();
    // The options of one data set of the series: its sheets, its file in dataDir.
    BenchOptions forSize(int sheets) const;

    // Throws BenchError for an unknown option or a value out of range.
    static BenchOptions parse(const QStringList &arguments);
    static QString usage();
};

} // namespace korva::bench
