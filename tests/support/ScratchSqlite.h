#pragma once

#include "AttachedConnection.h"

#include <QString>
#include <QTemporaryDir>

namespace korva::test {

// A SQLite file in a temporary folder of its own, on a connection of its own with the
// database layer attached. Nothing waits for the disk at a commit: the file is thrown
// away with the folder, which goes after the connection.
class ScratchSqlite {
public:
    ScratchSqlite(const QString &connectionPrefix, const QString &fileName);

    // Creates and opens the file; throws std::runtime_error when a step fails.
    void open();

    QString filePath() const { return m_dir.filePath(m_fileName); }
    korva::db::Database &db() { return m_link.db(); }
    QSqlDatabase &connection() { return m_link.connection(); }

private:
    QTemporaryDir m_dir;
    QString m_fileName;
    AttachedConnection m_link;
};

} // namespace korva::test
