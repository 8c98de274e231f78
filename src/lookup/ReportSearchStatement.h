#pragma once

#include <QString>
#include <QStringList>

namespace korva {

// The statement text of the multi-select search: the caller's SELECT as an inline
// view "T" followed by the WHERE and ORDER BY markers, and the line that filters by
// the active column.
class ReportSearchStatement {
public:
    static QStringList layout(const QString &callerSql);
    // The active column to use: the given one, else "ATIVO" when the statement
    // mentions it anywhere (in any case), else none.
    static QString activeColumn(const QString &nomeCampoAtivo, const QString &callerSql);
    // The last line of a search while the active panel shows.
    static QString activeLine(const QString &nomeCampoAtivo, bool ativos, bool inativos);
};

} // namespace korva
