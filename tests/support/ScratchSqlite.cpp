/*
 * Opening is separate from construction: open() checks the temporary folder first, then attaches
 * the link to the file path inside it.
 */
#include "ScratchSqlite.h"

#include <stdexcept>

namespace korva::test {

ScratchSqlite::ScratchSqlite(const QString &connectionPrefix, const QString &fileName)
    : m_fileName(fileName), m_link(connectionPrefix)
{
}

void ScratchSqlite::open()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the test database");
    m_link.attachSqlite(filePath(), AttachedConnection::Commits::NoSync);
}

} // namespace korva::test
