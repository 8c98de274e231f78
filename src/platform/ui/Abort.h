#pragma once

#include <exception>

namespace korva::ui {

// The silent abort: a screen that has already told the user what is wrong ends the
// operation with it, and the handler guard drops it without showing anything.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

} // namespace korva::ui
