#pragma once

#include "AttachedConnection.h"

#include <QString>

namespace korva::test {

// One more connection to a test database, with the database layer of its own
// attached: a second database session, as a second host would have.
class ExtraConnection {
public:
    // location: a SQLite file path or a PostgreSQL URI. Throws on failure.
    explicit ExtraConnection(const QString &location);

    korva::db::Database &db() { return m_link.db(); }

private:
    AttachedConnection m_link;
};

} // namespace korva::test
