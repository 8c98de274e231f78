/*
 * Brackets a group of writes between a savepoint and its release: keep() releases it, while
 * destruction without keep() rolls back to it first.
 */
#include "WriteBatch.h"

#include "DatabaseError.h"
#include "SqlEngine.h"

namespace korva::db {

namespace {
const QString savepointName = QStringLiteral("korva_batch");
}

WriteBatch::WriteBatch(SqlEngine &engine) : m_engine(engine)
{
    if (!m_engine.inTransaction())
        return;
    m_engine.savepoint(savepointName);
    m_engine.beginBatch();
    m_active = true;
}

WriteBatch::~WriteBatch()
{
    if (!m_active)
        return;
    end();
    try {
        m_engine.rollbackToSavepoint(savepointName);
        m_engine.releaseSavepoint(savepointName);
    } catch (const DatabaseError &) {
        // The connection dropped the savepoint already (it failed or was lost).
    }
}

void WriteBatch::keep()
{
    if (!m_active)
        return;
    // end() clears m_active before the release, so if that throws, the destructor does not roll
    // back as well.
    end();
    m_engine.releaseSavepoint(savepointName);
}

void WriteBatch::end()
{
    m_active = false;
    m_engine.endBatch();
}

} // namespace korva::db
