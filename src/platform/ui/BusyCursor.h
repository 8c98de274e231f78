#pragma once

namespace korva::ui {

// The hourglass for the lifetime of the object; the previous cursor comes back on
// every way out. Nested scopes stack.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace korva::ui
