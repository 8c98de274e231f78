/*
 * Keeps the width the base delegate works out for an item and replaces only the height with the
 * constructor's value.
 */
#include "FixedRowHeightDelegate.h"

namespace korva::sheets {

FixedRowHeightDelegate::FixedRowHeightDelegate(int height, QObject *parent)
    : QStyledItemDelegate(parent), m_height(height)
{
}

QSize FixedRowHeightDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
}

} // namespace korva::sheets
