/*
 * Lays out a picture taken from the fixed image or, once a field name is set, from the bytes of
 * that field at the current row. The last decoded picture is kept between rows.
 */
#include "ImageItem.h"

#include "FieldBinding.h"
#include "ItemContext.h"
#include "ReportError.h"

#include "Field.h"

namespace korva::report {

ImageItem::ImageItem(const QString &name)
    : ReportItem(name)
{
}

QImage ImageItem::imageFromData(const ItemContext &context) const
{
    if (!context.data)
        throw ReportError(QStringLiteral("%1: the band has no data for field %2").arg(name(), m_fieldName));
    const QByteArray bytes = context.data->requireField(m_fieldName, name()).asBytes();
    // A null QByteArray equals an empty one, so the isNull() test makes sure the first call fills
    // the cache.
    if (bytes != m_lastBytes || m_lastBytes.isNull()) {
        m_lastBytes = bytes;
        m_lastImage = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    }
    return m_lastImage;
}

BlockEntry ImageItem::layout(const ItemContext &context) const
{
    BlockEntry result = entry(PlacedItem::Kind::Image);
    PlacedItem &item = result.item;
    item.image = m_fieldName.isEmpty() ? m_image : imageFromData(context);
    // A 200 x 100 pixel image in a 40 x 40 mm box becomes 40 x 20; setSize() leaves the top-left
    // corner in place. Null images and empty boxes keep their rectangle.
    if (m_scaling == Scaling::KeepAspect && !item.image.isNull() && !item.rect.isEmpty()) {
        const QSizeF fitted = QSizeF(item.image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
        item.rect.setSize(fitted);
    }
    return result;
}

} // namespace korva::report
