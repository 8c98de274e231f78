#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

namespace korva::db {

// Large blocks of row memory that closed queries hand back, for the next query opened
// on the same session: a list opened again (after a filter, a sort, a refresh) finds
// its memory in place. Keeps at most a set amount; the rest is freed at once.
class SlabPool {
public:
    // One huge page where the system has them.
    static constexpr size_t slabSize = 2 * 1024 * 1024;
    struct Free {
        void operator()(char *memory) const { std::free(memory); }
    };
    using Memory = std::unique_ptr<char[], Free>;

    explicit SlabPool(size_t keepAtMost = 16 * slabSize) : m_keepAtMost(keepAtMost) {}
    SlabPool(const SlabPool &) = delete;
    SlabPool &operator=(const SlabPool &) = delete;

    // A block of size bytes (slabSize or a smaller one a store starts with), one kept
    // or a new one.
    Memory take(size_t size = slabSize);
    // Kept while under the limit, freed otherwise; size as taken.
    void give(Memory slab, size_t size = slabSize);
    // Frees every kept block.
    void release();
    size_t keptBytes() const { return m_keptBytes; }

    // New memory with its pages already in; a block of slabSize sits on a huge page
    // where the system allows it.
    static Memory fresh(size_t size);

private:
    struct Kept {
        size_t size;
        Memory memory;
    };
    size_t m_keepAtMost;
    size_t m_keptBytes = 0;
    std::vector<Kept> m_kept;
};

} // namespace korva::db
