#pragma once

#include "C_EntryGrid5.h"
#include "TF_CorDetalhe.h"

#include <memory>

class QLineEdit;

namespace korva::ui {
class DbGrid;
}

namespace korva::test {

// A list of colours (korva_pcp.cor) as the module's list screens are built: the
// statement with both section markers, a classic grid and a suite grid over the main
// query (both main grids of the window, the classic one listed first), a search box,
// and the colour editor for new, change and delete.
class TF_CorLista : public korva::forms::TF_EntryGrid5 {
    Q_OBJECT

public:
    explicit TF_CorLista(QWidget *parent = nullptr);
    ~TF_CorLista() override;

    static QStringList statement();

    QLineEdit *edtBusca;
    korva::ui::DbGrid *DBGrid1;
    korva::ui::DbGrid *cxGrid1;
    std::unique_ptr<TF_CorDetalhe> F_CorDetalhe;

    void FormCreate() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
};

} // namespace korva::test
