/*
 * Registers itself as Qt's handler of "file" URLs and records each path with the file's bytes.
 */
#include "DocumentViewer.h"

#include <QDesktopServices>
#include <QFile>

DocumentViewer::DocumentViewer()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
}

DocumentViewer::~DocumentViewer()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void DocumentViewer::openUrl(const QUrl &url)
{
    m_opened << url.toLocalFile();
    QFile file(url.toLocalFile());
    // A file that cannot be opened adds an empty entry, so both lists keep matching indexes.
    m_contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}
