#pragma once

#include <QString>
#include <stdexcept>

namespace korva::report {

// A report that cannot be laid out or written: a field missing from its data, a
// page with no room for its body, a file that cannot be written.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace korva::report
