/*
 * Prepares statements on the server and keeps them by text, with one variant per list of bound
 * types. statement() returns a matching variant or goes through prepare(), which tries the values'
 * own types first, then leaves the types to the server and lets widenNumbers() turn integer places
 * back to numeric. Each attempt is a tryPrepare(), which also asks the server for the parameter
 * types it settled on. Inside a transaction a failed attempt blocks later commands until it is
 * undone, so afterFailure has to restore the connection. The destructor sends DEALLOCATE, so the
 * connection must outlive the cache.
 */
#include "PostgresStatementCache.h"

#include "DatabaseError.h"
#include "PostgresResult.h"
#include "PostgresStatementScope.h"
#include "PostgresValues.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace korva::db {

namespace {

constexpr qsizetype cacheLimit = 512;

bool isIntegerType(unsigned int type)
{
    return type == pgtype::Int2 || type == pgtype::Int4 || type == pgtype::Int8;
}

// The parameter a failed PREPARE could not type ("could not determine data type of
// parameter $3" -> 2: nothing says its type, or two places disagree); -1 for other failures.
int untypedParameter(const pg_result *result, const QString &message)
{
    const QString state = postgresSqlState(result);
    if (state != QLatin1String("42P18") && state != QLatin1String("42P08"))
        return -1;
    static const QRegularExpression number(QStringLiteral("\\$(\\d+)"));
    const QRegularExpressionMatch match = number.match(message);
    return match.hasMatch() ? match.captured(1).toInt() - 1 : -1;
}

// Compares by type and not by value: 5 and 7 share a statement, while 5 and the text '5' get one
// each.
bool typesMatch(const std::vector<unsigned int> &types, const std::vector<QVariant> &binds)
{
    if (types.size() != binds.size())
        return false;
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i] != postgresTypeOfValue(binds[i]))
            return false;
    }
    return true;
}

} // namespace

PostgresStatementCache::PostgresStatementCache(pg_conn *connection, QByteArray prefix)
    : m_connection(connection), m_prefix(std::move(prefix))
{
}

PostgresStatementCache::~PostgresStatementCache()
{
    clear();
}

PostgresStatement *PostgresStatementCache::find(const QString &text, const std::vector<QVariant> &binds)
{
    Variants *variants = m_statements.find(text);
    if (!variants)
        return nullptr;
    for (PostgresStatement &statement : *variants) {
        if (typesMatch(statement.boundTypes, binds))
            return &statement;
    }
    return nullptr;
}

PostgresStatement &PostgresStatementCache::statement(const QString &text, const std::vector<QVariant> &binds,
                                                     const std::function<void()> &afterFailure)
{
    if (PostgresStatement *found = find(text, binds))
        return *found;
    // Emptying the cache invalidates the references handed out before, so a caller must not keep
    // one across a later call.
    if (m_statements.size() >= size_t(cacheLimit))
        clear();
    std::vector<unsigned int> boundTypes;
    boundTypes.reserve(binds.size());
    for (const QVariant &value : binds)
        boundTypes.push_back(postgresTypeOfValue(value));
    // Prepared before the text is entered, so a throw leaves no empty entry behind.
    PostgresStatement prepared = prepare(text, boundTypes, afterFailure);
    Variants *variants = m_statements.find(text);
    if (!variants)
        variants = &m_statements.insert(text, Variants());
    variants->push_back(std::move(prepared));
    return variants->back();
}

PostgresStatement PostgresStatementCache::prepare(const QString &text, const std::vector<unsigned int> &boundTypes,
                                                  const std::function<void()> &afterFailure)
{
    const QByteArray utf8 = text.toUtf8();
    PostgresStatement statement;
    // The variant is filed under the values' types even when the server took others; otherwise
    // find() would miss it next time.
    statement.boundTypes = boundTypes;
    std::vector<unsigned int> types = boundTypes;
    QString failure;
    if (tryPrepare(utf8, types, statement, afterFailure, &failure))
        return statement;
    // Oracle would convert the value where its place wants another type ("id = :v" with
    // :v = '5'): untyped, each parameter takes the type of its place.
    types.assign(boundTypes.size(), 0);
    if (!tryPrepare(utf8, types, statement, afterFailure, &failure))
        throw DatabaseError(failure);
    widenNumbers(utf8, types, statement, afterFailure);
    return statement;
}

