#pragma once

#include "Params.h"

#include <QString>
#include <QVariant>

namespace korva::db {
class Database;
}

namespace korva::test {

// What the engine tests share: the text of a result, and the cases every engine must
// answer as Oracle does over the tables both tests create (k.item, k.cor, k.doc).

// A value as the engine tests write it: <null>, numbers as Qt writes them, date-times
// as "yyyy-MM-dd HH:mm:ss", anything else as text.
QString engineValueText(const QVariant &value);

// Every row of a query through the layer: cells joined by "|", rows by ";".
QString engineRows(korva::db::Database &db, const QString &sql, const korva::db::Params &params = {});

// Data rows (columns "expression", "expected") of expressions selected from dual, with
// the binds of commonExpressionBinds().
void addCommonExpressionRows();
// :v is "x", :vazio an empty text, :n the number 2.5 and :nulo a NULL number.
korva::db::Params commonExpressionBinds();

// Data rows (columns "sql", "expected") of statements whose rows come in Oracle's
// order, with :destino bound to 5, :origem to 1 and :p to 2.
void addCommonStatementRows();

// Data rows (columns "sql", "column") of statements that name in double quotes a column
// their table lacks ("column" as written). Each must be refused by the engine, as Oracle
// refuses it, never run with the name read as text.
void addCommonMisspeltColumnRows();

// What came of a statement that must fail: the engine's message, or what happened instead
// (the rows a query answered, the rows a change touched, the translator's refusal).
QString engineRefusal(korva::db::Database &db, const QString &sql);

// Data rows (column "sql") of walks that must fail with ORA-01436 once item 1 hangs below
// item 5 (1 -> 4 -> 5 -> 1), whatever they select; :destino is bound to 6, :origem to 1.
void addCommonLoopRows();

} // namespace korva::test
