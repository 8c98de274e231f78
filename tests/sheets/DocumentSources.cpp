/*
 * Turns a short kind name into a path or URL, making the file, socket, pipe or server state behind
 * it at the moment it is asked for. The constructor writes one document to disk and gives the same
 * bytes to the server, and setContent changes both together. The server kinds share one server, so
 * what one of them sets also holds for URLs handed out earlier. The two row functions offer kinds
 * as columns for data-driven tests.
 */
#include "DocumentSources.h"

#include "DocumentLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("DocumentSources: cannot write %s", qPrintable(path));
    file.close();
    // The rights are set only after writing and closing, so a file that ends up without read or
    // write right can still be filled first.
    QFile::setPermissions(path, permissions);
}

// A document of exactly the limit ("limit...") or one byte more ("large...").
QByteArray sized(const QString &kind)
{
    // The prefix test covers the file kind and the HTTP kind alike. With a limit of 1000 bytes,
    // "limit" gives 9 header bytes and 991 fillers, 1000 in all, and "large" gives 9 and 992, 1001
    // in all.
    const qint64 size = korva::sheets::DocumentLimit::bytes() + (kind.startsWith(u"large") ? 1 : 0);
    return QByteArray("%PDF-1.4\n") + QByteArray(size - 9, 'x');
}

} // namespace

DocumentSources::DocumentSources(const QString &folder, const QByteArray &content)
    : m_folder(folder)
    , m_document(QDir(folder).filePath(QStringLiteral("Desenho 12.pdf")))
    , m_server(200, content)
{
    setContent(content);
}

void DocumentSources::setContent(const QByteArray &content)
{
    writeFile(m_document, content, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_server.setBody(content);
}

QString DocumentSources::location(const QString &kind)
{
    const QDir folder(m_folder);
    if (kind == u"path")
        return m_document;
    if (kind == u"file")
        return QUrl::fromLocalFile(m_document).toString();
    if (kind == u"http")
        return m_server.url(QStringLiteral("/docs/Desenho%2012.pdf"));
    if (kind == u"missing")
        return folder.filePath(QStringLiteral("sumiu.pdf"));
    if (kind == u"empty") {
        writeFile(folder.filePath(QStringLiteral("vazio.pdf")), QByteArray(), QFileDevice::ReadOwner);
        return folder.filePath(QStringLiteral("vazio.pdf"));
    }
    if (kind == u"folder")
        return m_folder;
    if (kind == u"blank")
        return QStringLiteral("   ");
    if (kind == u"locked") {
        writeFile(folder.filePath(QStringLiteral("trancado.pdf")), QByteArray("%PDF"), QFileDevice::WriteOwner);
        return folder.filePath(QStringLiteral("trancado.pdf"));
    }
    if (kind == u"socket") {
        const QString path = folder.filePath(QStringLiteral("soquete.pdf"));
        // The socket keeps listening once made, so asking again returns the same path instead of
        // binding it twice.
        if (!m_socket.isListening() && !m_socket.listen(path))
            qFatal("DocumentSources: cannot listen on %s", qPrintable(path));
        return path;
    }
    if (kind == u"device")
        return QStringLiteral("/dev/zero");
    if (kind == u"fifo") {
        const QString path = folder.filePath(QStringLiteral("pipe.pdf"));
        // mkfifo fails on a name that exists, so a pipe left by an earlier call is used again.
        if (!QFileInfo::exists(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            qFatal("DocumentSources: cannot make the pipe %s", qPrintable(path));
        return path;
    }
    if (kind == u"limit" || kind == u"large") {
        const QString path = folder.filePath(kind + QStringLiteral(".pdf"));
        writeFile(path, sized(kind), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    if (kind == u"limithttp" || kind == u"largehttp") {
        // Replaces the body for all the server's URLs, "http" included, until setContent or
        // another sized kind sets it again.
        m_server.setBody(sized(kind));
        return m_server.url(QStringLiteral("/grande.pdf"));
    }
    // Both kinds change the server for good: nothing in this class sets the status back or makes
    // it answer again, so a later "http" meets the same failure.
    if (kind == u"quiet")
        m_server.stayQuiet();
    else if (kind == u"404")
        m_server.setStatus(404);
    else
        qFatal("DocumentSources: no kind %s", qPrintable(kind));
    return m_server.url(QStringLiteral("/a.pdf"));
}

void DocumentSources::addReadableRows()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("local path") << QStringLiteral("path");
    QTest::newRow("file url") << QStringLiteral("file");
    QTest::newRow("http url") << QStringLiteral("http");
}

void DocumentSources::addUnreadableRows()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("failure");
    QTest::newRow("missing file") << QStringLiteral("missing") << QStringLiteral("não foi encontrado");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("é uma pasta");
    if (::geteuid() != 0)
        QTest::newRow("no read right") << QStringLiteral("locked") << QStringLiteral("Não foi possível ler");
    QTest::newRow("socket file") << QStringLiteral("socket") << QStringLiteral("Não foi possível ler");
    QTest::newRow("http not found") << QStringLiteral("404") << QStringLiteral("código 404");
    // The expected text holds only with a download time limit of 0.3 s in force.
    QTest::newRow("http silent") << QStringLiteral("quiet") << QStringLiteral("não foi recebido em 0.3 s");
    QTest::newRow("device") << QStringLiteral("device") << QStringLiteral("não é um arquivo comum");
    QTest::newRow("pipe") << QStringLiteral("fifo") << QStringLiteral("não é um arquivo comum");
    QTest::newRow("file over the limit") << QStringLiteral("large") << QStringLiteral("tem mais de 1 MB");
    QTest::newRow("http over the limit") << QStringLiteral("largehttp") << QStringLiteral("tem mais de 1 MB");
}
