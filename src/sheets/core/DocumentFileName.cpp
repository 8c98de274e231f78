/*
 * Derives two names from a stored path: one to show, taken as it stands, and one to write to disk,
 * which is filtered, trimmed, shortened and made to end in ".pdf". Both start from the same split,
 * which treats addresses and disk paths differently. For the second, the suffix is set aside
 * before the stem is cut, so shortening cannot lose it.
 */
#include "DocumentFileName.h"

#include <QUrl>
#include <algorithm>

namespace korva::sheets {

namespace {

constexpr QLatin1String pdfSuffix(".pdf");
constexpr qsizetype maximumNameBytes = 255; // the longest file name Linux file systems take

QString fileNamePart(const QString &storedPath)
{
    if (isDocumentUrl(storedPath))
        return QUrl(storedPath.trimmed()).fileName(QUrl::FullyDecoded);
    // A separator that does not occur gives -1; when none does, the cut is -1 and the whole text
    // is kept.
    const qsizetype cut = std::max({storedPath.lastIndexOf(u'\\'), storedPath.lastIndexOf(u'/'),
                                    storedPath.lastIndexOf(u':')});
    return storedPath.mid(cut + 1);
}

bool isUnwanted(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format || c == u'/' || c == u'\\'
        || c == u':';
}

QString withoutUnwantedCharacters(const QString &name)
{
    QString kept;
    kept.reserve(name.size());
    for (QChar c : name)
        if (!isUnwanted(c))
            kept += c;
    // One pass is not enough: "...." becomes ".." and only the second pass leaves ".".
    while (kept.contains(QStringLiteral("..")))
        kept.replace(QStringLiteral(".."), QStringLiteral("."));
    return kept;
}

// No leading dot (a hidden file) and no trailing dot or blank (".." again before ".pdf").
QString withoutOuterDotsAndBlanks(QString name)
{
    const auto outer = [](QChar c) { return c == u'.' || c.isSpace(); };
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && outer(name.at(first)))
        ++first;
    while (last > first && outer(name.at(last - 1)))
        --last;
    return name.mid(first, last - first);
}

// Cuts the stem, never inside a surrogate pair, until stem + ".pdf" fits.
QString fittingStem(QString stem)
{
    const qsizetype room = maximumNameBytes - pdfSuffix.size();
    // Measured in UTF-8 bytes, not characters: 251 bytes are left for the stem, so a run of "é" at
    // two bytes each is cut to 125.
    while (!stem.isEmpty() && stem.toUtf8().size() > room)
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    // The cut can leave a dot or blank at the end, so the stem is trimmed again.
    return withoutOuterDotsAndBlanks(stem);
}

} // namespace

bool isDocumentUrl(const QString &storedPath)
{
    const QString scheme = QUrl(storedPath.trimmed()).scheme().toLower();
    return scheme == u"file" || scheme == u"http" || scheme == u"https";
}

QString documentFileName(const QString &storedPath)
{
    if (storedPath.trimmed().isEmpty())
        return QStringLiteral("Nenhum");
    return fileNamePart(storedPath);
}

QString temporaryFileName(const QString &storedPath)
{
    QString stem = withoutOuterDotsAndBlanks(withoutUnwantedCharacters(fileNamePart(storedPath)));
    QString suffix = pdfSuffix;
    if (stem.endsWith(pdfSuffix, Qt::CaseInsensitive)) {
        // Keeps the case of the stored ending: "Plan.PDF" stays as it is, while "Plan.doc" becomes
        // "Plan.doc.pdf".
        suffix = stem.right(pdfSuffix.size());
        stem.chop(pdfSuffix.size());
    }
    stem = fittingStem(stem);
    if (stem.isEmpty())
        return QStringLiteral("documento") + pdfSuffix;
    return stem + suffix;
}

} // namespace korva::sheets
