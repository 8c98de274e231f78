/*
 * Widens header sections that are too narrow for their titles, once at install and again from an
 * event filter that passes the events on.
 */
#include "WholeColumnTitles.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>

namespace korva::sheets {

WholeColumnTitles::WholeColumnTitles(QHeaderView &header) : QObject(&header), m_header(header) {}

void WholeColumnTitles::install(QHeaderView &header)
{
    // The header is the parent and deletes the filter with itself.
    auto *titles = new WholeColumnTitles(header);
    header.installEventFilter(titles);
    titles->widen();
}

bool WholeColumnTitles::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        widen();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WholeColumnTitles::widen()
{
    // Sections only grow: with a hint of 90, 60 becomes 90 and 120 stays.
    for (int i = 0; i < m_header.count(); ++i)
        m_header.resizeSection(i, std::max(m_header.sectionSize(i), m_header.sectionSizeHint(i)));
}

} // namespace korva::sheets
