#pragma once

#include "Stopwatch.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <utility>
#include <vector>

namespace korva::bench {

class Samples;

// What a run prints: timings with their ratio to the lower bound, memory figures
// and the goals they are held to. A quick run prints the figures but judges none
// unless asked to. Ratios are taken on one clock (the other is shown beside it).
class BenchReport {
public:
    // goalScale multiplies every limit (1: the goals as they stand).
    BenchReport(QTextStream &out, bool judgeGoals, double goalScale, Clock clock);

    Clock clock() const { return m_clock; }
    // The clock of the figures that follow; returns the one it replaces. Work that never
    // leaves this thread is judged on its CPU time whatever the engine.
    Clock useClock(Clock clock) { return std::exchange(m_clock, clock); }
    static QString clockName(Clock clock);

    void title(const QString &text);
    void note(const QString &text);
    // The lower bound of a comparison.
    void bound(const QString &label, const Samples &samples);
    // A measured side; returns its median divided by the bound's.
    double timing(const QString &label, const Samples &samples, const Samples &bound);
    // The data set the goals that follow belong to, in a series of sizes ("" alone).
    void setSection(const QString &section) { m_section = section; }
    // A goal: value <= limit (times the goal scale), unless goals are not judged.
    void goal(const QString &what, double value, double limit, const QString &valueText);
    // A scenario that could not run to its end.
    void failure(const QString &scenario, const QString &message);
    void summary();
    // Every goal's figure, one line per goal and one column per section.
    void sectionTable();
    bool failed() const { return !m_failures.empty(); }
    // Each goal missed, as "what: value".
    QStringList missedGoals() const;

    static QString duration(double seconds);
    static QString bytes(double count);
    static QString ratio(double value);

private:
    struct Goal {
        QString section;
        QString what;
        QString valueText;
        bool judged;
        bool met;
        QString name() const { return section.isEmpty() ? what : QStringLiteral("[%1] %2").arg(section, what); }
    };
    QString figures(const Samples &samples) const;

    QTextStream &m_out;
    bool m_judge;
    double m_goalScale;
    Clock m_clock;
    QString m_section;
    std::vector<Goal> m_goals;
    std::vector<QString> m_failures;
};

} // namespace korva::bench
