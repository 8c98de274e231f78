#pragma once

#include "ReportItem.h"

#include <QByteArray>
#include <QImage>

namespace korva::report {

// A picture: a fixed image, or the bytes of a field of the band's data (any format
// QImage reads). Stretch fills the box; keep-aspect fits it in the box's top-left.
class ImageItem : public ReportItem {
public:
    enum class Scaling { Stretch, KeepAspect };

    explicit ImageItem(const QString &name = QString());

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name) { m_fieldName = name; }
    Scaling scaling() const { return m_scaling; }
    void setScaling(Scaling scaling) { m_scaling = scaling; }

    BlockEntry layout(const ItemContext &context) const override;

private:
    QImage imageFromData(const ItemContext &context) const;

    QImage m_image;
    QString m_fieldName;
    Scaling m_scaling = Scaling::Stretch;
    // Rows often repeat one picture: decode it once.
    mutable QByteArray m_lastBytes;
    mutable QImage m_lastImage;
};

} // namespace korva::report
