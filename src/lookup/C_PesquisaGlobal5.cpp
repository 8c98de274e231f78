/*
 * Ties the inherited column search to a button that is enabled only while a search word is typed.
 * Open passes its arguments to run unchanged, so listing, sorting and reading the result stay with
 * the base class. A click calls search with true, which lets a single hit settle the dialog.
 */
#include "C_PesquisaGlobal5.h"

#include "DbGrid.h"
#include "HandlerGuard.h"

#include <QLineEdit>
#include <QToolButton>

namespace korva {

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : ColumnSearchDialog(
          {{QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), QStringLiteral("Localiza um registro"),
            QStringLiteral("&Localizar")},
           lookup::SearchPanel::allOperators(), true},
          parent)
    , B_Localiza(searchButton())
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    // textChanged fires only on a change, so the empty text at the start needs the disabled state
    // set by hand.
    B_Localiza->setEnabled(false);
    ui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaGlobal5::Word_SearchChange);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    return run(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    search(true);
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::FormShow()
{
    if (tag() == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

} // namespace korva
