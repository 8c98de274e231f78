/*
 * Streams rows into a table with PostgreSQL's COPY in text format. The constructor puts the
 * connection into copy mode, add() encodes rows into a buffer that send() passes on in chunks, and
 * finish() sends the rest and learns whether the server accepted it. Until finish() or abandon()
 * has run, the connection can take no other command; an object destroyed before finish() cancels
 * the copy.
 */
#include "PostgresCopy.h"

#include "DatabaseError.h"
#include "PostgresResult.h"
#include "PostgresValues.h"

#include <libpq-fe.h>

namespace korva::db {

namespace {

constexpr qsizetype chunkBytes = 1 << 20; // one PQputCopyData call each

// Unquoted names of the Oracle dialect ignore case, PostgreSQL folds them to lower case.
QByteArray quotedName(const QString &name)
{
    // Orders becomes "orders" in quotes; a quote inside the name is doubled so that it does not
    // end the name.
    return '"' + name.toLower().toUtf8().replace('"', "\"\"") + '"';
}

QByteArray copyCommand(const QString &table, const QStringList &columns)
{
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("a copy into %1 names no column").arg(table));
    QByteArrayList tableParts;
    for (const QString &part : table.split(u'.'))
        tableParts << quotedName(part);
    QByteArrayList columnNames;
    for (const QString &column : columns)
        columnNames << quotedName(column);
    return "COPY " + tableParts.join('.') + " (" + columnNames.join(", ") + ") FROM STDIN";
}

// The text format's escapes: a tab ends a field and a line break a row.
void appendField(QByteArray &out, const QVariant &value)
{
    const std::optional<QByteArray> text = postgresParameterText(value);
    if (!text) {
        // Marks NULL. A text value of the same two characters stays distinct, as its backslash is
        // doubled below.
        out += "\\N";
        return;
    }
    for (const char c : *text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

QString failure(pg_conn *connection, const PostgresResult &result)
{
    return postgresErrorText(result.get(), postgresConnectionMessage(connection));
}

} // namespace

PostgresCopy::PostgresCopy(pg_conn *connection, const QString &table, const QStringList &columns)
    : m_connection(connection), m_columns(columns.size())
{
    const PostgresResult started(PQexec(m_connection, copyCommand(table, columns).constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN)
        throw DatabaseError(failure(m_connection, started));
    m_open = true;
    // The extra quarter leaves room for the row that carries the buffer past the chunk size.
    m_buffer.reserve(chunkBytes + chunkBytes / 4);
}

PostgresCopy::~PostgresCopy()
{
    if (m_open)
        abandon("abandoned by the client");
}

void PostgresCopy::add(const std::vector<QVariant> &row)
{
    if (qsizetype(row.size()) != m_columns) {
        // Ends copy mode before throwing, so the connection can take a rollback or another
        // command.
        abandon("a row of the wrong width");
        throw DatabaseError(QStringLiteral("a row of %1 values for %2 columns").arg(row.size()).arg(m_columns));
    }
    for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            m_buffer += '\t';
        appendField(m_buffer, row[i]);
    }
    m_buffer += '\n';
    // Checked only after a complete row, so a chunk can exceed the limit by up to one row.
    if (m_buffer.size() >= chunkBytes)
        send();
}

void PostgresCopy::send()
{
    if (m_buffer.isEmpty())
        return;
    if (PQputCopyData(m_connection, m_buffer.constData(), int(m_buffer.size())) != 1) {
        // Read before abandon(), whose own calls on the connection can replace the message.
        const QString message = postgresConnectionMessage(m_connection);
        abandon("the data could not be sent");
        throw DatabaseError(message);
    }
    m_buffer.clear();
}

void PostgresCopy::finish()
{
    send();
    // Cleared before the end is sent, so that a throw below does not make the destructor end the
    // copy again.
    m_open = false;
    if (PQputCopyEnd(m_connection, nullptr) != 1)
        throw DatabaseError(postgresConnectionMessage(m_connection));
    const PostgresResult result(PQgetResult(m_connection));
    // libpq takes the next command only after PQgetResult() has returned null; the first result
    // decides success.
    while (PGresult *rest = PQgetResult(m_connection))
        PQclear(rest);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw DatabaseError(failure(m_connection, result));
}

void PostgresCopy::abandon(const char *reason)
{
    m_open = false;
    // A non-null reason makes the server fail the COPY, so none of its rows are kept. The results
    // are discarded, as the caller reports its own error.
    PQputCopyEnd(m_connection, reason);
    while (PGresult *rest = PQgetResult(m_connection))
        PQclear(rest);
}

} // namespace korva::db
