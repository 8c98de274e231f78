#pragma once

#include "DocumentSource.h"
#include "TemporaryDocuments.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <chrono>

namespace korva::sheets {

// What became of a click on the document link.
struct OpenedDocument {
    enum class Outcome {
        Opened,       // the copy was handed to the desktop's viewer
        ViewerFailed, // the copy is there, the desktop could not open it
        NotCopied,    // nothing to show: the copy failed or the document is empty
    };
    Outcome outcome = Outcome::NotCopied;
    // The document-changed mark: the sheet holds no bytes yet, so the next save must
    // store them (set whether or not the copy worked).
    bool mustStoreBytes = false;
    QString filePath; // the temporary copy; empty when NotCopied
    QString failure;  // why nothing was copied (not shown to the user)
};

// Opens the attached document of a sheet: writes its stored bytes, or else a copy
// from its path or address, to a private temporary file and hands that file to the
// desktop's viewer (UiServices). The temporary files live as long as this object.
class DocumentOpener {
public:
    explicit DocumentOpener(const QString &temporaryRoot = QDir::tempPath());

    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    // storedBytes: ARQUIVO_PDF; storedPath: CAMINHO_DOCUMENTO. A failed copy is not an
    // error: the result says so and no empty or missing file is opened.
    OpenedDocument open(const QByteArray &storedBytes, const QString &storedPath);

private:
    DocumentBytes bytesToShow(const QByteArray &storedBytes, const QString &storedPath) const;

    TemporaryDocuments m_copies;
    std::chrono::milliseconds m_timeLimit = DocumentSource::defaultTimeLimit;
};

} // namespace korva::sheets
