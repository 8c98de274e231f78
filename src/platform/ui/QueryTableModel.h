#pragma once

#include "DataSource.h"
#include "DataSourceLink.h"
#include "FieldKind.h"
#include "GridColumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <functional>
#include <vector>

namespace korva::db {
class Field;
class Query;
}

namespace korva::ui {

// A table model over the query of a data source: one row per record in the query's
// order, one column per configured column (or per field when none is configured).
// It follows the query's rows, current record and values through the data source and
// reads each cell from the query when asked, so a long list is held only once.
// A check-box column flips a row's value with edit + post and never applies the
// cached updates, so a mark never reaches the database.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using RowColor = std::function<QColor(const QueryTableModel &model, int row)>;
    using RowTest = std::function<bool(const db::Query &query)>;

    explicit QueryTableModel(QObject *parent = nullptr);
    ~QueryTableModel() override;

    db::DataSource *dataSource() const { return m_link.source(); }
    void setDataSource(db::DataSource *source);
    db::Query *query() const { return m_link.query(); }

    // The configured columns; with none, every field of the open query is a column
    // captioned with the field's name.
    void setColumns(const QList<GridColumn> &columns);
    void setColumn(int index, const GridColumn &column);
    const QList<GridColumn> &configuredColumns() const { return m_configured; }
    const QList<GridColumn> &columns() const { return m_columns; } // as shown
    int columnOfField(const QString &fieldName) const; // -1 when no column shows it

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    // Text and background colour of a row (an invalid colour keeps the default).
    void setRowTextColor(RowColor color);
    void setRowBackgroundColor(RowColor color);

    QVariant value(int row, const QString &fieldName) const;
    int currentRow() const; // the query's current record, -1 when none

    // Flips a check-box cell: the row becomes current, is put in edit, gets the checked
    // value when it had the unchecked one and the unchecked value otherwise, and is
    // posted. Throws when the column is no check box, is read-only, or the query would
    // write the post to the database (no cached updates but an update object).
    void toggleCheck(int row, int column);
    // Writes typed text to a cell (edit + post of that row). Text that is no value of
    // the field throws and leaves the row as it was; a post that throws leaves the row
    // in edit or insert with the value, to be corrected.
    void setCellText(int row, int column, const QString &text);
    // Whether a row is posted once a cell of it is written; by default every row is.
    // A row that is not stays in edit or insert until the user leaves it.
    void setPostsRowWhen(RowTest test) { m_postsRowWhen = std::move(test); }
    // Whether the last text written through setData was refused (the error went to the
    // handler).
    bool lastEditRefused() const { return m_lastEditRefused; }

    bool hasFooter() const;
    QString footerText(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Runs inside the handler guard: a view calls it from its event handlers.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    bool isChecked(int row, int column) const;

signals:
    void currentRowChanged(int row);
    void checkToggled(int row, int column);
    void footerChanged();

private:
    void sourceLayoutChanged();
    void sourceRecordChanged();
    void sourceDataChanged();
    void sourceValuesChanged();
    void reload();
    void rebuildColumns();
    void rowInserted(int at);
    void forgetFooter();
    int queryRow(int row) const;
    QVariant cell(int row, int fieldIndex) const;
    int fieldIndexOf(int column) const;
    const db::Field *fieldOf(int column) const;
    int footerCount(int column) const;
    db::FieldKind kindOf(int column) const;
    QString displayFormatOf(int column) const;
    QString cellText(int row, int column) const;
    db::Query &activeQuery() const;
    void requireCell(int row, int column) const;

    DataSourceLink m_link;
    QList<GridColumn> m_configured;
    QList<GridColumn> m_columns;
    std::vector<int> m_fieldIndex; // per column: the field's index in a row, -1 when absent
    int m_rowCount = 0;            // the rows the views have been told about
    mutable std::vector<int> m_footerCounts; // per column, -1 until counted
    int m_fieldCount = 0;
    bool m_readOnly = false;
    bool m_lastEditRefused = false;
    RowTest m_postsRowWhen;
    RowColor m_rowColor;
    RowColor m_rowBackground;
};

} // namespace korva::ui
