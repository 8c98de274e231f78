#pragma once

#include "DocumentLimit.h"

#include <QByteArray>
#include <QString>
#include <chrono>

namespace korva::sheets {

// The bytes of a document, or why they could not be had (Portuguese, naming where
// they were looked for).
struct DocumentBytes {
    QByteArray bytes;
    QString error;

    bool ok() const { return error.isEmpty(); }
    static DocumentBytes failure(const QString &error) { return {QByteArray(), error}; }
};

// Reads a document from where CAMINHO_DOCUMENTO says it is: a local path, a file:
// URL or an http(s): address. Everything is read at the call, in one go, and never
// more than maxBytes: a larger document, or a local name that is no regular file, is
// a failure (see DocumentFile).
class DocumentSource {
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{30000};

    // A download that has not finished within timeLimit fails. Waits in a local event
    // loop that takes no user input; the caller shows the busy cursor.
    static DocumentBytes read(const QString &location, std::chrono::milliseconds timeLimit = defaultTimeLimit,
                              qint64 maxBytes = DocumentLimit::bytes());
};

} // namespace korva::sheets
