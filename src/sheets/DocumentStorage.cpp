#include "DocumentStorage.h"

#include "Database.h"
#include "EKorvaError.h"
#include "Query.h"
#include "SheetStatements.h"

namespace korva::sheets {

namespace {

void bind(db::Query &query, const QString &name, const QVariant &value, db::FieldKind kind)
{
    db::Param &param = query.paramByName(name);
    param.value = value;
    param.kind = kind;
}

QByteArray documentBytes(const QString &documentPath, std::chrono::milliseconds timeLimit)
{
    const DocumentBytes document = DocumentSource::read(documentPath, timeLimit);
    if (!document.ok())
        throw EKorvaError(QStringLiteral("O documento da ficha técnica não pôde ser gravado. %1").arg(document.error));
    return document.bytes;
}

} // namespace

bool DocumentStorage::store(db::Database &database, double sheetId, const QString &documentPath,
                            bool documentChanged, std::chrono::milliseconds timeLimit)
{
    if (!documentChanged)
        return false;
    db::Query query(&database);
    if (documentPath.trimmed().isEmpty()) {
        query.setSql(ClearDocumentSql());
    } else {
        const QByteArray bytes = documentBytes(documentPath, timeLimit);
        query.setSql(StoreDocumentSql());
        bind(query, QStringLiteral("ARQUIVO_PDF"), bytes, db::FieldKind::Blob);
    }
    bind(query, QStringLiteral("ID_FICHA_TECNICA"), sheetId, db::FieldKind::Number);
    query.execSql();
    // The sheet row was written just before in this transaction; missing now, the
    // document would silently be lost.
    if (query.rowsAffected() != 1)
        throw EKorvaError(
            QStringLiteral("A ficha técnica %1 não foi encontrada para gravar o documento.").arg(sheetId, 0, 'f', 0));
    return true;
}

} // namespace korva::sheets
