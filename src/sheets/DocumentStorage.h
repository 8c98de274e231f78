#pragma once

#include "DocumentSource.h"

#include <QByteArray>
#include <QString>
#include <chrono>

namespace korva::db {
class Database;
}

namespace korva::sheets {

// The document step of a sheet save, in two halves: the document is read before the
// save's transaction starts, so that a slow address or a large file never keeps the
// transaction (and its locks) open, and the bytes read are written inside it, after
// the sheet row.
class DocumentStorage {
public:
    // What a save stores: nothing (unchanged), the bytes of `path`, or NULL for a
    // blank path.
    struct Pending {
        bool changed = false;
        QString path;
        QByteArray bytes;
    };

    // Reads the document at documentPath (a local path, file: URL or http(s): address)
    // when the document-changed mark is set: what the file holds now is what is stored.
    // A document that cannot be read, or is no regular file, or is larger than
    // maxBytes, throws korva::EKorvaError naming the path.
    static Pending read(const QString &documentPath, bool documentChanged,
                        std::chrono::milliseconds timeLimit = DocumentSource::defaultTimeLimit,
                        qint64 maxBytes = DocumentLimit::bytes());

    // Runs after the sheet row has been written, inside the save's transaction:
    // stores the bytes read (or NULL) when the document changed, else does nothing and
    // returns false. documentPath is the sheet's path now; a pending document read for
    // another path is refused (path and bytes must belong together). Database errors
    // pass through; the caller clears its mark once the save commits.
    static bool write(db::Database &database, double sheetId, const QString &documentPath, const Pending &document);
};

} // namespace korva::sheets
