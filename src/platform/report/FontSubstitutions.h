#pragma once

namespace korva::report {

// Reports name Windows fonts ("Arial"); these map them to the metric-compatible
// Liberation fonts that the set-up scripts install, so text keeps its widths.
class FontSubstitutions {
public:
    static void install(); // idempotent
};

} // namespace korva::report
