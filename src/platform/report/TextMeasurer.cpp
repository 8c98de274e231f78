/*
 * Turns font metrics taken on a one-pixel image of very high resolution into millimetres. Each
 * public call first goes through a cache that resolves the font against that image once and keeps
 * the result under the font as the caller passed it. Measuring happens in device dots, and only
 * the limits and results at the edges are converted. Wrapping uses the same resolved font as the
 * width test, so both agree on what is too wide.
 */
#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <vector>

namespace korva::report {

namespace {

constexpr double dotsPerMm = 100.0; // about 2540 dpi: hinting and rounding vanish

} // namespace

struct TextMeasurer::Metrics {
    QFont font;
    QFontMetricsF metrics;
    std::vector<double> latin1; // advance of each character from U+0020 to U+00FF, on first need
};

TextMeasurer::TextMeasurer()
    : m_device(1, 1, QImage::Format_RGB32)
{
    // Qt wants dots per metre: 100 dots per mm gives 100000.
    m_device.setDotsPerMeterX(int(dotsPerMm * 1000));
    m_device.setDotsPerMeterY(int(dotsPerMm * 1000));
}

TextMeasurer::~TextMeasurer() = default;

TextMeasurer::Metrics &TextMeasurer::metricsFor(const QFont &font)
{
    auto found = m_metrics.constFind(font);
    if (found != m_metrics.cend())
        return *found.value();
    QFont resolved(font, &m_device);
    resolved.setHintingPreference(QFont::PreferNoHinting);
    auto metrics = std::make_shared<Metrics>(Metrics{resolved, QFontMetricsF(resolved, &m_device), {}});
    // The key is the caller's font, not the resolved one, so the next lookup with the same font
    // hits. Entries sit behind a pointer, so a returned reference survives later growth of the
    // hash.
    m_metrics.insert(font, metrics);
    return *metrics;
}

double TextMeasurer::lineSpacing(const QFont &font)
{
    return metricsFor(font).metrics.lineSpacing() / dotsPerMm;
}

double TextMeasurer::width(const QString &text, const QFont &font)
{
    return metricsFor(font).metrics.horizontalAdvance(text) / dotsPerMm;
}

bool TextMeasurer::fits(const QString &text, const QFont &font, double widthMm)
{
    Metrics &metrics = metricsFor(font);
    if (metrics.latin1.empty())
        for (char16_t c = 0x20; c <= 0xff; ++c)
            metrics.latin1.push_back(metrics.metrics.horizontalAdvance(QChar(c)));
    double advance = 0;
    for (const QChar c : text) {
        // One character outside the table drops the sum so far and measures the whole text;
        // control characters such as a tab go this way too.
        if (c.unicode() < 0x20 || c.unicode() > 0xff)
            return metrics.metrics.horizontalAdvance(text) <= widthMm * dotsPerMm;
        // The table starts at U+0020, so "A" (0x41) is entry 33.
        advance += metrics.latin1[c.unicode() - 0x20];
    }
    return advance <= widthMm * dotsPerMm;
}

QStringList TextMeasurer::wrap(const QString &text, const QFont &font, double widthMm)
{
    const Metrics &metrics = metricsFor(font);
    QStringList lines;
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &paragraph : paragraphs) {
        // An empty paragraph still yields an empty line, which keeps blank lines in the result.
        if (widthMm <= 0 || paragraph.isEmpty() || metrics.metrics.horizontalAdvance(paragraph) <= widthMm * dotsPerMm)
            lines << paragraph;
        else
            wrapParagraph(paragraph, metrics, widthMm, lines);
    }
    return lines;
}

void TextMeasurer::wrapParagraph(const QString &paragraph, const Metrics &metrics, double widthMm, QStringList &lines)
{
    QTextLayout layout(paragraph, metrics.font, &m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine, which starts where this line ended.
        line.setLineWidth(widthMm * dotsPerMm);
        QString piece = paragraph.mid(line.textStart(), line.textLength());
        while (piece.endsWith(u' '))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
}

} // namespace korva::report
