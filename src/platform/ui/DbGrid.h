#pragma once

#include "GridColumn.h"
#include "QueryTableModel.h"

#include <QPointer>
#include <QTableView>

namespace korva::db {
class DataSource;
}

namespace korva::ui {

class CheckBoxDelegate;
class GridFooter;

// A data grid over the query of a data source: configured columns (or one per
// field), check-box columns, a footer row, per-row text and background colours,
// title clicks and a selected column. The grid's current row is the query's
// current record, both ways.
// Kind::Plain marks the classic data grid of the keyboard rules (Enter selects the
// next column); Kind::Suite stands for the grid suite's grids, in which Enter moves
// to the next control.
class DbGrid : public QTableView {
    Q_OBJECT

public:
    enum class Kind { Plain, Suite };

    explicit DbGrid(QWidget *parent = nullptr);
    ~DbGrid() override;

    QueryTableModel &tableModel() const { return *m_model; }
    db::DataSource *dataSource() const { return m_model->dataSource(); }
    void setDataSource(db::DataSource *source);

    void setColumns(const QList<GridColumn> &columns);
    void setColumn(int index, const GridColumn &column);
    const QList<GridColumn> &columns() const { return m_model->columns(); }
    GridColumn column(int index) const { return m_model->columns().value(index); }

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    bool isPlainGrid() const { return m_kind == Kind::Plain; }

    // The suite's grids show a table view or a banded table view (columns grouped
    // under bands); the two treat hidden columns differently. A Plain grid has neither.
    enum class View { Table, Banded };
    View view() const { return m_view; }
    void setView(View view) { m_view = view; }

    bool isReadOnly() const { return m_model->isReadOnly(); }
    void setReadOnly(bool on) { m_model->setReadOnly(on); }

    // The selected column (an index into columns()); it survives moves between rows.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    // The next visible column, the first one after the last; the row stays.
    void selectNextColumn();

    QString footerText(int column) const { return m_model->footerText(column); }
    void setRowTextColor(QueryTableModel::RowColor color) { m_model->setRowTextColor(std::move(color)); }
    void setRowBackgroundColor(QueryTableModel::RowColor color) { m_model->setRowBackgroundColor(std::move(color)); }

signals:
    // A click on a column title; the header's sort indicator stays as its owner set it.
    void titleClicked(int column);
    void checkToggled(int row, int column);
    // The user moved the selection out of this column (before the row moves).
    void columnLeft(int column);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

protected slots:
    // A cell editor whose text the query refused stays open on its cell, with the
    // focus, until the text is corrected or the edit is abandoned with Escape.
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void applyColumnLayout();
    void keepEditing(QWidget *editor);
    void keepFocusOffEditors();
    void followQuery(int row);
    void placeFooter();
    QList<int> visibleColumns() const;

    QueryTableModel *m_model;
    CheckBoxDelegate *m_checkDelegate;
    GridFooter *m_footer;
    Kind m_kind = Kind::Plain;
    View m_view = View::Table;
    int m_selectedColumn = -1;
    bool m_following = false;
    bool m_placingFooter = false;
    QPointer<QWidget> m_committing; // the editor whose text is being written
    QPointer<QWidget> m_refused;    // the editor whose text was refused last
    bool m_droppingEditors = false;
    int m_indicatorSection = -1;
    Qt::SortOrder m_indicatorOrder = Qt::AscendingOrder;
};

} // namespace korva::ui
