#pragma once

#include "TextItem.h"

#include <QDateTime>

namespace korva::report {

// Text the report itself knows: the time of printing, the page number, the page
// count, or "page N of M" (a format with %1 for the page and %2 for the count).
class SystemData : public TextItem {
public:
    enum class Kind { DateTime, PageNumber, PageCount, PageNumberOfCount };

    explicit SystemData(const QString &name = QString(), Kind kind = Kind::DateTime);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    // Date-time: Qt's notation (default "dd/MM/yyyy HH:mm:ss"); page of count: "%1 / %2".
    QString format() const;
    void setFormat(const QString &format) { m_format = format; }

    bool dependsOnPage() const { return m_kind != Kind::DateTime; }
    bool dependsOnPageCount() const { return m_kind == Kind::PageCount || m_kind == Kind::PageNumberOfCount; }
    QString pageText(int page, int pageCount) const;
    QString dateTimeText(const QDateTime &time) const;

    BlockEntry layout(const ItemContext &context) const override;

private:
    Kind m_kind;
    QString m_format;
};

} // namespace korva::report
