#include "SheetDocument.h"
namespace korva::sheets {
QString SheetDocument::displayName(const QString &path) { return path.trimmed().isEmpty() ? QStringLiteral("Nenhum") : path; }
bool SheetDocument::open(const QString &, const QByteArray &, const QString &) { return false; }
void SheetDocument::storeBytes(korva::db::Database &, double, const QString &) {}
}
