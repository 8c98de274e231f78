#pragma once

#include "DocumentServer.h"

#include <QByteArray>
#include <QLocalServer>
#include <QString>

// The places a test names a document by, good and bad, all inside the test's folder or
// on its local server. Kinds that hold the document: "path", "file" (its file: URL),
// "http". Kinds that do not: "missing", "empty" (a file of no bytes), "folder",
// "blank", "locked" (no read right), "socket" (a file no user can open for reading),
// "device" (/dev/zero), "fifo" (a named pipe nobody writes to), "404", "quiet" (a
// server that never answers). Sized by the document limit in force: "limit" and
// "limithttp" (exactly the limit, readable), "large" and "largehttp" (one byte more).
class DocumentSources {
public:
    DocumentSources(const QString &folder, const QByteArray &content);

    QString location(const QString &kind);
    // The document changes on disk and on the server.
    void setContent(const QByteArray &content);
    const DocumentServer &server() const { return m_server; }

    // Test data: a column "source" with the readable kinds.
    static void addReadableRows();
    // Test data: columns "source" and "failure" (a part of the message) with the
    // kinds that cannot be read both to open and to store. Root reads a file without
    // read rights, so "locked" is a row only for other users; "socket" fails for all.
    // The rows over the limit expect a limit of 1 MB (KORVA_MAX_DOCUMENT_MB=1).
    static void addUnreadableRows();

private:
    QString m_folder;
    QString m_document;
    DocumentServer m_server;
    QLocalServer m_socket;
};
