#include "RowStore.h"

#include "Query.h"
#include "RowValues.h"
#include "SlabPool.h"

#include <cstring>
#include <new>

namespace korva::db {

namespace {

constexpr size_t largestSlab = SlabPool::slabSize;
constexpr int longestShared = 128; // longer texts rarely repeat
constexpr int trialLookups = 64;   // after these, a column of mostly new texts stops sharing
constexpr int mostShared = 4096;

quint32 hashOf(const char *bytes, int size)
{
    quint32 h = 2166136261u; // FNV-1a
    for (int i = 0; i < size; ++i)
        h = (h ^ quint8(bytes[i])) * 16777619u;
    return h;
}

} // namespace

RowStore::RowStore(int columns, std::shared_ptr<SlabPool> pool)
    : m_columnCount(columns), m_columns(size_t(columns)), m_rows(pool), m_texts(pool)
{
}

RowStore::~RowStore() = default;

QueryRow *RowStore::newRow()
{
    void *memory = m_rows.allocate(sizeof(QueryRow) + RowValues::bytesFor(m_columnCount), alignof(QueryRow));
    auto *row = new (memory) QueryRow;
    row->inStore = true;
    row->values = RowValues(m_columnCount, static_cast<char *>(memory) + sizeof(QueryRow));
    return row;
}

void RowStore::put(RowValues &row, int column, const char *utf8, int size)
{
    Column &c = m_columns[size_t(column)];
    if (!c.off && size <= longestShared) {
        if (const QString *text = shared(c, utf8, size)) {
            row.initialize(column, RowValues::Kind::SharedText, text);
            return;
        }
    }
    row.initialize(column, RowValues::Kind::Utf8Text, keep(utf8, size));
}

void RowStore::putBytes(RowValues &row, int column, const char *bytes, int size)
{
    row.initialize(column, RowValues::Kind::Bytes, keep(bytes, size));
}

const QString *RowStore::shared(Column &column, const char *utf8, int size)
{
    if (column.table.empty())
        column.table.resize(16);
    ++column.lookups;
    const quint32 hash = hashOf(utf8, size);
    const size_t mask = column.table.size() - 1;
    size_t i = hash & mask;
    for (; column.table[i].text; i = (i + 1) & mask) {
        const Slot &s = column.table[i];
        if (s.hash == hash && s.size == quint32(size) && std::memcmp(s.utf8, utf8, size_t(size)) == 0)
            return s.text;
    }
    ++column.misses;
    if ((column.lookups >= trialLookups && column.misses * 2 > column.lookups) || column.used >= mostShared) {
        column.off = true;
        return nullptr;
    }
    const char *entry = keep(utf8, size);
    const QString *text = &m_shared.emplace_back(QString::fromUtf8(utf8, size));
    column.table[i] = {text, entry + sizeof(quint32), quint32(size), hash};
    if (++column.used * 2 > int(column.table.size()))
        grow(column);
    return text;
}

void RowStore::grow(Column &column)
{
    std::vector<Slot> old(column.table.size() * 2); // swapped: old gets the filled one
    old.swap(column.table);
    const size_t mask = column.table.size() - 1;
    for (const Slot &s : old) {
        if (!s.text)
            continue;
        size_t i = s.hash & mask;
        while (column.table[i].text)
            i = (i + 1) & mask;
        column.table[i] = s;
    }
}

const char *RowStore::keep(const char *utf8, int size)
{
    const quint32 count = quint32(size);
    char *entry = static_cast<char *>(m_texts.allocate(sizeof count + size_t(size), 1));
    std::memcpy(entry, &count, sizeof count);
    std::memcpy(entry + sizeof count, utf8, size_t(size));
    return entry;
}

void *RowStore::Slabs::allocate(size_t bytes, size_t alignment)
{
    const size_t padding = (alignment - reinterpret_cast<quintptr>(m_free) % alignment) % alignment;
    if (bytes + padding > m_left) {
        const size_t size = std::max(bytes + alignment, m_nextSize);
        // A slab is about to be filled: its pages come in with one call instead of a
        // fault each, or were in already when the pool had one. The smaller slabs a store
        // starts with go to the pool too: new ones are faulted in and zeroed by the
        // system at every opening, which at ten thousand rows cost as much as reading
        // the rows. A slab made larger for one large value is not kept.
        const bool pooled = size == m_nextSize && m_pool;
        m_nextSize = std::min(m_nextSize * 2, largestSlab);
        m_slabs.push_back({pooled ? m_pool->take(size) : SlabPool::fresh(size), size, pooled});
        m_free = m_slabs.back().memory.get();
        m_left = size;
        return allocate(bytes, alignment);
    }
    char *memory = m_free + padding;
    m_free += padding + bytes;
    m_left -= padding + bytes;
    return memory;
}

RowStore::Slabs::~Slabs()
{
    // The largest first: they hold the most rows where the pool is short of room.
    for (auto slab = m_slabs.rbegin(); slab != m_slabs.rend(); ++slab)
        if (slab->pooled)
            m_pool->give(std::move(slab->memory), slab->size);
}

} // namespace korva::db
