#pragma once

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <vector>

namespace korva::db {

enum class Dialect;

// What a test wants to go wrong on a session (Database::setFaultPlan): the Nth
// statement from now, every statement whose engine text matches a pattern, or the
// connection itself. Statements are counted as the engine receives them: queries,
// executions and commits. A failure is the engine's own kind of error.
class FaultPlan {
public:
    enum class Operation { Query, Execute, Commit };

    void failStatement(int n) { m_failAt.push_back(m_seen + n); }
    void failMatching(const QString &pattern) { m_patterns.emplace_back(pattern, QRegularExpression::CaseInsensitiveOption); }
    // The server goes away: its open transaction is lost and every later call fails
    // until restoreConnection (the reconnect).
    void dropConnection() { m_dropRequested = true; }
    void restoreConnection() { m_dropped = m_dropRequested = false; }
    // Sees every statement the engine is about to receive (tests of what runs when).
    using Observer = std::function<void(Operation operation, const QString &text)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }
    void clear();

    int statementsSeen() const { return m_seen; }
    bool connectionDropped() const { return m_dropped; }
    int failuresInjected() const { return m_injected; }

    // Used by the engine wrapper: throws when this operation must fail.
    void check(Operation operation, const QString &text, Dialect dialect);
    // The drop takes effect here; true when the transaction must be thrown away now.
    bool takeDrop();

    static QString failureText(Dialect dialect);
    static QString lostConnectionText(Dialect dialect);

private:
    int m_seen = 0;
    int m_injected = 0;
    std::vector<int> m_failAt;
    std::vector<QRegularExpression> m_patterns;
    bool m_dropRequested = false;
    bool m_dropped = false;
    Observer m_observer;
};

} // namespace korva::db
