/*
 * Declares the cursor over a SQLite statement; it owns the lease, so the statement stays reserved
 * for as long as the cursor lives. Column indexes start at zero and are not range-checked.
 */
#pragma once

#include "Cursor.h"
#include "SqliteStatementCache.h"

#include <memory>
#include <vector>

namespace korva::db {

class SqliteCursor : public Cursor {
public:
    explicit SqliteCursor(std::unique_ptr<SqliteStatementLease> lease);

    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo &column(int index) const override { return m_columns[size_t(index)]; }
    bool next() override;
    QVariant value(int index) const override;
    CellValue cell(int index) const override;

private:
    std::unique_ptr<SqliteStatementLease> m_lease;
    std::vector<ColumnInfo> m_columns;
    bool m_done = false;
};

} // namespace korva::db
