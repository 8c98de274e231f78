#pragma once

#include "Params.h"
#include "SqliteFixture.h"

#include <QString>
#include <memory>

namespace korva {
class TDataModule_Library;
}

namespace korva::test {

// A fresh database with the schema and three companies, and DataModule_Library with
// its Database1 attached to that connection (the only session on it). The companies:
// 1 "Confecção São João Ltda" with an 8x4 PNG logo, 2 "Korva Móveis Ltda" without a
// logo, 3 "Logo Quebrado S.A." whose logo bytes are no image.
class SessionFixture {
public:
    SessionFixture();
    ~SessionFixture();
    SessionFixture(const SessionFixture &) = delete;
    SessionFixture &operator=(const SessionFixture &) = delete;

    korva::TDataModule_Library &dataModule() { return *m_dataModule; }
    korva::db::Database &db();
    QString filePath() const { return m_sqlite.filePath(); }
    QSqlDatabase &connection() { return m_sqlite.connection(); }

    // The rows of a statement as "a|b;c|d" (see CursorText.h).
    QString rows(const QString &sql, const QString &columns, const korva::db::Params &params = {});

private:
    SqliteFixture m_sqlite;
    std::unique_ptr<korva::TDataModule_Library> m_dataModule;
};

} // namespace korva::test
