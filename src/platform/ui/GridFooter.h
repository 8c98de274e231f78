#pragma once

#include <QWidget>

namespace korva::ui {

class DbGrid;

// The footer row under a data grid's cells: each column's footer text below its
// column, following the column widths and the horizontal scrolling.
class GridFooter : public QWidget {
    Q_OBJECT

public:
    explicit GridFooter(DbGrid &grid);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DbGrid &m_grid;
};

} // namespace korva::ui
