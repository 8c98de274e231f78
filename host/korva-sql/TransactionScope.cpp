#include "TransactionScope.h"

#include <Database.h>

namespace korva::sqltool {

TransactionScope::TransactionScope(korva::db::Database &db)
    : m_db(db)
{
    m_db.startTransaction();
}

TransactionScope::~TransactionScope()
{
    if (!m_open || !m_db.inTransaction())
        return;
    try {
        m_db.rollback();
    } catch (...) {
        // The error that brought us here is the one to report.
    }
}

void TransactionScope::commit()
{
    m_db.commit();
    m_open = false;
}

} // namespace korva::sqltool
