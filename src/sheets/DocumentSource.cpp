/*
 * Picks the reader for a location: plain paths and file URLs go to DocumentFile, other URLs to
 * DocumentDownload. The untrimmed location is passed along for failure texts; timeLimit applies to
 * downloads only.
 */
#include "DocumentSource.h"

#include "DocumentDownload.h"
#include "DocumentFile.h"
#include "DocumentFileName.h"

#include <QUrl>

namespace korva::sheets {

DocumentBytes DocumentSource::read(const QString &location, std::chrono::milliseconds timeLimit, qint64 maxBytes)
{
    if (!isDocumentUrl(location))
        return DocumentFile::read(location, location, maxBytes);
    const QUrl url(location.trimmed());
    if (url.isLocalFile())
        return DocumentFile::read(url.toLocalFile(), location, maxBytes);
    return DocumentDownload::get(url, location, timeLimit, maxBytes);
}

} // namespace korva::sheets
