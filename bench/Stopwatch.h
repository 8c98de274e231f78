#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>

namespace korva::bench {

// Which time a figure is: the wall clock, or the CPU time of this thread (user and
// system, page faults included), which a busy shared machine disturbs far less.
enum class Clock { Wall, Cpu };

struct Lap {
    double wall = 0; // seconds
    double cpu = 0;
    double of(Clock clock) const { return clock == Clock::Wall ? wall : cpu; }
    Lap operator+(const Lap &other) const { return {wall + other.wall, cpu + other.cpu}; }
    // This lap less the clocks' own cost, never below zero.
    Lap less(const Lap &overhead) const { return {std::max(0.0, wall - overhead.wall), std::max(0.0, cpu - overhead.cpu)}; }
};

// Both clocks since construction.
class Stopwatch {
public:
    Stopwatch() : m_wall(std::chrono::steady_clock::now()), m_cpu(threadCpu()) {}

    Lap lap() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count(), threadCpu() - m_cpu};
    }
    double seconds() const { return lap().wall; }

    // What an empty lap costs (the median of many): reading the thread's CPU clock
    // is a system call, which matters for laps of a few microseconds.
    static Lap overhead();

private:
    static double threadCpu()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    std::chrono::steady_clock::time_point m_wall;
    double m_cpu;
};

} // namespace korva::bench
