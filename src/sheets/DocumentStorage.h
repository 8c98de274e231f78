#pragma once

#include "DocumentSource.h"

#include <QString>
#include <QStringList>
#include <chrono>

namespace korva::db {
class Database;
}

namespace korva::sheets {

// The document step of a sheet save: the bytes of the attached document copied into
// ARQUIVO_PDF, or cleared when the sheet has no document.
class DocumentStorage {
public:
    // Runs after the sheet row has been written, inside the save's transaction, and
    // only when the document-changed mark is set (else it does nothing and returns
    // false). The document at documentPath (a local path, file: URL or http(s):
    // address) is read here, once: what the file holds now is what is stored. A blank
    // path stores NULL. A document that cannot be read throws korva::EKorvaError naming
    // the path, so the caller's transaction rolls back; database errors pass through.
    // Returns true when it wrote: the caller clears its mark once the save commits (a
    // save rolled back later keeps the mark for the retry).
    static bool store(db::Database &database, double sheetId, const QString &documentPath, bool documentChanged,
                      std::chrono::milliseconds timeLimit = DocumentSource::defaultTimeLimit);
};

} // namespace korva::sheets
