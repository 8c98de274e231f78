#pragma once

#include "DocumentSource.h"

namespace korva::sheets {

// A document on this machine's disk. Only a regular file of at most the limit is a
// document: a device (/dev/zero), a pipe, a socket or a folder is refused before a
// byte is read, and so is a file that is, or grows while read, larger than the limit.
// Nothing here waits: a pipe without a writer is refused, not waited for.
class DocumentFile {
public:
    // location names the document in the failure text (as the user stored it).
    static DocumentBytes read(const QString &path, const QString &location, qint64 maxBytes);
    // Why the file cannot be a document (empty when it can), without reading it.
    static QString refusal(const QString &path, qint64 maxBytes);
};

} // namespace korva::sheets
