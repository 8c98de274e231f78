#pragma once

#include "DocumentSource.h"

#include <chrono>

class QUrl;

namespace korva::sheets {

// One synchronous GET of an http(s) address: redirects followed, any answer but a
// success is a failure, and so is a transfer that has not ended within the time limit
// or a body of more than maxBytes (cut off as soon as it is known to be larger).
class DocumentDownload {
public:
    // location names the document in the failure text (as the user stored it).
    static DocumentBytes get(const QUrl &address, const QString &location, std::chrono::milliseconds timeLimit,
                             qint64 maxBytes);
};

} // namespace korva::sheets
