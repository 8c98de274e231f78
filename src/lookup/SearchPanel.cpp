/*
 * Adds column, operator and case choices to an existing search row and turns their current state
 * into a SearchCondition. The widgets hold the state; nothing is cached, so each call to condition
 * reads them afresh.
 */
#include "SearchPanel.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace korva::lookup {

namespace {

QRadioButton *radio(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

// These captions are also data: condition passes the selected one to SearchCondition::build as the
// operator, so a changed caption changes what build receives.
QStringList SearchPanel::allOperators()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

SearchPanel::SearchPanel(QWidget *panel, QBoxLayout *layout, QLineEdit *searchText, const QStringList &operators)
    : m_searchText(searchText)
{
    m_columns = new QComboBox(panel);
    m_columns->setObjectName(QStringLiteral("ComboBox1"));
    m_operators = new QComboBox(panel);
    m_operators->setObjectName(QStringLiteral("ComboBox2"));
    m_operators->addItems(operators);
    m_upper = radio(panel, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    m_lower = radio(panel, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    m_exact = radio(panel, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    // Radio buttons with the same parent exclude each other, so checking another one later clears
    // this one.
    m_upper->setChecked(true);
    // Both inserts use this one index, so the second pushes the first to the right. With the text
    // at 0, the row becomes columns 0, operators 1, text 2.
    const int text = layout->indexOf(searchText);
    layout->insertWidget(text, m_operators);
    layout->insertWidget(text, m_columns);
    for (QRadioButton *button : {m_upper, m_lower, m_exact})
        layout->addWidget(button);
}

SearchCondition::CaseMode SearchPanel::caseMode() const
{
    if (m_lower->isChecked())
        return SearchCondition::CaseMode::Minusculas;
    if (m_exact->isChecked())
        return SearchCondition::CaseMode::Identico;
    // Upper case is also the fallback when no button is checked.
    return SearchCondition::CaseMode::Maiusculas;
}

SearchCondition SearchPanel::condition() const
{
    return SearchCondition::build(m_columns->currentText(), m_operators->currentText(), m_searchText->text(), caseMode());
}

} // namespace korva::lookup
