#pragma once

namespace korva::test {

// A search dialog with its query within the test's reach.
template <typename Dialog>
class Probe : public Dialog {
public:
    using Dialog::Dialog;
    using Dialog::Query;
};

} // namespace korva::test
