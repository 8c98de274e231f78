/*
 * Writes document bytes to a file in a new temporary folder and returns its path or an error text.
 * The first write() also sweeps out old folders with the same prefix. A folder enters m_folders
 * once its file is complete; on a failure before that, the local owner goes out of scope and
 * QTemporaryDir removes the folder.
 */
#include "TemporaryDocuments.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace korva::sheets {

namespace {

QString writeFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar a cópia temporária \"%1\" (%2).").arg(path, reason);
}

// isDir() follows a symbolic link, so links are ruled out separately. The owner check leaves other
// users' folders in a shared temporary directory alone.
bool isStale(const QFileInfo &folder, const QDateTime &limit)
{
    return folder.isDir() && !folder.isSymLink() && folder.ownerId() == ::getuid() && folder.lastModified() < limit;
}

} // namespace

TemporaryDocuments::TemporaryDocuments(QString root)
    : m_root(std::move(root))
{
}

// Defined here because the header only declares QTemporaryDir, and destroying m_folders needs the
// complete type.
TemporaryDocuments::~TemporaryDocuments() = default;

QString TemporaryDocuments::folderPrefix()
{
    return QStringLiteral("korva-documento-");
}

TemporaryDocuments::Written TemporaryDocuments::write(const QString &fileName, const QByteArray &bytes)
{
    removeStaleFolders();
    auto folder = std::make_unique<QTemporaryDir>(QDir(m_root).filePath(folderPrefix() + QStringLiteral("XXXXXX")));
    if (!folder->isValid())
        return {QString(), writeFailure(m_root, folder->errorString())};

    const QString path = folder->filePath(fileName);
    QFile file(path);
    // NewOnly: never through a file or link that is already there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {QString(), writeFailure(path, file.errorString())};
    // write() may only fill QFile's buffer; the flush brings an error such as a full disk to light
    // while it can still be returned.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return {QString(), writeFailure(path, file.errorString())};
    file.close();
    m_folders.push_back(std::move(folder));
    return {path, QString()};
}

void TemporaryDocuments::removeStaleFolders()
{
    if (m_swept)
        return;
    m_swept = true;
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-std::chrono::seconds(staleAfter).count());
    const QFileInfoList folders = QDir(m_root).entryInfoList({folderPrefix() + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot
                                                                                          | QDir::Hidden | QDir::System);
    for (const QFileInfo &folder : folders)
        if (isStale(folder, limit))
            QDir(folder.filePath()).removeRecursively();
}

} // namespace korva::sheets
