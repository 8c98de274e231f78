#pragma once

#include "Cursor.h"
#include "PostgresResult.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

struct pg_conn;

namespace korva::db {

class PostgresStatementScope;

// The rows of a query as the server sends them, a result per row (libpq's single-row
// mode): a large result never sits in memory whole beside the copy its reader keeps.
// Until its last row is read the connection belongs to the stream; whoever needs the
// connection before then calls takeRest(), which reads what is left into memory. Inside
// a transaction the statement's savepoint (its scope) ends with the stream: released
// after the last row, undone after a failure.
class PostgresRowStream : public Cursor {
public:
    // first: the statement's first result, a row or the end. released: called once the
    // connection is free again.
    PostgresRowStream(pg_conn *connection, PostgresResult first, std::unique_ptr<PostgresStatementScope> scope,
                      std::function<void()> released);
    ~PostgresRowStream() override;
    PostgresRowStream(const PostgresRowStream &) = delete;
    PostgresRowStream &operator=(const PostgresRowStream &) = delete;

    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo &column(int index) const override { return m_columns[size_t(index)]; }
    bool next() override; // throws DatabaseError when the statement fails on the way
    QVariant value(int index) const override;
    CellValue cell(int index) const override;

    // Reads the rest of the rows into memory and frees the connection.
    void takeRest();

private:
    PostgresResult fetch();   // the next result: read ahead or from the connection
    PostgresResult receive(); // the next result from the connection; null at its end
    void endOnConnection();
    void endScope(bool failed);

    pg_conn *m_connection;
    std::unique_ptr<PostgresStatementScope> m_scope;
    std::function<void()> m_released;
    std::vector<ColumnInfo> m_columns;
    std::vector<unsigned int> m_types;
    PostgresResult m_block; // the result the current row is in
    int m_rowsInBlock = 0;
    int m_row = -1;
    std::deque<PostgresResult> m_ahead; // read by takeRest, not yet handed out
    bool m_streaming = true;            // the connection is still ours
    bool m_done = false;
};

} // namespace korva::db
