#pragma once

#include "ColumnSearchDialog.h"

namespace korva {

// The older column search dialog: like TF_PesquisaGlobal5 without an initial sort;
// "Contendo" heads the operator list, a search never confirms by itself, and a ROWID
// column is listed like any other.
class TF_PesquisaGlobal2 : public lookup::ColumnSearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    QToolButton *B_Pesquisa = nullptr;

    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    virtual void B_PesquisaClick();
    // Enter in the grid confirms.
    virtual void DBGrid1KeyDown(int key);
    void FormShow() override;

protected:
    void searchClicked() override { B_PesquisaClick(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The module-wide instance; created at load, destroyed by LibExit.
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;

} // namespace korva
