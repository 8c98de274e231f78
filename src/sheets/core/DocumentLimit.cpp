#include "DocumentLimit.h"

namespace korva::sheets {

qint64 DocumentLimit::bytes()
{
    bool ok = false;
    const qlonglong megabytes = qEnvironmentVariable("KORVA_MAX_DOCUMENT_MB").toLongLong(&ok);
    // Beyond a terabyte the number is a typing error, not a limit.
    return ok && megabytes > 0 && megabytes <= 1024 * 1024 ? megabytes * megabyte : defaultBytes;
}

QString DocumentLimit::tooLarge(const QString &location, qint64 limit)
{
    const QString size = limit % megabyte == 0 ? QStringLiteral("%1 MB").arg(limit / megabyte)
                                               : QStringLiteral("%1 bytes").arg(limit);
    return QStringLiteral("O documento \"%1\" tem mais de %2, o tamanho máximo de um documento.").arg(location, size);
}

} // namespace korva::sheets
