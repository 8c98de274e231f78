/*
 * Reduces the recorded laps to their median on the chosen clock, 0 without laps; 3, 9, 4 and 6
 * give (4 + 6) / 2 = 5.
 */
#include "Samples.h"

#include <algorithm>

namespace korva::bench {

double Samples::median(Clock clock) const
{
    if (m_laps.empty())
        return 0;
    std::vector<double> sorted;
    sorted.reserve(m_laps.size());
    for (const Lap &lap : m_laps)
        sorted.push_back(lap.of(clock));
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

} // namespace korva::bench
