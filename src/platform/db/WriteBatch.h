#pragma once

namespace korva::db {

class SqlEngine;

// Writes that stand or fall together inside the caller's transaction: one savepoint for
// all of them, undone when the batch ends without keep(), so the transaction stays
// usable. Meanwhile the engine may spare each statement its own savepoint. Outside a
// transaction every statement commits on its own and the batch does nothing.
class WriteBatch {
public:
    explicit WriteBatch(SqlEngine &engine);
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    void keep();

private:
    void end();

    SqlEngine &m_engine;
    bool m_active = false;
};

} // namespace korva::db
