/*
 * Keeps all chains as upward links in one growing vector, so branches share their beginning and an
 * index stays valid as links are added.
 */
#include "SheetChains.h"

#include <cstddef>

namespace korva::sheets {

int SheetChains::start(double idFichaTecnica)
{
    return extend(-1, idFichaTecnica);
}

int SheetChains::extend(int chain, double idFichaTecnica)
{
    m_links.push_back({idFichaTecnica, chain});
    return int(m_links.size()) - 1;
}

bool SheetChains::contains(int chain, double idFichaTecnica) const
{
    // After start(10), extend(0, 20) and extend(0, 30) return 0, 1 and 2, chain 2 visits 30 and 10
    // but not 20.
    for (int i = chain; i >= 0; i = m_links[std::size_t(i)].up)
        if (m_links[std::size_t(i)].sheet == idFichaTecnica)
            return true;
    return false;
}

} // namespace korva::sheets
