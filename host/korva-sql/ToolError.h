#pragma once

#include <QString>
#include <stdexcept>

namespace korva::sqltool {

// The command line was fine but the work failed (exit status 1).
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace korva::sqltool
