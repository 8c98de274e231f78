/*
 * Stores what was placed on one page as two parallel lists, items and bands, and answers lookups
 * by scanning them in the order of insertion. Names may repeat, so there are lookups for the first
 * match and for all matches.
 */
#include "ReportPage.h"

#include <algorithm>

namespace korva::report {

ReportPage::ReportPage(int number, const QSizeF &sizeMm)
    : m_number(number), m_size(sizeMm)
{
}

// Both lists are filtered by the same kind, so no item stays behind without its band; the
// remaining entries keep their order.
void ReportPage::removeBands(BandKind kind)
{
    std::erase_if(m_items, [kind](const PlacedItem &item) { return item.bandKind == kind; });
    std::erase_if(m_bands, [kind](const PlacedBand &band) { return band.kind == kind; });
}

// The pointers refer into the page's own vector: adding, reserving or removing can invalidate
// them.
std::vector<const PlacedItem *> ReportPage::itemsNamed(const QString &name) const
{
    std::vector<const PlacedItem *> found;
    for (const PlacedItem &item : m_items)
        if (item.name == name)
            found.push_back(&item);
    return found;
}

// First match in drawing order, or null when the name is not on this page.
const PlacedItem *ReportPage::item(const QString &name) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&name](const PlacedItem &item) { return item.name == name; });
    return found == m_items.end() ? nullptr : &*found;
}

QStringList ReportPage::texts(const QString &itemName) const
{
    QStringList found;
    for (const PlacedItem &item : m_items)
        if (item.name == itemName)
            found << item.text;
    return found;
}

std::vector<const PlacedBand *> ReportPage::bandsNamed(const QString &name) const
{
    std::vector<const PlacedBand *> found;
    for (const PlacedBand &band : m_bands)
        if (band.name == name)
            found.push_back(&band);
    return found;
}

const PlacedBand *ReportPage::band(const QString &name) const
{
    const auto found = std::find_if(m_bands.begin(), m_bands.end(), [&name](const PlacedBand &band) { return band.name == name; });
    return found == m_bands.end() ? nullptr : &*found;
}

QStringList ReportPage::bandNames() const
{
    QStringList names;
    for (const PlacedBand &band : m_bands)
        names << band.name;
    return names;
}

} // namespace korva::report
