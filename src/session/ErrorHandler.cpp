#include "ErrorHandler.h"

namespace korva {

void ErrorHandler::handle(const std::exception &error) const noexcept
{
    const Function &target = m_handler ? m_handler : m_fallback;
    if (!target)
        return;
    try {
        target(error);
    } catch (...) {
        // The handler is the last stop: an error here has nowhere left to go.
    }
}

} // namespace korva
