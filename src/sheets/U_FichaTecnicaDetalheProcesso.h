#pragma once

#include "C_DetailGrid5.h"

class QToolButton;

namespace korva::ui {
class DbCheckBox;
class DbEdit;
} // namespace korva::ui

namespace korva::sheets {

class TF_FichaTecnicaDetalhe;

// The process editor: one production process of the edited sheet (which process,
// its order, four grouping and display options), on the sheet editor's Q_Processo.
class TF_FichaTecnicaDetalheProcesso : public korva::forms::TF_DetailGrid5 {
    Q_OBJECT

public:
    explicit TF_FichaTecnicaDetalheProcesso(TF_FichaTecnicaDetalhe &editor, QWidget *parent = nullptr);
    ~TF_FichaTecnicaDetalheProcesso() override;

    korva::ui::DbEdit *DBEdit1 = nullptr;
    QToolButton *b_PesquisaProcesso = nullptr;
    korva::ui::DbEdit *DBTextDescricaoProcesso = nullptr;
    korva::ui::DbEdit *DBEditOrdem = nullptr;
    korva::ui::DbCheckBox *DBCheckBoxAgruparOrdemProducao = nullptr;
    korva::ui::DbCheckBox *DBCheckBoxAgruparComponente = nullptr;
    korva::ui::DbCheckBox *DBCheckBoxAgruparCor = nullptr;
    korva::ui::DbCheckBox *DBCheckBoxExibirMateriaPrima = nullptr;

    void FormCreate() override;
    // Refuses a row without a process, or with one that is no process: the sheet's
    // grid, which joins the processes, would not show it.
    void Grava() override;

    virtual void b_PesquisaProcessoClick();
    // Shows the description of the process typed in the process field.
    virtual void DBEdit1Exit();

private:
    bool processExists(const QVariant &process) const;
};

} // namespace korva::sheets
