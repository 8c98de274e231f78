#pragma once

#include <QString>
#include <stdexcept>

namespace korva::host {

// A failure the host reports and ends with (exit status 1).
class HostError : public std::runtime_error {
public:
    explicit HostError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A wrong command line (exit status 2).
class UsageError : public HostError {
public:
    using HostError::HostError;
};

} // namespace korva::host
