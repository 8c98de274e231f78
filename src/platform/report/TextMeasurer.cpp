#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace korva::report {

namespace {

constexpr double dotsPerMm = 100.0; // about 2540 dpi: hinting and rounding vanish

} // namespace

struct TextMeasurer::Metrics {
    QFont font;
    QFontMetricsF metrics;
};

TextMeasurer::TextMeasurer()
    : m_device(1, 1, QImage::Format_RGB32)
{
    m_device.setDotsPerMeterX(int(dotsPerMm * 1000));
    m_device.setDotsPerMeterY(int(dotsPerMm * 1000));
}

TextMeasurer::~TextMeasurer() = default;

const TextMeasurer::Metrics &TextMeasurer::metricsFor(const QFont &font)
{
    auto found = m_metrics.constFind(font);
    if (found != m_metrics.cend())
        return *found.value();
    QFont resolved(font, &m_device);
    resolved.setHintingPreference(QFont::PreferNoHinting);
    auto metrics = std::make_shared<Metrics>(Metrics{resolved, QFontMetricsF(resolved, &m_device)});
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

QStringList TextMeasurer::wrap(const QString &text, const QFont &font, double widthMm)
{
    const Metrics &metrics = metricsFor(font);
    QStringList lines;
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &paragraph : paragraphs) {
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
        line.setLineWidth(widthMm * dotsPerMm);
        QString piece = paragraph.mid(line.textStart(), line.textLength());
        while (piece.endsWith(u' '))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
}

} // namespace korva::report
