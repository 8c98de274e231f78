#pragma once

namespace korva::db {
class Database;
}

namespace korva::sqltool {

// A transaction that is rolled back on every way out but commit().
class TransactionScope {
public:
    explicit TransactionScope(korva::db::Database &db);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    void commit();

private:
    korva::db::Database &m_db;
    bool m_open = true;
};

} // namespace korva::sqltool
