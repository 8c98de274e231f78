#include "PostgresStatementCache.h"

#include "DatabaseError.h"
#include "PostgresResult.h"
#include "PostgresStatementScope.h"
#include "PostgresValues.h"

#include <QRegularExpression>
#include <cmath>
#include <libpq-fe.h>

namespace korva::db {

namespace {

constexpr qsizetype cacheLimit = 512;

unsigned int typeOfValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return pgtype::Numeric;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return pgtype::Timestamp;
    case QMetaType::QByteArray:
        return pgtype::Bytea;
    default:
        return pgtype::Text;
    }
}

bool isIntegerType(unsigned int type)
{
    return type == pgtype::Int2 || type == pgtype::Int4 || type == pgtype::Int8;
}

// A number with a fraction bound where the server placed an integer (":a * 10").
bool needsNumeric(unsigned int type, const QVariant &value)
{
    if (!isIntegerType(type) || value.isNull())
        return false;
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
        return false;
    const double d = value.toDouble();
    return std::isfinite(d) && std::floor(d) != d;
}

// "could not determine data type of parameter $3" -> 2
int undeterminedParameter(const QString &message)
{
    static const QRegularExpression number(QStringLiteral("\\$(\\d+)"));
    const QRegularExpressionMatch match = number.match(message);
    return match.hasMatch() ? match.captured(1).toInt() - 1 : -1;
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

QString PostgresStatementCache::widenedKey(const PostgresStatement &base, const QString &text,
                                           const std::vector<QVariant> &binds, std::vector<unsigned int> *types)
{
    QString key;
    for (size_t i = 0; i < base.parameterTypes.size() && i < binds.size(); ++i) {
        if (!needsNumeric(base.parameterTypes[i], binds[i]))
            continue;
        if (key.isEmpty())
            key = text;
        key += QStringLiteral("\x01") + QString::number(i);
    }
    if (types && !key.isEmpty()) {
        *types = base.parameterTypes;
        for (size_t i = 0; i < types->size(); ++i) {
            const bool widen = i < binds.size() && needsNumeric((*types)[i], binds[i]);
            (*types)[i] = widen ? pgtype::Numeric : (*types)[i] == pgtype::Numeric ? pgtype::Numeric : 0;
        }
    }
    return key;
}

PostgresStatement *PostgresStatementCache::find(const QString &text, const std::vector<QVariant> &binds)
{
    PostgresStatement *base = m_statements.find(text);
    if (!base)
        return nullptr;
    const QString key = widenedKey(*base, text, binds, nullptr);
    return key.isEmpty() ? base : m_statements.find(key);
}

PostgresStatement &PostgresStatementCache::statement(const QString &text, const std::vector<QVariant> &binds,
                                                     const std::function<void()> &afterFailure)
{
    PostgresStatement *base = m_statements.find(text);
    if (!base)
        base = &prepare(text, text, std::vector<unsigned int>(binds.size(), 0), binds, afterFailure);
    std::vector<unsigned int> types;
    const QString key = widenedKey(*base, text, binds, &types);
    if (key.isEmpty())
        return *base;
    if (PostgresStatement *widened = m_statements.find(key))
        return *widened;
    return prepare(key, text, types, binds, afterFailure); // the others stay the server's choice
}

PostgresStatement &PostgresStatementCache::prepare(const QString &key, const QString &text,
                                                   std::vector<unsigned int> types, const std::vector<QVariant> &binds,
                                                   const std::function<void()> &afterFailure)
{
    if (m_statements.size() >= size_t(cacheLimit))
        clear();
    PostgresStatement statement;
    statement.name = m_prefix + QByteArray::number(++m_counter);
    const QByteArray utf8 = text.toUtf8();
    for (;;) {
        PostgresResult result(PQprepare(m_connection, statement.name.constData(), utf8.constData(), int(types.size()),
                                        types.empty() ? nullptr : types.data()));
        if (result.succeeded())
            break;
        const QString message = postgresErrorText(result.get(), postgresConnectionMessage(m_connection));
        afterFailure();
        const int index = undeterminedParameter(message);
        if (postgresSqlState(result.get()) == QLatin1String("42P18") && index >= 0 && size_t(index) < types.size()
            && types[size_t(index)] == 0 && size_t(index) < binds.size()) {
            types[size_t(index)] = typeOfValue(binds[size_t(index)]);
            continue;
        }
        throw DatabaseError(message);
    }
    PostgresResult described(PQdescribePrepared(m_connection, statement.name.constData()));
    if (!described.succeeded()) {
        const QString message = postgresErrorText(described.get(), postgresConnectionMessage(m_connection));
        deallocate(statement.name);
        throw DatabaseError(message);
    }
    const int count = PQnparams(described.get());
    for (int i = 0; i < count; ++i)
        statement.parameterTypes.push_back(PQparamtype(described.get(), i));
    return m_statements.insert(key, std::move(statement));
}

void PostgresStatementCache::forget(const QString &text)
{
    const QString widened = text + QStringLiteral("\x01");
    m_statements.eraseIf([&](const QString &key) { return key == text || key.startsWith(widened); },
                         [this](const PostgresStatement &statement) { deallocate(statement.name); });
}

void PostgresStatementCache::clear()
{
    m_statements.clear([this](const PostgresStatement &statement) { deallocate(statement.name); });
}

void PostgresStatementCache::deallocate(const QByteArray &name)
{
    if (PQstatus(m_connection) != CONNECTION_OK || PQtransactionStatus(m_connection) == PQTRANS_INERROR)
        return;
    try {
        PostgresStatementScope scope(m_connection);
        if (postgresTry(m_connection, "DEALLOCATE \"" + name + '"').succeeded())
            scope.release();
    } catch (const DatabaseError &) {
        // A statement the server lost already; nothing to free.
    }
}

} // namespace korva::db
