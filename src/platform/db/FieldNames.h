#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <vector>

namespace korva::db {

// The field names of an open query, found without regard to case in one probe or
// two: readers of many rows name their fields for every row. The first of two equal
// names is the one found. A name asked for again with the same text data (a string
// literal in a loop) is found by that data's identity alone.
class FieldNames {
public:
    void clear();
    void add(const QString &name); // the next field's index is the count added so far
    // The index of the field, -1 when there is none.
    int find(QStringView name) const;
    int find(const QString &name) const;

private:
    struct Slot {
        size_t hash = 0;
        int index = -1;
    };
    static bool hashable(QStringView name);
    static size_t foldedHash(QStringView name);
    void rebuild(size_t atLeast);
    void place(size_t hash, int index);

    std::vector<QString> m_names;
    std::vector<Slot> m_slots; // open addressing, a power of two, at most half full
    std::vector<int> m_unhashed; // names that fold beyond one UTF-16 unit a character
    // Names asked for lately, each held so that its data cannot change or go.
    struct Recent {
        QString name;
        int index = -1;
    };
    mutable std::array<Recent, 4> m_recent;
    mutable size_t m_nextRecent = 0;
};

} // namespace korva::db
