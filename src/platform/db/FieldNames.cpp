/*
 * Maps field names to their positions through an open-addressing hash table, with a small ring of
 * recent lookups in front of it. add() appends the name to a list and files its index in the
 * table, or in a side list when the name has surrogates; find() tries the ring, then the table,
 * then the side list. Looking up a QString updates the ring even though the method is const, so
 * threads must not share one object without a lock.
 */
#include "FieldNames.h"

#include <algorithm>

namespace korva::db {

void FieldNames::clear()
{
    m_names.clear();
    m_slots.clear();
    m_unhashed.clear();
    m_recent.fill(Recent());
}

// The hash follows QString::compare's case folding one UTF-16 unit at a time, which
// holds for every name without surrogates.
bool FieldNames::hashable(QStringView name)
{
    for (const QChar c : name)
        if (c.isSurrogate())
            return false;
    return true;
}

size_t FieldNames::foldedHash(QStringView name)
{
    size_t hash = 14695981039346656037ull;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const char16_t folded = u < 0x80 ? (u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u) : c.toCaseFolded().unicode();
        hash = (hash ^ folded) * 1099511628211ull;
    }
    return hash;
}

void FieldNames::add(const QString &name)
{
    m_recent.fill(Recent()); // a name not found before may be found now
    const int index = int(m_names.size());
    m_names.push_back(name);
    if (!hashable(name)) {
        m_unhashed.push_back(index);
        return;
    }
    // Keeps at least half the slots empty: the first name makes 16 slots, and the ninth finds 16 <
    // 18, asks for 36 and gets 64.
    if (m_slots.size() < 2 * m_names.size())
        rebuild(std::max<size_t>(16, 4 * m_names.size()));
    else
        place(foldedHash(name), index);
}

void FieldNames::rebuild(size_t atLeast)
{
    size_t size = 1;
    while (size < atLeast)
        size *= 2;
    m_slots.assign(size, Slot());
    // In index order, so that the first of equal names comes first along its probe.
    for (int i = 0; i < int(m_names.size()); ++i)
        if (hashable(m_names[size_t(i)]))
            place(foldedHash(m_names[size_t(i)]), i);
}

void FieldNames::place(size_t hash, int index)
{
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask)
        if (m_slots[at].index < 0) {
            m_slots[at] = {hash, index};
            return;
        }
}

int FieldNames::find(const QString &name) const
{
    for (const Recent &recent : m_recent)
        if (recent.name.constData() == name.constData() && recent.name.size() == name.size() && !name.isEmpty())
            return recent.index;
    const int index = find(QStringView(name));
    m_recent[m_nextRecent] = {name, index};
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    return index;
}

int FieldNames::find(QStringView name) const
{
    int found = -1;
    if (!m_slots.empty() && hashable(name)) {
        const size_t hash = foldedHash(name);
        const size_t mask = m_slots.size() - 1;
        // Ends at the first empty slot, which exists because the table is never more than half
        // full; comparing hashes first spares most text comparisons.
        for (size_t at = hash & mask; m_slots[at].index >= 0; at = (at + 1) & mask) {
            const Slot &slot = m_slots[at];
            if (slot.hash == hash && name.compare(m_names[size_t(slot.index)], Qt::CaseInsensitive) == 0) {
                found = slot.index;
                break;
            }
        }
    }
    // Indexes here ascend, so the first match is the lowest; it replaces a table hit only when it
    // was added earlier.
    for (const int index : m_unhashed)
        if ((found < 0 || index < found) && name.compare(m_names[size_t(index)], Qt::CaseInsensitive) == 0)
            return index;
    return found;
}

} // namespace korva::db
