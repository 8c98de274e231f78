#pragma once

#include "ReportItem.h"

#include <QColor>
#include <QFont>

namespace korva::report {

// What labels, data texts and system data share: font, alignment, colours and how
// the text fits its box. Word wrap breaks lines at the box's width; stretch lets the
// box (and its band) grow to hold every line; auto size fits the width to the text.
class TextItem : public ReportItem {
public:
    explicit TextItem(const QString &name = QString());

    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    void setFontFamily(const QString &family) { m_font.setFamily(family); }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setBold(bool bold) { m_font.setBold(bold); }
    void setItalic(bool italic) { m_font.setItalic(italic); }

    // Horizontal: left, centre or right; vertical (single line only): top by default.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    QColor background() const { return m_background; } // invalid: transparent
    void setBackground(const QColor &color) { m_background = color; }
    bool isTransparent() const { return !m_background.isValid(); }
    void setTransparent() { m_background = QColor(); }

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    // The box keeps its width but takes its place from the band: against the band's
    // right edge (right alignment), centred in it, or at its left edge. So it follows
    // the band when the page turns.
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }

protected:
    BlockEntry layoutText(const QString &text, const ItemContext &context) const;

private:
    void placeInBand(QRectF &rect, const ItemContext &context) const;

    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor m_color = Qt::black;
    QColor m_background;
    bool m_wordWrap = false;
    bool m_stretch = false;
    bool m_autoSize = false;
    bool m_alignToBand = false;
};

} // namespace korva::report
