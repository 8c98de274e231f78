/*
 * Empties the list front to back, so no reference outlives its object.
 */
#include "ModuleObjects.h"

namespace korva {

void ModuleObjects::destroyAll()
{
    for (Entry &entry : m_entries) {
        if (entry.clearReference)
            entry.clearReference();
        entry.object.reset();
    }
    m_entries.clear();
}

} // namespace korva
