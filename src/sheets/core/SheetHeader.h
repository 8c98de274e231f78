#pragma once

#include <QVariant>

namespace korva::db {
class Query;
}

namespace korva::sheets {

// The edited sheet's header as the item rules read it.
struct SheetHeader {
    double id = 0;
    QVariant fator;
    QVariant unit; // CODIGO_UNIDADE_MEDIDA

    // The current row of the sheet list's MainTable.
    static SheetHeader read(const korva::db::Query &sheet);
};

} // namespace korva::sheets
