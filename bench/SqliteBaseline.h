#pragma once

#include "EngineBaseline.h"

struct sqlite3;

namespace korva::bench {

// sqlite3_prepare / bind / step / column on the connection the layer is attached to.
class SqliteBaseline : public EngineBaseline {
public:
    explicit SqliteBaseline(sqlite3 *db) : m_db(db) {}

    QString apiName() const override { return QStringLiteral("sqlite3 prepare/step/column"); }
    using EngineBaseline::readAll;
    RowTotals readAll(const QString &engineSql, const PlainRow &binds) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    void updateEach(const QString &engineSql, const std::vector<PlainRow> &rows) override;

private:
    void exec(const char *sql);

    sqlite3 *m_db;
};

} // namespace korva::bench
