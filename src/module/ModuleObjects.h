#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace korva {

// The module-wide objects in the order the load sequence creates them. LibExit
// destroys them in that same order, each after its module-wide reference is cleared.
class ModuleObjects {
public:
    ModuleObjects() = default;
    ~ModuleObjects() { destroyAll(); }
    ModuleObjects(const ModuleObjects &) = delete;
    ModuleObjects &operator=(const ModuleObjects &) = delete;

    // reference: the module-wide pointer through which the module reaches the object.
    template <typename T>
    T &add(std::unique_ptr<T> object, T **reference = nullptr)
    {
        T &added = *object;
        Entry entry;
        if (reference) {
            *reference = object.get();
            entry.clearReference = [reference] { *reference = nullptr; };
        }
        entry.object = std::shared_ptr<void>(std::move(object));
        m_entries.push_back(std::move(entry));
        return added;
    }

    void destroyAll();
    int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        std::function<void()> clearReference;
        std::shared_ptr<void> object;
    };
    std::vector<Entry> m_entries;
};

} // namespace korva
