#include "DocumentSource.h"

#include "DocumentDownload.h"
#include "DocumentFileName.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace korva::sheets {

DocumentBytes DocumentSource::read(const QString &location, std::chrono::milliseconds timeLimit)
{
    if (!isDocumentUrl(location))
        return readFile(location, location);
    const QUrl url(location.trimmed());
    if (url.isLocalFile())
        return readFile(url.toLocalFile(), location);
    return DocumentDownload::get(url, location, timeLimit);
}

DocumentBytes DocumentSource::readFile(const QString &path, const QString &location)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DocumentBytes::failure(QStringLiteral("O documento \"%1\" não foi encontrado.").arg(location));
    if (info.isDir())
        return DocumentBytes::failure(QStringLiteral("O documento \"%1\" é uma pasta, não um arquivo.").arg(location));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DocumentBytes::failure(
            QStringLiteral("Não foi possível ler o documento \"%1\" (%2).").arg(location, file.errorString()));
    DocumentBytes read{file.readAll(), QString()};
    if (file.error() != QFileDevice::NoError)
        return DocumentBytes::failure(
            QStringLiteral("Não foi possível ler o documento \"%1\" (%2).").arg(location, file.errorString()));
    return read;
}

} // namespace korva::sheets
