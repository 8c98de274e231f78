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

    // A block of slabSize bytes, one kept or a new one.
    Memory take();
    // Kept while under the limit, freed otherwise.
    void give(Memory slab);
    // Frees every kept block.
    void release() { m_kept.clear(); }
    size_t keptBytes() const { return m_kept.size() * slabSize; }

    // New memory with its pages already in; a block of slabSize sits on a huge page
    // where the system allows it.
    static Memory fresh(size_t size);

private:
    size_t m_keepAtMost;
    std::vector<Memory> m_kept;
};

} // namespace korva::db
