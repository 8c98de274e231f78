#pragma once

#include "SlabPool.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace korva::db {

class RowValues;
struct QueryRow;

// The memory of the rows a query read, while it is open: the rows and their value
// blocks sit in large slabs instead of two allocations each. A text that repeats in its
// column (a type, a unit, a colour) becomes one shared QString; the others stay UTF-8 in
// the slabs and are decoded when read. A column stops looking for repeats once most of
// its texts turn out to be new. Everything here goes when the store goes: the rows
// must go first.
class RowStore {
public:
    // Large slabs come from the pool and go back to it, when there is one.
    explicit RowStore(int columns = 0, std::shared_ptr<SlabPool> pool = {});
    ~RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    // A row of null values in the store's memory (QueryRow::Deleter knows it).
    QueryRow *newRow();
    // Puts a text read from the database (UTF-8, not empty) into a row's column that
    // is still null as made.
    void put(RowValues &row, int column, const char *utf8, int size);
    // The same for the bytes of a large object (not empty), kept as they are.
    void putBytes(RowValues &row, int column, const char *bytes, int size);

private:
    struct Slot {
        const QString *text = nullptr; // null: free
        const char *utf8 = nullptr;
        quint32 size = 0;
        quint32 hash = 0;
    };
    struct Column {
        std::vector<Slot> table; // open addressing, a power of two
        int used = 0;
        int lookups = 0;
        int misses = 0;
        bool off = false;
    };
    // Bump allocation in slabs that grow up to a limit.
    class Slabs {
    public:
        explicit Slabs(std::shared_ptr<SlabPool> pool) : m_pool(std::move(pool)) {}
        Slabs(const Slabs &) = delete;
        Slabs &operator=(const Slabs &) = delete;
        ~Slabs();
        void *allocate(size_t bytes, size_t alignment);

    private:
        struct Slab {
            SlabPool::Memory memory;
            size_t size;
            bool pooled; // taken from the pool: goes back to it
        };
        std::shared_ptr<SlabPool> m_pool;
        std::vector<Slab> m_slabs;
        size_t m_nextSize = 16 * 1024;
        char *m_free = nullptr;
        size_t m_left = 0;
    };

    const QString *shared(Column &column, const char *utf8, int size);
    void grow(Column &column);
    // A text entry: the byte count, then the bytes.
    const char *keep(const char *utf8, int size);

    int m_columnCount;
    std::vector<Column> m_columns;
    std::deque<QString> m_shared;
    Slabs m_rows;
    Slabs m_texts;
};

} // namespace korva::db
