#pragma once

#include <QString>
#include <stdexcept>

namespace korva {

// An error the module raises itself (not the database's), with its Portuguese text.
class EKorvaError : public std::runtime_error {
public:
    explicit EKorvaError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace korva
