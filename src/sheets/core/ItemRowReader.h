#pragma once

#include "ItemRow.h"

#include <QString>

namespace korva::db {
class Query;
}

namespace korva::sheets {

// Reads the rows of an open item query (the item view, or the items of a component
// sheet) without moving its current row. The columns are found by name once.
class ItemRowReader {
public:
    // levelField: "LEVEL" for the item view, "LEVEL#2" for a component sheet's items.
    ItemRowReader(const korva::db::Query &query, const QString &levelField);

    int rowCount() const;
    ItemRow read(int row) const;

private:
    const korva::db::Query &m_query;
    int m_level;
    int m_id;
    int m_parent;
    int m_descricao;
    int m_componente;
    int m_tipo;
    int m_ficha;
    int m_quantidade;
    int m_unidade;
    int m_consumoPrevisto;
    int m_consumoReal;
    int m_descConsumoReal;
    int m_cor;
};

} // namespace korva::sheets
