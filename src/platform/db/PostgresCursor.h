#pragma once

#include "Cursor.h"
#include "PostgresResult.h"

#include <vector>

namespace korva::db {

// The rows of one finished statement, read from its result in order.
class PostgresCursor : public Cursor {
public:
    explicit PostgresCursor(PostgresResult result);

    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo &column(int index) const override { return m_columns[size_t(index)]; }
    bool next() override;
    QVariant value(int index) const override;
    CellValue cell(int index) const override;

private:
    PostgresResult m_result;
    std::vector<ColumnInfo> m_columns;
    std::vector<unsigned int> m_types;
    int m_rows = 0;
    int m_row = -1;
};

} // namespace korva::db
