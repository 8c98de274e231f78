/*
 * Runs the shared search window over a statement; if that window does not exist it throws, since a
 * null answer would read as Cancel.
 */
#include "SheetSearch.h"

#include "C_PesquisaGlobal5.h"
#include "EKorvaError.h"

namespace korva::sheets {

QVariant SheetSearch::codigo(const QString &sql)
{
    if (!korva::F_PesquisaGlobal5)
        throw korva::EKorvaError(QStringLiteral("F_PesquisaGlobal5 não existe."));
    return korva::F_PesquisaGlobal5->Open(sql, 1, 2, 3, korva::pgWordSearch, QString());
}

} // namespace korva::sheets
