/*
 * Lists the rows of a caller's SELECT and lets the user narrow or sort them by a column. run wraps
 * the statement with marker lines, opens it, sets up the search panel and reads the chosen value
 * after the modal loop. search and DBGrid1TitleClick then edit that same statement text between a
 * close and an open.
 */
#include "ColumnSearchDialog.h"

#include "BusyCursor.h"
#include "DbGrid.h"
#include "Field.h"
#include "StatementSections.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>

namespace korva::lookup {

namespace {

bool isRowId(const QString &fieldName)
{
    return fieldName.toUpper() == QLatin1String("ROWID");
}

} // namespace

ColumnSearchDialog::ColumnSearchDialog(const Options &options, QWidget *parent)
    : SearchDialog(options.button, parent)
    , m_panel(Panel1, panelLayout(), Word_Search, options.operators)
    , m_hidesRowId(options.hidesRowId)
{
    ComboBox1 = m_panel.columns();
    ComboBox2 = m_panel.operators();
    RadioMaiuscula = m_panel.upperCase();
    RadioMinuscula = m_panel.lowerCase();
    RadioIdentico = m_panel.exactCase();
}

ColumnSearchDialog::~ColumnSearchDialog() = default;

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
    // The guard closes the query when run returns or throws; currentValue is evaluated before
    // that, while the row is still open.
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
    // The index is set while ROWID is still listed, so defaultField counts it. With ROWID, CODIGO,
    // NOME and 2, CODIGO is selected and stays selected when ROWID is removed.
    ComboBox1->setCurrentIndex(defaultField - 1);
    if (rowId >= 0 && m_hidesRowId)
        ComboBox1->removeItem(rowId);
}

void ColumnSearchDialog::search(bool closeOnSingleRow)
{
    const ui::BusyCursor busy;
    const SearchCondition condition = m_panel.condition();
    Query.close();
    StatementSections::replaceSearchCondition(Query.sql(), condition.line);
    condition.bind(Query);
    Query.open();
    settleSearch(closeOnSingleRow);
}

void ColumnSearchDialog::DBGrid1TitleClick(int column)
{
    const ui::BusyCursor busy;
    const QString fieldName = DBGrid1->column(column).fieldName;
    Query.close();
    // Only the ordering is changed here, so the condition of the last search stays in the
    // statement.
    StatementSections::orderBy(Query.sql(), fieldName, StatementSections::Orderer::Search);
    Query.open();
}

// The ROWID column is hidden after each opening but remains a field of the query.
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
