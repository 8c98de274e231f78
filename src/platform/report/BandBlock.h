#pragma once

#include "BandKind.h"
#include "BlockEntry.h"

#include <QColor>
#include <QString>
#include <utility>
#include <vector>

namespace korva::report {

class Band;
struct ItemContext;

// One printing of a band, laid out but not yet placed: its items relative to the
// band's top edge (already at their page x) and its height after stretching.
class BandBlock {
public:
    BandBlock(const QString &bandName, BandKind kind, double left, double width);

    // Lays out the band's visible items for its data's current row.
    static BandBlock build(const Band &band, const ItemContext &context, double left, double width);

    const QString &bandName() const { return m_bandName; }
    BandKind kind() const { return m_kind; }
    double left() const { return m_left; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setHeight(double mm) { m_height = mm; }
    QColor background() const { return m_background; }
    void setBackground(const QColor &color) { m_background = color; }
    Qt::Edges frame() const { return m_frame; }
    double frameWidth() const { return m_frameWidth; }
    const std::vector<BlockEntry> &entries() const { return m_entries; }
    std::vector<BlockEntry> &entries() { return m_entries; }

    // Cuts the block at `at` mm: what lies above stays, the rest (stretched text lines
    // included) moves to a second block starting at its top. The head is never empty
    // of progress: a first line taller than `at` stays in the head.
    std::pair<BandBlock, BandBlock> split(double at) const;

private:
    void splitEntry(const BlockEntry &entry, double at, BandBlock &head, BandBlock &rest) const;

    QString m_bandName;
    BandKind m_kind;
    double m_left;
    double m_width;
    double m_height = 0;
    QColor m_background;
    Qt::Edges m_frame;
    double m_frameWidth = 0;
    std::vector<BlockEntry> m_entries;
};

} // namespace korva::report
