#pragma once

#include "FieldKind.h"
#include "U_Relatorio_Default5.h"

namespace korva::ui {
class DbGrid;
struct GridColumn;
}

namespace korva::forms {

// The check listing of whatever a grid shows: one report column per grid column at
// run time (title, width, field, alignment), on the default layout. The page turns to
// landscape once when the columns need it; a column that fits neither way is left out.
//
// The browse window's print action: create it, CriaRelatorio(grid), set QRLabel1's
// text, Preview(this); the listing is released with its owner on every way out.
class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();
    ~TF_Listagem5() override;

    korva::report::Band *ColumnHeaderBand1 = nullptr;
    korva::report::Band *DetailBand1 = nullptr;

    // Binds the report to the grid's data set and adds its columns: every column of a
    // classic grid (Kind::Plain) and of a table view, only the visible ones of a banded
    // view. Without a data set nothing is added: the listing has only its page header
    // and footer.
    void CriaRelatorio(const korva::ui::DbGrid &grid);

    // Whether a column of this kind of field prints right-aligned.
    static bool alinhaDireita(korva::db::FieldKind kind, bool classicGrid);

private:
    void adicionaColuna(const korva::ui::GridColumn &column, int width, Qt::Alignment alignment);
    double proximaPosicao() const;
    double larguraDaBanda() const;
    void viraPaisagem();
};

} // namespace korva::forms
