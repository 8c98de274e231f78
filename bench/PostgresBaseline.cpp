/*
 * Runs reads and updates through libpq on a connection it borrows and never closes. A read sends
 * its binds as text or bytes, receives the complete result and goes over each cell to build
 * totals. The update path prepares once and executes once per row, and leaves the transaction to
 * the caller through begin, commit and rollback. Any unexpected result status becomes a
 * BenchError, and the result is still cleared.
 */
#include "PostgresBaseline.h"

#include "BenchError.h"

#include <cstdlib>
#include <libpq-fe.h>

namespace korva::bench {

namespace {

// Type oids of the numbers PostgreSQL sends (pg_type.h).
bool isNumberType(Oid type)
{
    // These are int8, int2, int4, float4, float8 and numeric; a value of another type adds to the
    // bytes but not to the sum.
    return type == 20 || type == 21 || type == 23 || type == 700 || type == 701 || type == 1700;
}

constexpr Oid byteaType = 17;

// A result, cleared on every way out.
class Result {
public:
    // Takes ownership. A null result is fine here: PQclear ignores it and PQresultStatus reports
    // it as a fatal error, so expect throws.
    explicit Result(PGresult *result) : m_result(result) {}
    ~Result() { PQclear(m_result); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    PGresult *get() const { return m_result; }

    void expect(ExecStatusType status, pg_conn *connection) const
    {
        if (PQresultStatus(m_result) != status)
            throw BenchError(QStringLiteral("libpq: %1").arg(QString::fromUtf8(PQerrorMessage(connection)).trimmed()));
    }

private:
    PGresult *m_result;
};

void readValue(PGresult *result, int row, int column, RowTotals &totals)
{
    if (PQgetisnull(result, row, column))
        return;
    const char *text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    const Oid type = PQftype(result, column);
    if (isNumberType(type)) {
        totals.numberSum += std::strtod(text, nullptr);
        // Eight bytes whatever the text's length, so the total measures values and not their
        // decimal digits.
        totals.rawBytes += 8;
        ++totals.values;
        return;
    }
    // bytea arrives as "\x" and two hex digits per byte.
    totals.rawBytes += type == byteaType ? (length - 2) / 2 : length;
    // Empty text is not counted as a value, in line with PlainValue::from, which makes it null.
    if (length > 0)
        ++totals.values;
}

// A row of binds in the form PQexecParams takes them.
class BindTexts {
public:
    explicit BindTexts(const PlainRow &row)
    {
        for (const PlainValue &value : row) {
            m_texts.push_back(value.text());
            m_lengths.push_back(int(m_texts.back().size()));
            // Format 1 sends a blob as raw bytes and 0 sends text. libpq needs the lengths only
            // for the binary ones.
            m_formats.push_back(value.kind == PlainValue::Kind::Blob ? 1 : 0);
        }
        // A null pointer is how libpq takes an SQL null. The others point into m_texts, so this
        // object must outlive the call that uses them.
        for (size_t i = 0; i < row.size(); ++i)
            m_values.push_back(row[i].kind == PlainValue::Kind::Null ? nullptr : m_texts[i].constData());
    }
    int count() const { return int(m_values.size()); }
    const char *const *values() const { return m_values.data(); }
    const int *lengths() const { return m_lengths.data(); }
    const int *formats() const { return m_formats.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char *> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};

} // namespace

RowTotals PostgresBaseline::readAll(const QString &engineSql, const PlainRow &binds)
{
    const QByteArray sql = engineSql.toUtf8();
    const BindTexts texts(binds);
    // No parameter types are given, so the server infers them; the final 0 asks for results as
    // text, which readValue depends on. The whole result is in memory when the call returns.
    const Result result(PQexecParams(m_connection, sql.constData(), texts.count(), nullptr, texts.values(),
                                     texts.lengths(), texts.formats(), 0));
    result.expect(PGRES_TUPLES_OK, m_connection);
    RowTotals totals;
    const int rows = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    for (int r = 0; r < rows; ++r) {
        ++totals.rows;
        for (int c = 0; c < columns; ++c)
            readValue(result.get(), r, c, totals);
    }
    return totals;
}

void PostgresBaseline::command(const char *sql)
{
    const Result result(PQexec(m_connection, sql));
    result.expect(PGRES_COMMAND_OK, m_connection);
}

void PostgresBaseline::begin()
{
    command("BEGIN ISOLATION LEVEL READ COMMITTED");
}

void PostgresBaseline::commit()
{
    command("COMMIT");
}

void PostgresBaseline::rollback()
{
    command("ROLLBACK");
}

void PostgresBaseline::updateEach(const QString &engineSql, const std::vector<PlainRow> &rows)
{
    const QByteArray sql = engineSql.toUtf8();
    // The first row sets the parameter count, so every row must have that many values.
    const int count = rows.empty() ? 0 : int(rows.front().size());
    // The empty name is libpq's unnamed statement, which the next unnamed prepare replaces.
    const Result prepared(PQprepare(m_connection, "", sql.constData(), count, nullptr));
    prepared.expect(PGRES_COMMAND_OK, m_connection);
    // These buffers are reused for all rows; each pass overwrites every slot before executing.
    std::vector<QByteArray> texts(static_cast<size_t>(count));
    std::vector<const char *> values(static_cast<size_t>(count));
    std::vector<int> lengths(static_cast<size_t>(count));
    std::vector<int> formats(static_cast<size_t>(count));
    for (const PlainRow &row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            texts[i] = row[i].text();
            values[i] = row[i].kind == PlainValue::Kind::Null ? nullptr : texts[i].constData();
            lengths[i] = int(texts[i].size());
            formats[i] = row[i].kind == PlainValue::Kind::Blob ? 1 : 0;
        }
        const Result result(PQexecPrepared(m_connection, "", count, values.data(), lengths.data(), formats.data(), 0));
        result.expect(PGRES_COMMAND_OK, m_connection);
        // The affected row count comes as text; a key that matches no row, or several, stops the
        // run here.
        if (qstrcmp(PQcmdTuples(result.get()), "1") != 0)
            throw BenchError(QStringLiteral("the plain UPDATE changed %1 rows, not 1").arg(QString::fromLatin1(PQcmdTuples(result.get()))));
    }
}

} // namespace korva::bench
