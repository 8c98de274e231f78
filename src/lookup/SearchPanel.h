#pragma once

#include "SearchCondition.h"

#include <QStringList>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace korva::lookup {

// The choices around the search text of the dialogs that compare a chosen column
// with the typed text: the column list and the operator list before the text, the
// three case modes after it ("Maiúsculas" chosen). The controls belong to the panel
// widget they are put on; this object only knows them.
class SearchPanel {
public:
    // The nine operators in the order of F_PesquisaGlobal5 and F_PesquisaGlobal5Report.
    static QStringList allOperators();

    // Puts the controls into layout around searchText, which the layout holds already.
    SearchPanel(QWidget *panel, QBoxLayout *layout, QLineEdit *searchText, const QStringList &operators);

    QComboBox *columns() const { return m_columns; }
    QComboBox *operators() const { return m_operators; }
    QRadioButton *upperCase() const { return m_upper; }
    QRadioButton *lowerCase() const { return m_lower; }
    QRadioButton *exactCase() const { return m_exact; }

    SearchCondition::CaseMode caseMode() const;
    // The condition line and its WordSearch value for the current choices and text.
    SearchCondition condition() const;

private:
    QLineEdit *m_searchText = nullptr;
    QComboBox *m_columns = nullptr;
    QComboBox *m_operators = nullptr;
    QRadioButton *m_upper = nullptr;
    QRadioButton *m_lower = nullptr;
    QRadioButton *m_exact = nullptr;
};

} // namespace korva::lookup
