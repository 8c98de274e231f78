/*
 * Keeps the finished pages by value and gathers one item's texts across them, page after page, in
 * each page's drawing order.
 */
#include "ReportDocument.h"

namespace korva::report {

ReportDocument::ReportDocument(const PageSetup &setup, const QString &name, std::vector<ReportPage> pages)
    : m_setup(setup), m_name(name), m_pages(std::move(pages))
{
}

QStringList ReportDocument::texts(const QString &itemName) const
{
    QStringList found;
    for (const ReportPage &page : m_pages)
        found << page.texts(itemName);
    return found;
}

} // namespace korva::report
