#pragma once

#include <QtGlobal>

namespace korva::bench {

// Memory of this process: the heap in use (glibc's allocator statistics) and the
// resident set with its high-water mark, which can be reset before a step.
class MemoryProbe {
public:
    // Bytes handed out by malloc and not yet freed (small and mapped blocks).
    static qint64 heapInUse();
    // Gives free heap pages back to the system, so that a later peak is the step's own.
    static void trimHeap();
    // Resets the resident high-water mark (Linux clear_refs); false when not allowed.
    static bool resetPeak();
    static qint64 residentBytes();
    static qint64 peakResidentBytes();
};

} // namespace korva::bench
