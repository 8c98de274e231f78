#include "ColumnSearchDialog.h"

#include "BusyCursor.h"
#include "DbGrid.h"
#include "Field.h"
#include "StatementSections.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace korva::lookup {

namespace {

bool isRowId(const QString &fieldName)
{
    return fieldName.toUpper() == QLatin1String("ROWID");
}

QRadioButton *radio(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

ColumnSearchDialog::ColumnSearchDialog(const Options &options, QWidget *parent)
    : SearchDialog(options.button, parent)
    , m_hidesRowId(options.hidesRowId)
{
    buildSearchPanel();
    ComboBox2->addItems(options.operators);
}

ColumnSearchDialog::~ColumnSearchDialog() = default;

void ColumnSearchDialog::buildSearchPanel()
{
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    RadioMaiuscula = radio(Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula = radio(Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico = radio(Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);
    panelLayout()->insertWidget(0, ComboBox1);
    panelLayout()->insertWidget(1, ComboBox2);
    for (QRadioButton *button : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        panelLayout()->addWidget(button);
}

QStringList ColumnSearchDialog::queryLayout(const QString &sql, const QString &orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), MarcadorWhere, MarcadorOrderBy};
    if (!orderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + StatementSections::quoted(SearchCondition::trimmed(orderField));
    return lines;
}

QVariant ColumnSearchDialog::run(const QString &sql, int resultField, int defaultField, int defaultOperator,
                                 pgStyle style, const QString &orderField)
{
    Query.close();
    DBGrid1->setColumns({});
    attachDatabase();
    const auto closeQuery = qScopeGuard([this] { Query.close(); });
    Query.sql() = queryLayout(sql, orderField);
    Query.open();
    applyStyle(style, defaultField, defaultOperator);
    if (!runModal())
        return QVariant();
    return currentValue(resultField);
}

void ColumnSearchDialog::applyStyle(pgStyle style, int defaultField, int defaultOperator)
{
    const bool wordSearch = style == pgWordSearch;
    setSearchPanelShown(wordSearch);
    if (wordSearch) {
        fillColumnList(defaultField);
        ComboBox2->setCurrentIndex(defaultOperator - 1);
    }
    m_tag = wordSearch ? 1 : 0;
}

void ColumnSearchDialog::fillColumnList(int defaultField)
{
    ComboBox1->clear();
    int rowId = -1;
    for (int i = 0; i < Query.fieldCount(); ++i) {
        ComboBox1->addItem(Query.field(i).fieldName());
        if (isRowId(Query.field(i).fieldName()))
            rowId = i;
    }
    ComboBox1->setCurrentIndex(defaultField - 1);
    if (rowId >= 0 && m_hidesRowId)
        ComboBox1->removeItem(rowId);
}

SearchCondition::CaseMode ColumnSearchDialog::caseMode() const
{
    if (RadioMinuscula->isChecked())
        return SearchCondition::CaseMode::Minusculas;
    if (RadioIdentico->isChecked())
        return SearchCondition::CaseMode::Identico;
    return SearchCondition::CaseMode::Maiusculas;
}

void ColumnSearchDialog::search(bool closeOnSingleRow)
{
    const ui::BusyCursor busy;
    const SearchCondition condition =
        SearchCondition::build(ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(), caseMode());
    Query.close();
    StatementSections::replaceSearchCondition(Query.sql(), condition.line);
    db::Param &wordSearch = Query.paramByName(QStringLiteral("WordSearch"));
    wordSearch.value = condition.value;
    wordSearch.kind = db::FieldKind::Text;
    Query.open();
    settleSearch(closeOnSingleRow);
}

void ColumnSearchDialog::DBGrid1TitleClick(int column)
{
    const ui::BusyCursor busy;
    const QString fieldName = DBGrid1->column(column).fieldName;
    Query.close();
    StatementSections::orderBy(Query.sql(), fieldName, StatementSections::Orderer::Search);
    Query.open();
}

void ColumnSearchDialog::QueryAfterOpen()
{
    SearchDialog::QueryAfterOpen();
    if (!m_hidesRowId)
        return;
    for (int i = 0; i < DBGrid1->columns().size(); ++i)
        if (isRowId(DBGrid1->column(i).fieldName)) {
            ui::GridColumn hidden = DBGrid1->column(i);
            hidden.hidden = true;
            DBGrid1->setColumn(i, hidden);
        }
}

} // namespace korva::lookup
