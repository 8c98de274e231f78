/*
 * Decides whether a statement fails, from a running count, a list of patterns and a drop in two
 * steps. dropConnection only requests the drop; takeDrop makes it effective once, and from then on
 * check throws before it observes or counts anything.
 */
#include "FaultPlan.h"

#include "DatabaseError.h"
#include "Dialect.h"

#include <algorithm>

namespace korva::db {

// The counters and the observer stay as they are. failStatement counts from m_seen, so the plan
// can be filled again midway.
void FaultPlan::clear()
{
    m_failAt.clear();
    m_patterns.clear();
    restoreConnection();
}

bool FaultPlan::takeDrop()
{
    if (!m_dropRequested || m_dropped)
        return false;
    m_dropped = true;
    return true;
}

void FaultPlan::check(Operation operation, const QString &text, Dialect dialect)
{
    if (m_dropped)
        throw DatabaseError(lostConnectionText(dialect));
    if (m_observer)
        m_observer(operation, text);
    // With 4 statements seen, failStatement(1) stored 5, and this step makes the next statement
    // match it.
    ++m_seen;
    const auto at = std::find(m_failAt.begin(), m_failAt.end(), m_seen);
    bool fail = at != m_failAt.end();
    if (fail)
        m_failAt.erase(at);
    // Patterns do not apply to commits; those fail by their number.
    if (!fail && operation != Operation::Commit)
        fail = std::any_of(m_patterns.begin(), m_patterns.end(),
                           [&](const QRegularExpression &pattern) { return pattern.match(text).hasMatch(); });
    if (fail) {
        ++m_injected;
        throw DatabaseError(failureText(dialect));
    }
}

QString FaultPlan::failureText(Dialect dialect)
{
    return dialect == Dialect::Postgres ? QStringLiteral("ERROR:  could not write to file: No space left on device")
                                        : QStringLiteral("disk I/O error");
}

QString FaultPlan::lostConnectionText(Dialect dialect)
{
    return dialect == Dialect::Postgres
               ? QStringLiteral("server closed the connection unexpectedly\n"
                                "\tThis probably means the server terminated abnormally\n"
                                "\tbefore or while processing the request.")
               : QStringLiteral("unable to open database file");
}

} // namespace korva::db
