#pragma once

#include "SearchDialog.h"

#include <QVariantList>

class QLabel;
class QRadioButton;

namespace korva {

// The oldest search dialog: the caller fills Query with its own statement, which
// compares against the upper-case pattern bound to the parameter WordSearch, sets
// ResultField and WordSearch, and calls Open. A title click toggles the sort on the
// statement itself; the confirmed row's values stay readable through GetResults.
class TF_PesquisaGlobal : public lookup::SearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    using SearchDialog::Query;
    int ResultField = 1;     // column (from 1) whose value Open returns
    bool WordSearch = false; // show the search panel
    QVariantList Results;    // every value of the confirmed row

    QToolButton *B_Pesquisa = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *RadioConteudo = nullptr;
    QRadioButton *RadioIniciado = nullptr;
    QRadioButton *RadioFinalizado = nullptr;

    // Runs the dialog modally; column ResultField of the confirmed row, or null.
    QVariant Open();
    // Value `index` (from 1) of the last confirmed row; null when there is none.
    QVariant GetResults(int index) const;

    virtual void B_PesquisaClick();
    // Sorts by the column, ascending, or descending when it is sorted ascending by it
    // already; a statement that does not open is reported as "Erro no filtro!" and
    // the previous one comes back.
    void DBGrid1TitleClick(int column) override;
    void FormShow() override;

protected:
    void searchClicked() override { B_PesquisaClick(); }

private:
    void buildModePanel();
    void bindPattern();
    void keepResults();
};

// The module-wide instance; created at load, destroyed by LibExit.
extern TF_PesquisaGlobal *F_PesquisaGlobal;

} // namespace korva
