#pragma once

#include <exception>
#include <functional>

namespace korva {

// Where an error ends that escapes an event handler of the module's windows. The
// module installs its handler at DBSync (the error dialog's Translate); until then,
// and whenever nothing is installed, the fallback given at construction runs.
class ErrorHandler {
public:
    using Function = std::function<void(const std::exception &)>;

    explicit ErrorHandler(Function fallback = {}) : m_fallback(std::move(fallback)) {}

    void install(Function handler) { m_handler = std::move(handler); }
    bool isInstalled() const { return bool(m_handler); }

    // Never throws: an error inside the handler itself is dropped.
    void handle(const std::exception &error) const noexcept;

private:
    Function m_handler;
    Function m_fallback;
};

} // namespace korva
