/*
 * Shows a sheet's document by way of a temporary copy. open takes the stored bytes when there are
 * any and otherwise reads the stored path, writes the result through m_copies and passes the new
 * file to the desktop service. A failure before the copy exists returns early with the default
 * outcome NotCopied.
 */
#include "DocumentOpener.h"

#include "DesktopService.h"
#include "DocumentFileName.h"
#include "UiServices.h"

namespace korva::sheets {

DocumentOpener::DocumentOpener(const QString &temporaryRoot)
    : m_copies(temporaryRoot)
{
}

OpenedDocument DocumentOpener::open(const QByteArray &storedBytes, const QString &storedPath)
{
    OpenedDocument result;
    result.mustStoreBytes = storedBytes.isEmpty();
    const DocumentBytes document = bytesToShow(storedBytes, storedPath);
    if (!document.ok()) {
        result.failure = document.error;
        return result;
    }
    const TemporaryDocuments::Written copy = m_copies.write(temporaryFileName(storedPath), document.bytes);
    if (copy.filePath.isEmpty()) {
        result.failure = copy.error;
        return result;
    }
    result.filePath = copy.filePath;
    // filePath is already set, so a viewer that fails still leaves the caller the location of the
    // copy.
    const bool shown = ui::UiServices::current().desktop().openFile(copy.filePath);
    result.outcome = shown ? OpenedDocument::Outcome::Opened : OpenedDocument::Outcome::ViewerFailed;
    return result;
}

DocumentBytes DocumentOpener::bytesToShow(const QByteArray &storedBytes, const QString &storedPath) const
{
    if (!storedBytes.isEmpty())
        return {storedBytes, QString()};
    if (storedPath.trimmed().isEmpty())
        return DocumentBytes::failure(QStringLiteral("A ficha técnica não tem documento."));
    DocumentBytes copied = DocumentSource::read(storedPath, m_timeLimit);
    // A successful read of zero bytes becomes a failure here, before open writes any copy.
    if (copied.ok() && copied.bytes.isEmpty())
        return DocumentBytes::failure(QStringLiteral("O documento \"%1\" está vazio.").arg(storedPath));
    return copied;
}

} // namespace korva::sheets
