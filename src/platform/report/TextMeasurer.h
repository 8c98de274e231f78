#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <memory>

class QFontMetricsF;

namespace korva::report {

// Measures text in millimetres, the same on every output: fonts are resolved on a
// fine reference device without hinting, so line breaks do not depend on the screen.
class TextMeasurer {
public:
    TextMeasurer();
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer &) = delete;
    TextMeasurer &operator=(const TextMeasurer &) = delete;

    double lineSpacing(const QFont &font);
    double width(const QString &text, const QFont &font);
    // Whether the text, on one line, is no wider than widthMm. Latin-1 text is summed
    // character by character without kerning (a close estimate, cheap enough to ask for
    // every text of a long report); other text is shaped and measured.
    bool fits(const QString &text, const QFont &font, double widthMm);
    // Lines of the text: one per paragraph ("\n"), each broken to fit widthMm when > 0.
    QStringList wrap(const QString &text, const QFont &font, double widthMm);

private:
    struct Metrics;
    Metrics &metricsFor(const QFont &font);
    void wrapParagraph(const QString &paragraph, const Metrics &metrics, double widthMm, QStringList &lines);

    QImage m_device;
    QHash<QFont, std::shared_ptr<Metrics>> m_metrics;
};

} // namespace korva::report
