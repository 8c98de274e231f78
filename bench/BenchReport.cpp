/*
 * Writes figures to the stream as they arrive and keeps goals and failures in memory, so that they
 * can be repeated at the end. Ratios and the leading figure follow the clock set at that moment,
 * so a change of clock affects only later lines. A goal takes the current section and the scaled
 * limit when it is recorded; the summary, the list of misses and the table by section then read
 * the same stored goals. Each printing method flushes, so finished lines are out before the next
 * long measurement.
 */
#include "BenchReport.h"

#include "Samples.h"

namespace korva::bench {

BenchReport::BenchReport(QTextStream &out, bool judgeGoals, double goalScale, Clock clock)
    : m_out(out), m_judge(judgeGoals), m_goalScale(goalScale), m_clock(clock)
{
}

QString BenchReport::clockName(Clock clock)
{
    return clock == Clock::Cpu ? QStringLiteral("cpu") : QStringLiteral("wall");
}

QString BenchReport::figures(const Samples &samples) const
{
    const Clock other = m_clock == Clock::Cpu ? Clock::Wall : Clock::Cpu;
    return QStringLiteral("%1 %2 (%3 %4)")
        .arg(clockName(m_clock), duration(samples.median(m_clock)).rightJustified(10), clockName(other),
             duration(samples.median(other)).rightJustified(10));
}

void BenchReport::title(const QString &text)
{
    m_out << "\n== " << text << '\n';
    m_out.flush();
}

void BenchReport::note(const QString &text)
{
    m_out << "   " << text << '\n';
    m_out.flush();
}

void BenchReport::bound(const QString &label, const Samples &samples)
{
    m_out << "   " << label.leftJustified(54) << ' ' << figures(samples) << "   lower bound\n";
    m_out.flush();
}

double BenchReport::timing(const QString &label, const Samples &samples, const Samples &bound)
{
    // A bound with a zero median gives ratio 0 instead of a division by zero. Otherwise 3 ms
    // against a bound of 1.5 ms gives 2.
    const double value = bound.median(m_clock) > 0 ? samples.median(m_clock) / bound.median(m_clock) : 0;
    m_out << "   " << label.leftJustified(54) << ' ' << figures(samples) << "   " << ratio(value) << '\n';
    m_out.flush();
    return value;
}

void BenchReport::goal(const QString &what, double value, double limit, const QString &valueText)
{
    if (!m_judge) {
        // Kept as not judged, and as met, so that it never counts as a miss; sectionTable() still
        // shows its figure, without a verdict.
        m_goals.push_back({m_section, what, valueText, false, true});
        m_out << "   goal " << what << ": " << valueText << " (quick run: not judged)\n";
        m_out.flush();
        return;
    }
    const double scaled = limit * m_goalScale;
    // A value equal to the limit meets the goal.
    const bool met = value <= scaled;
    // A limit of 2 with scale 0.5 adds " [limit scaled by 0.5: 1]". The text becomes part of the
    // stored goal, which sectionTable() groups by.
    const QString scaling = m_goalScale == 1 ? QString()
                                             : QStringLiteral(" [limit scaled by %1: %2]").arg(m_goalScale).arg(scaled);
    m_goals.push_back({m_section, what + scaling, valueText, true, met});
    m_out << "   goal " << what << scaling << ": " << valueText << (met ? "  met" : "  MISSED") << '\n';
    m_out.flush();
}

void BenchReport::failure(const QString &scenario, const QString &message)
{
    m_failures.push_back(scenario + QStringLiteral(": ") + message);
    m_out << "   FAILED: " << message << '\n';
    m_out.flush();
}

void BenchReport::summary()
{
    m_out << "\n== summary\n";
    if (!m_judge)
        m_out << "   quick run: the figures above are not judged\n";
    for (const Goal &g : m_goals)
        if (g.judged)
            m_out << "   " << (g.met ? "met     " : "MISSED  ") << g.name() << ": " << g.valueText << '\n';
    for (const QString &f : m_failures)
        m_out << "   FAILED  " << f << '\n';
    m_out.flush();
}

QStringList BenchReport::missedGoals() const
{
    QStringList missed;
    for (const Goal &g : m_goals)
        if (g.judged && !g.met)
            missed << g.name() + QStringLiteral(": ") + g.valueText;
    return missed;
}

void BenchReport::sectionTable()
{
    // Sections and goals keep the order in which they were first recorded. Goals are matched by
    // their exact text, so a figure belongs under the same heading in several data sets only when
    // its wording is identical.
    QStringList sections;
    QStringList goals;
    for (const Goal &g : m_goals) {
        if (!sections.contains(g.section))
            sections << g.section;
        if (!goals.contains(g.what))
            goals << g.what;
    }
    m_out << "\n== goals by data set\n";
    for (const QString &what : goals) {
        m_out << "   " << what << '\n';
        for (const QString &section : sections)
            for (const Goal &g : m_goals)
                if (g.what == what && g.section == section)
                    m_out << "      " << section.leftJustified(16) << ' ' << g.valueText
                          << (!g.judged ? "" : g.met ? "  met" : "  MISSED") << '\n';
    }
    m_out.flush();
}

// Picks the largest unit that gives at least 1, so 0.0025 prints as "2.50 ms"; zero falls through
// to "0.0 ns".
QString BenchReport::duration(double seconds)
{
    if (seconds >= 1)
        return QString::number(seconds, 'f', 2) + QStringLiteral(" s");
    if (seconds >= 1e-3)
        return QString::number(seconds * 1e3, 'f', 2) + QStringLiteral(" ms");
    if (seconds >= 1e-6)
        return QString::number(seconds * 1e6, 'f', 2) + QStringLiteral(" us");
    return QString::number(seconds * 1e9, 'f', 1) + QStringLiteral(" ns");
}

QString BenchReport::bytes(double count)
{
    if (count >= 1024.0 * 1024.0)
        return QString::number(count / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB");
    // KiB starts at 10 KiB, not at 1: 5000 stays "5000 B", while 20480 becomes "20.0 KiB".
    if (count >= 10 * 1024.0)
        return QString::number(count / 1024.0, 'f', 1) + QStringLiteral(" KiB");
    return QString::number(count, 'f', 0) + QStringLiteral(" B");
}

QString BenchReport::ratio(double value)
{
    // Small ratios get four decimals so that they stay readable: 0.05 prints as "0.0500x", 1.5 as
    // "1.50x".
    return QString::number(value, 'f', value < 0.1 ? 4 : 2) + QLatin1Char('x');
}

} // namespace korva::bench
