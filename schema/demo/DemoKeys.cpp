/*
 * Hands out consecutive keys from memory after a single read of the sequence, so finish() has to
 * run once the last key is taken.
 */
#include "DemoKeys.h"

#include "Database.h"
#include "SchemaScripts.h"

namespace korva::demo {

DemoKeys::DemoKeys(korva::db::Database &db, const QString &sequence) : m_db(db), m_sequence(sequence) {}

qint64 DemoKeys::next()
{
    if (m_started)
        return ++m_last;
    auto cursor = m_db.openQuery(QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(m_sequence));
    cursor->next();
    m_last = cursor->value(0).toLongLong();
    m_started = true;
    return m_last;
}

void DemoKeys::finish()
{
    // A sequence that gave out no key is left untouched.
    if (m_started)
        korva::schema::setSequence(m_db, m_sequence, m_last);
}

} // namespace korva::demo
