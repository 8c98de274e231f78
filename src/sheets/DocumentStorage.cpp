/*
 * Carries a sheet's document from its path to the database in two steps linked by a Pending value.
 * read fetches the bytes and touches no database; write checks that the Pending still fits the
 * sheet, then stores the bytes or clears the column.
 */
#include "DocumentStorage.h"

#include "BindParam.h"
#include "Database.h"
#include "EKorvaError.h"
#include "Query.h"
#include "SheetStatements.h"

namespace korva::sheets {

namespace {

bool isBlank(const QString &path)
{
    return path.trimmed().isEmpty();
}

} // namespace

DocumentStorage::Pending DocumentStorage::read(const QString &documentPath, bool documentChanged,
                                               std::chrono::milliseconds timeLimit, qint64 maxBytes)
{
    if (!documentChanged)
        return {};
    // A blank path still counts as a change, so that write goes on to run the clearing statement.
    if (isBlank(documentPath))
        return {true, documentPath, QByteArray()};
    const DocumentBytes document = DocumentSource::read(documentPath, timeLimit, maxBytes);
    if (!document.ok())
        throw EKorvaError(QStringLiteral("O documento da ficha técnica não pôde ser gravado. %1").arg(document.error));
    return {true, documentPath, document.bytes};
}

bool DocumentStorage::write(db::Database &database, double sheetId, const QString &documentPath,
                            const Pending &document)
{
    if (!document.changed)
        return false;
    // The comparison is exact, so even an added space makes the pending document count as read for
    // another path.
    if (document.path != documentPath)
        throw EKorvaError(QStringLiteral("O documento da ficha técnica mudou durante a gravação; grave de novo."));
    db::Query query(&database);
    // Only the storing statement gets ARQUIVO_PDF bound; the sheet id is bound for both.
    if (isBlank(documentPath)) {
        query.setSql(ClearDocumentSql());
    } else {
        query.setSql(StoreDocumentSql());
        bindParam(query, QStringLiteral("ARQUIVO_PDF"), document.bytes, db::FieldKind::Blob);
    }
    bindParam(query, QStringLiteral("ID_FICHA_TECNICA"), sheetId, db::FieldKind::Number);
    query.execSql();
    // The sheet row was written just before in this transaction; missing now, the
    // document would silently be lost.
    if (query.rowsAffected() != 1)
        throw EKorvaError(
            QStringLiteral("A ficha técnica %1 não foi encontrada para gravar o documento.").arg(sheetId, 0, 'f', 0));
    return true;
}

} // namespace korva::sheets
