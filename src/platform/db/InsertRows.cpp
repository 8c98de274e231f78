/*
 * Writes a set of rows into one table, by the engine's bulk copy where it accepts the job and
 * otherwise by a prepared INSERT run once per row. Names and row widths are checked first, so bad
 * input throws before anything is written. The row-by-row path runs in the caller's transaction,
 * or in one opened and ended here.
 */
#include "InsertRows.h"

#include "Database.h"
#include "DatabaseError.h"
#include "SqlEngine.h"
#include "Translation.h"
#include "WriteBatch.h"

#include <QRegularExpression>

namespace korva::db {

namespace {

// Names go into the statement's text: plain identifiers only (a table may name its schema).
void checkName(const QString &name, bool withSchema)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    const QStringList parts = name.split(u'.');
    bool valid = parts.size() <= (withSchema ? 2 : 1);
    // An empty part fails the pattern too, so "a..b" and "a." are refused along with "a.b.c".
    for (const QString &part : parts)
        valid = valid && plain.match(part).hasMatch();
    if (!valid)
        throw DatabaseError(QStringLiteral("'%1' is no %2 name to insert into").arg(name, withSchema ? QStringLiteral("table") : QStringLiteral("column")));
}

// Binds :v1 ... :vN, one per column; the engine's order of them as column numbers.
QString insertStatement(const QString &table, const QStringList &columns)
{
    QStringList binds;
    for (qsizetype i = 0; i < columns.size(); ++i)
        binds << QStringLiteral(":v%1").arg(i + 1);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                 binds.join(QStringLiteral(", ")));
}

// Expects one character before the number: "v3" gives 2, the third column counted from zero. A
// parameter the engine lists twice gets two entries.
std::vector<qsizetype> columnOrder(const QStringList &paramNames)
{
    std::vector<qsizetype> order;
    for (const QString &name : paramNames)
        order.push_back(name.mid(1).toLongLong() - 1);
    return order;
}

void insertOneByOne(Database &db, const QString &table, const QStringList &columns,
                    const std::vector<std::vector<QVariant>> &rows)
{
    const TranslationPtr insert = db.prepare(insertStatement(table, columns));
    const std::vector<qsizetype> order = columnOrder(insert->sql.paramNames);
    WriteBatch batch(db.engine());
    std::vector<QVariant> binds(order.size());
    for (const std::vector<QVariant> &row : rows) {
        for (size_t i = 0; i < order.size(); ++i)
            binds[i] = row[size_t(order[i])];
        db.execPrepared(insert, binds);
    }
    // Reached only when every row has run; an exception leaves the batch without it.
    batch.keep();
}

} // namespace

void insertRows(Database &db, const QString &table, const QStringList &columns,
                const std::vector<std::vector<QVariant>> &rows)
{
    checkName(table, true);
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("an insert into %1 names no column").arg(table));
    for (const QString &column : columns)
        checkName(column, false);
    // insertOneByOne() indexes the rows without checking, so a short row must be stopped here.
    for (const std::vector<QVariant> &row : rows)
        if (qsizetype(row.size()) != columns.size())
            throw DatabaseError(QStringLiteral("a row of %1 values for the %2 columns of %3")
                                    .arg(row.size())
                                    .arg(columns.size())
                                    .arg(table));
    // A false from copyRows() means falling through to single inserts; an exception from it goes
    // straight to the caller.
    if (rows.empty() || db.engine().copyRows(table, columns, rows))
        return;
    // Outside a transaction the rows still stand or fall together.
    const bool own = !db.inTransaction();
    if (own)
        db.startTransaction();
    try {
        insertOneByOne(db, table, columns, rows);
        if (own)
            db.commit();
    } catch (...) {
        // commit() is inside the try as well, so the transaction may already be over when it
        // throws. A caller's transaction is left for the caller to end.
        if (own && db.inTransaction())
            db.rollback();
        throw;
    }
}

} // namespace korva::db
