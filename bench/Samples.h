#pragma once

#include "Stopwatch.h"

#include <vector>

namespace korva::bench {

// The laps of one side of a comparison.
class Samples {
public:
    void add(const Lap &lap) { m_laps.push_back(lap); }
    // A lap measured over a batch of n calls, taken as the time of one call.
    void addPerCall(const Lap &lap, int n) { m_laps.push_back({lap.wall / n, lap.cpu / n}); }
    bool isEmpty() const { return m_laps.empty(); }
    int count() const { return int(m_laps.size()); }
    double median(Clock clock) const;

private:
    std::vector<Lap> m_laps;
};

} // namespace korva::bench
