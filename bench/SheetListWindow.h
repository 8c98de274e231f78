#pragma once

#include "Stopwatch.h"

#include <memory>

namespace korva::sheets {
class TF_FichaTecnica;
}

namespace korva::bench {

// The sheet list as a user opens it: the window made and created, shown (which opens
// its MainTable) and painted until its grid shows the first rows. Needs the module's
// world (ModuleSessionScope). Closed and freed with the object.
class SheetListWindow {
public:
    // Throws BenchError when the grid is not painted, DatabaseError when the list
    // cannot be read.
    SheetListWindow();
    ~SheetListWindow();
    SheetListWindow(const SheetListWindow &) = delete;
    SheetListWindow &operator=(const SheetListWindow &) = delete;

    korva::sheets::TF_FichaTecnica &list() { return *m_list; }
    // The time of each step of the opening.
    const Lap &made() const { return m_made; }     // constructed and created
    const Lap &shown() const { return m_shown; }   // shown: the list's data opened
    const Lap &painted() const { return m_painted; } // the grid's first paint
    const Lap &total() const { return m_total; }
    // The rows the grid shows.
    int gridRows() const;

private:
    std::unique_ptr<korva::sheets::TF_FichaTecnica> m_list;
    Lap m_made;
    Lap m_shown;
    Lap m_painted;
    Lap m_total;
};

} // namespace korva::bench
