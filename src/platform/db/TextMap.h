#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>

namespace korva::db {

// A map keyed by statement text that finds a text by the identity of its data first.
// Callers hand in the same shared QString again and again (a query's joined lines, a
// cached translation's text): comparing a pointer costs nothing, hashing a page of SQL
// does. Each entry keeps a copy of the last text it was found by (its "pin"), so the
// data it points to cannot be freed or changed: an equal pointer means an equal text.
template <typename T>
class TextMap {
public:
    TextMap() = default;
    TextMap(const TextMap &) = delete;
    TextMap &operator=(const TextMap &) = delete;

    T *find(const QString &text)
    {
        Slot &slot = m_recent[slotOf(text)];
        if (slot.node && slot.node->pin.constData() == text.constData() && slot.node->pin.size() == text.size())
            return &slot.node->value;
        const auto it = m_byText.find(text);
        if (it == m_byText.end())
            return nullptr;
        remember(*it->second, text);
        return &it->second->value;
    }

    // Adds an entry or replaces the value of an equal text.
    T &insert(const QString &text, T value)
    {
        auto &node = m_byText[text];
        if (!node)
            node = std::make_unique<Node>();
        node->value = std::move(value);
        remember(*node, text);
        return node->value;
    }

    // Removes every entry whose key satisfies the predicate, after handing its value to
    // the disposer.
    template <typename Predicate, typename Disposer>
    void eraseIf(Predicate matches, Disposer dispose)
    {
        for (auto it = m_byText.begin(); it != m_byText.end();) {
            if (!matches(it->first)) {
                ++it;
                continue;
            }
            dispose(it->second->value);
            forget(it->second.get());
            it = m_byText.erase(it);
        }
    }

    template <typename Disposer>
    void clear(Disposer dispose)
    {
        for (auto &entry : m_byText)
            dispose(entry.second->value);
        m_byText.clear();
        m_recent = {};
    }
    void clear()
    {
        clear([](T &) {});
    }

    size_t size() const { return m_byText.size(); }

private:
    struct Node {
        QString pin;
        T value;
    };
    struct Slot {
        Node *node = nullptr;
    };
    struct Hash {
        size_t operator()(const QString &text) const { return qHash(text, QHashSeed::globalSeed()); }
    };
    static constexpr size_t recentSlots = 64;

    static size_t slotOf(const QString &text)
    {
        const auto address = reinterpret_cast<quintptr>(text.constData());
        return (address >> 4 ^ address >> 10) & (recentSlots - 1);
    }

    void remember(Node &node, const QString &text)
    {
        // QString::fromRawData promises its data stays as it is while any copy lives,
        // so pinning such a text is as safe as pinning a counted one.
        if (node.pin.constData() != text.constData() || node.pin.size() != text.size())
            node.pin = text;
        m_recent[slotOf(node.pin)].node = &node;
    }

    void forget(const Node *node)
    {
        for (Slot &slot : m_recent)
            if (slot.node == node)
                slot.node = nullptr;
    }

    std::unordered_map<QString, std::unique_ptr<Node>, Hash> m_byText;
    std::array<Slot, recentSlots> m_recent{};
};

} // namespace korva::db
