#pragma once

#include <QStyledItemDelegate>

namespace korva::ui {

// Draws a check-box cell as a centred box and flips it with one click anywhere in
// the cell or with the space bar, as the grids of the suite do.
class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace korva::ui
