/*
 * Times 201 empty laps and takes each clock's median separately, so that a few interrupted laps
 * hardly count.
 */
#include "Stopwatch.h"

#include "Samples.h"

namespace korva::bench {

Lap Stopwatch::overhead()
{
    constexpr int laps = 201;
    Samples empty;
    for (int i = 0; i < laps; ++i) {
        const Stopwatch clock;
        empty.add(clock.lap());
    }
    return {empty.median(Clock::Wall), empty.median(Clock::Cpu)};
}

} // namespace korva::bench
