#include "DocumentFile.h"

#include "DocumentLimit.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korva::sheets {

namespace {

QString unreadable(const QString &location, const QString &reason)
{
    return QStringLiteral("Não foi possível ler o documento \"%1\" (%2).").arg(location, reason);
}

// Opens path into file when it is a regular file of at most maxBytes; else says why
// not. The checks are made on what was opened, so a name swapped for a pipe between
// check and open is still refused.
QString openRegularFile(QFile &file, const QString &path, const QString &location, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("O documento \"%1\" não foi encontrado.").arg(location);
    if (info.isDir())
        return QStringLiteral("O documento \"%1\" é uma pasta, não um arquivo.").arg(location);
    // O_NONBLOCK: opening a pipe that has no writer returns at once instead of waiting.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return unreadable(location, qt_error_string(errno));
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return unreadable(location, file.errorString());
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return unreadable(location, qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("O documento \"%1\" não é um arquivo comum (é um dispositivo, um pipe ou um soquete).")
            .arg(location);
    if (status.st_size > maxBytes)
        return DocumentLimit::tooLarge(location, maxBytes);
    return QString();
}

} // namespace

DocumentBytes DocumentFile::read(const QString &path, const QString &location, qint64 maxBytes)
{
    QFile file;
    const QString refused = openRegularFile(file, path, location, maxBytes);
    if (!refused.isEmpty())
        return DocumentBytes::failure(refused);
    QByteArray bytes;
    bytes.reserve(file.size());
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const qint64 got = file.read(chunk.data(), qint64(chunk.size()));
        if (got < 0)
            return DocumentBytes::failure(unreadable(location, file.errorString()));
        if (got == 0)
            return {bytes, QString()};
        if (bytes.size() + got > maxBytes)
            return DocumentBytes::failure(DocumentLimit::tooLarge(location, maxBytes));
        bytes.append(chunk.data(), got);
    }
}

QString DocumentFile::refusal(const QString &path, qint64 maxBytes)
{
    QFile file;
    return openRegularFile(file, path, path, maxBytes);
}

} // namespace korva::sheets
