#pragma once

#include <QString>
#include <stdexcept>

namespace korva::bench {

// A run that cannot go on: a wrong command line, a database that cannot be
// prepared, two sides of a comparison that did not read the same rows.
class BenchError : public std::runtime_error {
public:
    explicit BenchError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace korva::bench
