#pragma once

#include "pgStyle.h"

#include <QString>

namespace korva {

// What a caller hands the multi-select search before Open; a default-built record
// holds the defaults the dialog returns to after every call.
struct TParametrosPesquisa {
    // The caller's SELECT; with multiple selection its first column is SEL (0 or 1).
    QString Sql;
    // 1-based column to return, counted without SEL.
    int ResultField = 1;
    // 1-based entries preselected in the column list and in the operator list.
    int DefaultField = 2;
    int DefaultOperator = 3;
    // Upper-case name of the column that holds 1 for active rows; empty for none.
    QString nomeCampoAtivo;
    // Kept for the shape of the call: the search panel is always shown.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;

    bool operator==(const TParametrosPesquisa &) const = default;
};

} // namespace korva
