#pragma once

#include "ColumnSearchDialog.h"

namespace korva {

// The search dialog through which every code field of the module lets the user pick
// a code: Open lists the caller's statement, lets the user narrow it by a word
// compared with a chosen column and returns the confirmed row's value. A search that
// finds exactly one row confirms it at once.
class TF_PesquisaGlobal5 : public lookup::ColumnSearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    QToolButton *B_Localiza = nullptr;

    // Runs the dialog modally. ResultField, DefaultField and DefaultOperator count
    // from 1; OrderField names the column of the initial sort (empty: none). The
    // result is column ResultField of the confirmed row as the query delivers it, or
    // null on Cancel and on an empty grid.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);

    virtual void B_LocalizaClick();
    // B_Localiza is enabled exactly while there is a search text.
    virtual void Word_SearchChange();
    void FormShow() override;

protected:
    void searchClicked() override { B_LocalizaClick(); }
};

// The module-wide instance; created at load, destroyed by LibExit.
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;

} // namespace korva
