/*
 * Records the file's state at construction, so the guard must be built before anything opens the
 * database; restore() leaves a file that had content alone.
 */
#include "DatabaseFileGuard.h"

#include <QFile>
#include <QFileInfo>

namespace korva::sqltool {

DatabaseFileGuard::DatabaseFileGuard(const QString &path)
    : m_path(path)
{
    const QFileInfo file(path);
    m_existed = file.exists();
    m_wasEmpty = m_existed && file.size() == 0;
}

void DatabaseFileGuard::restore() const
{
    if (!m_existed)
        QFile::remove(m_path);
    else if (m_wasEmpty)
        QFile::resize(m_path, 0);
}

} // namespace korva::sqltool
