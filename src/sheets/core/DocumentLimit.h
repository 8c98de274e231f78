#pragma once

#include <QString>
#include <QtGlobal>

namespace korva::sheets {

// The largest document read from a file or an address, so that a huge file or an
// endless body cannot exhaust the memory of the program (or of the database).
class DocumentLimit {
public:
    static constexpr qint64 megabyte = 1024 * 1024;
    static constexpr qint64 defaultBytes = 100 * megabyte;

    // KORVA_MAX_DOCUMENT_MB when it holds a positive whole number of megabytes, else
    // defaultBytes.
    static qint64 bytes();

    // Why a document of more than `limit` bytes is refused (Portuguese, naming it).
    static QString tooLarge(const QString &location, qint64 limit);
};

} // namespace korva::sheets
