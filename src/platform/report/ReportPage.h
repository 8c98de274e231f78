#pragma once

#include "PlacedBand.h"
#include "PlacedItem.h"

#include <QSizeF>
#include <QStringList>
#include <vector>

namespace korva::report {

// One laid-out page: the bands that printed on it and the items to draw, in drawing
// order. Sizes and positions in mm from the page's top-left corner.
class ReportPage {
public:
    ReportPage(int number, const QSizeF &sizeMm);

    int number() const { return m_number; } // from 1
    QSizeF size() const { return m_size; }

    const std::vector<PlacedItem> &items() const { return m_items; }
    std::vector<PlacedItem> &items() { return m_items; }
    const std::vector<PlacedBand> &bands() const { return m_bands; }
    void addItem(PlacedItem item) { m_items.push_back(std::move(item)); }
    void reserve(size_t items, size_t bands)
    {
        m_items.reserve(items);
        m_bands.reserve(bands);
    }
    void addBand(PlacedBand band) { m_bands.push_back(std::move(band)); }
    void removeBands(BandKind kind); // with their items

    // Inspection, by item or band name, in drawing order.
    std::vector<const PlacedItem *> itemsNamed(const QString &name) const;
    const PlacedItem *item(const QString &name) const;
    QStringList texts(const QString &itemName) const;
    std::vector<const PlacedBand *> bandsNamed(const QString &name) const;
    const PlacedBand *band(const QString &name) const;
    QStringList bandNames() const;

private:
    int m_number;
    QSizeF m_size;
    std::vector<PlacedItem> m_items;
    std::vector<PlacedBand> m_bands;
};

} // namespace korva::report
