#pragma once

#include <QStyledItemDelegate>

namespace korva::sheets {

// Draws items as usual but gives every row the same height.
class FixedRowHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit FixedRowHeightDelegate(int height, QObject *parent = nullptr);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_height;
};

} // namespace korva::sheets
