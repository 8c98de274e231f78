/*
 * Reads PDF files back for the report tests by running poppler's command line tools and parsing
 * what they print. The public functions go through run, which turns a failed tool into an
 * exception, so a broken PDF stops the test instead of looking like an empty one. The exception is
 * available, which just searches the path and lets a test find out beforehand whether a tool is
 * there.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <stdexcept>

namespace korva::test {

bool PdfText::available(const QString &tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

namespace {

// A tool that cannot start, needs more than 60 seconds, crashes or returns a code other than 0
// ends in a runtime_error carrying its error output.
QString run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError())).toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescaped(const QString &html)
{
    QString text = html;
    // The ampersand has to come last. The text "&lt;" is written as "&amp;lt;"; replacing &amp;
    // first would turn it into "<".
    text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

QString PdfText::toolOutput(const QString &tool, const QString &pdfPath)
{
    // pdftotext writes to a file unless its output name is "-". The other tools print to standard
    // output and take just the path.
    if (tool == QLatin1String("pdftotext"))
        return run(tool, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    return run(tool, {pdfPath});
}

QStringList PdfText::pages(const QString &pdfPath)
{
    // Two pages arrive as "a\fb\f" and split into "a", "b" and an empty piece.
    QStringList pages = toolOutput(QStringLiteral("pdftotext"), pdfPath).split(u'\f');
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

QStringList PdfPage::texts() const
{
    QStringList result;
    for (const PdfWord &word : words)
        result << word.text;
    return result;
}

const PdfWord *PdfPage::find(const QString &text) const
{
    for (const PdfWord &word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

QList<PdfPage> PdfText::words(const QString &pdfPath)
{
    // A page tag fills groups 1 and 2, a word tag groups 3 to 7, so an empty group 1 means a word.
    // The tool lists a page before its words, which is why a word goes to the last page appended.
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).isEmpty()) {
            pages.append(PdfPage{QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()), {}});
            continue;
        }
        if (pages.isEmpty())
            throw std::runtime_error("pdftotext -bbox gave a word before any page");
        const QPointF topLeft(match.captured(3).toDouble(), match.captured(4).toDouble());
        const QPointF bottomRight(match.captured(5).toDouble(), match.captured(6).toDouble());
        pages.last().words.append(PdfWord{unescaped(match.captured(7)), QRectF(topLeft, bottomRight)});
    }
    return pages;
}

QList<PdfImage> PdfText::images(const QString &pdfPath)
{
    // After two heading lines: page num type width height ...
    QList<PdfImage> images;
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // Columns are padded with a varying number of spaces; simplified makes them single, so
        // that cell 0 is the page, 2 the type, 3 the width and 4 the height.
        const QStringList cells = lines[i].simplified().split(u' ');
        if (cells.size() >= 5)
            images.append(PdfImage{cells[0].toInt(), QSize(cells[3].toInt(), cells[4].toInt()), cells[2]});
    }
    return images;
}

QImage PdfText::render(const QString &pdfPath, int page, int dpi)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder for pdftoppm");
    const QString base = dir.filePath(QStringLiteral("page"));
    // First and last page are the same, and -singlefile keeps the page number out of the file
    // name, so the result is exactly base plus ".png".
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdfPath, base});
    QImage image(base + QStringLiteral(".png"));
    if (image.isNull())
        throw std::runtime_error("pdftoppm wrote no page image");
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace korva::test
