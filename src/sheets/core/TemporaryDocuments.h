#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <vector>

class QByteArray;
class QTemporaryDir;

namespace korva::sheets {

// The copies of documents handed to the desktop's viewer. Each copy goes into a fresh
// folder of its own (mode 0700, random name "korva-documento-XXXXXX") in the given
// temporary directory, so no stored name can reach another file. The folders stay
// while this object lives, because the viewer reads the file after we hand it over,
// and are removed with it; folders of this kind older than a day, left by a run that
// ended abruptly, are removed at the first copy.
class TemporaryDocuments {
public:
    static constexpr std::chrono::hours staleAfter{24};

    explicit TemporaryDocuments(QString root);
    ~TemporaryDocuments();
    TemporaryDocuments(const TemporaryDocuments &) = delete;
    TemporaryDocuments &operator=(const TemporaryDocuments &) = delete;

    struct Written {
        QString filePath; // empty when the copy failed
        QString error;
    };
    // Writes the bytes as fileName (a bare name, see temporaryFileName) in a new folder.
    Written write(const QString &fileName, const QByteArray &bytes);

    // The folder prefix, for tests.
    static QString folderPrefix();

private:
    void removeStaleFolders();

    QString m_root;
    bool m_swept = false;
    std::vector<std::unique_ptr<QTemporaryDir>> m_folders;
};

} // namespace korva::sheets
