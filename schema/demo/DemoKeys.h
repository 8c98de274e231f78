#pragma once

#include <QString>

namespace korva::db {
class Database;
}

namespace korva::demo {

// Keys of one sequence that the generator hands out itself, so that its rows can be
// written in bulk: the sequence is asked once, for the first key, and finish() moves
// it past the last one given out.
class DemoKeys {
public:
    DemoKeys(korva::db::Database &db, const QString &sequence);

    qint64 next();
    void finish();

private:
    korva::db::Database &m_db;
    QString m_sequence;
    qint64 m_last = 0;
    bool m_started = false;
};

} // namespace korva::demo
