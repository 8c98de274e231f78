/*
 * Produces text from the print time or the page position. A date is final at layout; page texts
 * get a provisional value and a link back to this item, through which pageText() can supply the
 * real one later.
 */
#include "SystemData.h"

#include "ItemContext.h"

namespace korva::report {

SystemData::SystemData(const QString &name, Kind kind)
    : TextItem(name), m_kind(kind)
{
}

QString SystemData::format() const
{
    if (!m_format.isEmpty())
        return m_format;
    if (m_kind == Kind::DateTime)
        return QStringLiteral("dd/MM/yyyy HH:mm:ss");
    if (m_kind == Kind::PageNumberOfCount)
        return QStringLiteral("%1 / %2");
    return QString();
}

QString SystemData::pageText(int page, int pageCount) const
{
    switch (m_kind) {
    case Kind::PageNumber:
        return QString::number(page);
    case Kind::PageCount:
        return QString::number(pageCount);
    case Kind::PageNumberOfCount:
        // With the default format, page 3 of 12 gives "3 / 12".
        return format().arg(page).arg(pageCount);
    case Kind::DateTime:
        break;
    }
    return QString();
}

QString SystemData::dateTimeText(const QDateTime &time) const
{
    return time.toString(format());
}

BlockEntry SystemData::layout(const ItemContext &context) const
{
    if (!dependsOnPage())
        return layoutText(dateTimeText(context.printTime), context);
    // The page is known only once the band has its place on one; the flow sets the text.
    BlockEntry result = layoutText(pageText(1, 1), context);
    // Points to this item rather than a copy, so the item must outlive the use of the entry.
    result.pageText = this;
    return result;
}

} // namespace korva::report
