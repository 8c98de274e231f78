#pragma once

#include <QString>
#include <vector>

namespace korva::db {
class Database;
}

namespace korva::ui {
class ColumnTree;
}

namespace korva::sheets {

// The selection rows of key 2 that give the sheet report the exploded items of one
// sheet: one row per node of its item tree in display order (depth first, parents
// before children), NUMERO the node's item and CARACTER its level as four digits
// followed at once by its position ("000215": level 2, position 15). Taken from the
// tree when made; the tree may change afterwards.
class ItemSelectionRows {
public:
    ItemSelectionRows() = default;
    explicit ItemSelectionRows(const korva::ui::ColumnTree &tree);

    static QString caracter(int level, int position);

    int count() const { return int(m_rows.size()); }
    // Whether the node at this position is a component left unexpanded as a cycle.
    bool isCutCycle(int position) const;

    // Inserts every row with one prepared statement, in the caller's transaction.
    void insert(korva::db::Database &database) const;

private:
    struct Row {
        double idFichaTecnicaItem;
        QString caracter;
        bool cicloCortado;
    };
    std::vector<Row> m_rows;
};

} // namespace korva::sheets
