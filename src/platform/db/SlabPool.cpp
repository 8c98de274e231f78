#include "SlabPool.h"

#include <QtGlobal>

#include <iterator>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace korva::db {

namespace {

// A fault a page costs microseconds on a virtual machine: 25 MiB of rows took about
// as long to fault in as to read. A huge page needs one fault where small ones need
// 512, and the population brings the pages in with one call. Systems without either
// refuse the advice, and the pages come in one by one.
void populate(char *memory, size_t size)
{
#ifdef MADV_HUGEPAGE
    if (size == SlabPool::slabSize && reinterpret_cast<quintptr>(memory) % SlabPool::slabSize == 0)
        madvise(memory, size, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (reinterpret_cast<quintptr>(memory) + page - 1) & ~(page - 1);
    const quintptr end = (reinterpret_cast<quintptr>(memory) + size) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(memory);
    Q_UNUSED(size);
#endif
}

} // namespace

SlabPool::Memory SlabPool::take(size_t size)
{
    for (auto kept = m_kept.rbegin(); kept != m_kept.rend(); ++kept) {
        if (kept->size != size)
            continue;
        Memory slab = std::move(kept->memory);
        m_kept.erase(std::next(kept).base());
        m_keptBytes -= size;
        return slab;
    }
    return fresh(size);
}

void SlabPool::give(Memory slab, size_t size)
{
    if (slab && m_keptBytes + size <= m_keepAtMost) {
        m_kept.push_back({size, std::move(slab)});
        m_keptBytes += size;
    }
}

void SlabPool::release()
{
    m_kept.clear();
    m_keptBytes = 0;
}

SlabPool::Memory SlabPool::fresh(size_t size)
{
    // A whole slab on its own boundary, so that one huge page can hold it.
    Memory memory(static_cast<char *>(size == slabSize ? std::aligned_alloc(slabSize, slabSize) : std::malloc(size)));
    if (!memory)
        throw std::bad_alloc();
    populate(memory.get(), size);
    return memory;
}

} // namespace korva::db
