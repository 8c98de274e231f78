#pragma once

#include "EngineBaseline.h"

struct pg_conn;

namespace korva::bench {

// libpq on the connection the layer opened: PQexecParams to read, PQprepare and
// PQexecPrepared to write.
class PostgresBaseline : public EngineBaseline {
public:
    explicit PostgresBaseline(pg_conn *connection) : m_connection(connection) {}

    QString apiName() const override { return QStringLiteral("libpq PQexecParams/PQgetvalue"); }
    using EngineBaseline::readAll;
    RowTotals readAll(const QString &engineSql, const PlainRow &binds) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    void updateEach(const QString &engineSql, const std::vector<PlainRow> &rows) override;

private:
    void command(const char *sql);

    pg_conn *m_connection;
};

} // namespace korva::bench