bool PostgresStatementCache::tryPrepare(const QByteArray &text, std::vector<unsigned int> &types,
                                        PostgresStatement &statement, const std::function<void()> &afterFailure,
                                        QString *failure)
{
    // A new number for each call; retries in the loop can reuse the name because a failed PREPARE
    // leaves no statement.
    statement.name = m_prefix + QByteArray::number(++m_counter);
    // Ends because each retry fixes one parameter that was still 0: with types {0, 0} and an error
    // on $2, index 1 gets its bound type and the next attempt runs with {0, numeric}.
    for (;;) {
        PostgresResult result(PQprepare(m_connection, statement.name.constData(), text.constData(), int(types.size()),
                                        types.empty() ? nullptr : types.data()));
        if (result.succeeded())
            break;
        *failure = postgresErrorText(result.get(), postgresConnectionMessage(m_connection));
        // Has to run before the next attempt; the error text is already copied, since commands
        // sent by the callback can replace the connection's message.
        afterFailure();
        const int index = untypedParameter(result.get(), *failure);
        if (index < 0 || size_t(index) >= types.size() || types[size_t(index)] != 0)
            return false;
        const unsigned int bound = statement.boundTypes[size_t(index)];
        types[size_t(index)] = bound != 0 ? bound : pgtype::Text;
    }
    PostgresResult described(PQdescribePrepared(m_connection, statement.name.constData()));
    if (!described.succeeded()) {
        const QString message = postgresErrorText(described.get(), postgresConnectionMessage(m_connection));
        deallocate(statement.name);
        throw DatabaseError(message);
    }
    statement.parameterTypes.clear();
    for (int i = 0; i < PQnparams(described.get()); ++i)
        statement.parameterTypes.push_back(PQparamtype(described.get(), i));
    return true;
}

// A number bound where the untyped statement placed an integer (":a * 10") would fail
// on a fraction: such parameters become numeric when the statement allows it.
void PostgresStatementCache::widenNumbers(const QByteArray &text, std::vector<unsigned int> types,
                                          PostgresStatement &statement, const std::function<void()> &afterFailure)
{
    bool widened = false;
    for (size_t i = 0; i < types.size() && i < statement.parameterTypes.size(); ++i) {
        // With :a * 10 the server takes an integer for :a; a bound 2.5 has the type numeric, so
        // the statement is prepared again with numeric there.
        if (statement.boundTypes[i] == pgtype::Numeric && isIntegerType(statement.parameterTypes[i])) {
            types[i] = pgtype::Numeric;
            widened = true;
        }
    }
    if (!widened)
        return;
    PostgresStatement wide;
    wide.boundTypes = statement.boundTypes;
    QString failure;
    if (!tryPrepare(text, types, wide, afterFailure, &failure))
        return; // the place needs an integer; whole numbers still fit it
    // Only once the wider one exists is the first given up.
    deallocate(statement.name);
    statement = std::move(wide);
}

void PostgresStatementCache::forget(const QString &text)
{
    m_statements.eraseIf([&](const QString &key) { return key == text; },
                         [this](Variants &variants) { deallocateAll(variants); });
}

void PostgresStatementCache::clear()
{
    m_statements.clear([this](Variants &variants) { deallocateAll(variants); });
}

void PostgresStatementCache::deallocateAll(Variants &variants)
{
    for (const PostgresStatement &statement : variants)
        deallocate(statement.name);
}

void PostgresStatementCache::deallocate(const QByteArray &name)
{
    // A failed transaction refuses DEALLOCATE, and a broken connection has lost its statements
    // anyway.
    if (PQstatus(m_connection) != CONNECTION_OK || PQtransactionStatus(m_connection) == PQTRANS_INERROR)
        return;
    try {
        // A DEALLOCATE that fails inside a transaction would abort it; the scope limits that to
        // its savepoint.
        PostgresStatementScope scope(m_connection);
        if (postgresTry(m_connection, "DEALLOCATE \"" + name + '"').succeeded())
            scope.release();
    } catch (const DatabaseError &) {
        // A statement the server lost already; nothing to free.
    }
}

} // namespace korva::db
