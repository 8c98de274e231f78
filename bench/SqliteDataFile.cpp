/*
 * Decides whether a demo data file can be used again, and makes a new one. inspect() checks
 * existence, size, application_id, user_version and sheet count in that order and stops at the
 * first mismatch. generate() builds the data through GeneratorConnection in a ".part" file, writes
 * the marks that inspect() looks for and then swaps the file in. It replaces what is at the path
 * without looking at it, so the caller has to act on the answer of inspect() first.
 */
#include "SqliteDataFile.h"

#include "BenchError.h"
#include "BenchRecord.h"
#include "Database.h"
#include "DemoLoad.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace korva::bench {

namespace {

constexpr qint32 benchApplicationId = 0x4b425631; // "KBV1" in the file header

// A read-only look into a file, closed on every way out.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &path)
    {
        // A failed open usually still hands out a connection that must be closed, so the
        // destructor closes m_db either way. m_failed makes number() and text() answer nullopt.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            m_failed = true;
    }
    ~ReadOnlyFile() { sqlite3_close(m_db); }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // The first column of the first row; nullopt when the statement fails.
    std::optional<qint64> number(const QByteArray &sql) const
    {
        std::optional<qint64> result;
        firstValue(sql, [&](sqlite3_stmt *row) { result = sqlite3_column_int64(row, 0); });
        return result;
    }
    std::optional<QByteArray> text(const QByteArray &sql) const
    {
        std::optional<QByteArray> result;
        firstValue(sql, [&](sqlite3_stmt *row) {
            result = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(row, 0)), sqlite3_column_bytes(row, 0));
        });
        return result;
    }

private:
    // Calls read only when the statement compiles and gives a first row; otherwise the caller's
    // result stays nullopt, so a missing table and an empty result look the same. read has to copy
    // the value, since the finalize ends the row's life.
    template <typename Read>
    void firstValue(const QByteArray &sql, Read read) const
    {
        if (m_failed)
            return;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            read(statement);
        sqlite3_finalize(statement);
    }

    sqlite3 *m_db = nullptr;
    bool m_failed = false;
};

// A Qt connection of its own with the layer attached; released in reverse order.
class GeneratorConnection {
public:
    // Qt keeps connections by name, and adding a name again replaces the old connection; the UUID
    // keeps this one apart from others.
    explicit GeneratorConnection(const QString &path)
        : m_name(QStringLiteral("korva-bench-generate-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_connection.setDatabaseName(path);
        if (!m_connection.open())
            throw BenchError(QStringLiteral("cannot create %1: %2").arg(path, m_connection.lastError().text()));
        // A file that is written once: no waiting for the disk at every commit.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        m_db = std::make_unique<korva::db::Database>();
        m_db->setHandle(&m_connection);
    }
    ~GeneratorConnection()
    {
        // Qt wants nothing to use a connection when it is removed by name: the layer goes first,
        // and assigning an empty QSqlDatabase drops the handle held here before removeDatabase().
        m_db.reset();
        m_connection.close();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    GeneratorConnection(const GeneratorConnection &) = delete;
    GeneratorConnection &operator=(const GeneratorConnection &) = delete;

    korva::db::Database &db() { return *m_db; }
    void exec(const QString &sql)
    {
        QSqlQuery query(m_connection);
        if (!query.exec(sql))
            throw BenchError(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
    }

private:
    QString m_name;
    QSqlDatabase m_connection;
    std::unique_ptr<korva::db::Database> m_db;
};

} // namespace

SqliteDataFile::SqliteDataFile(const QString &path, int sheets, quint32 seed) : m_path(path), m_sheets(sheets), m_seed(seed) {}

SqliteDataFile::State SqliteDataFile::inspect() const
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return State::Missing;
    // An empty file holds no one's data, so it is Different, not Foreign.
    if (info.isFile() && info.size() == 0)
        return State::Different;
    const ReadOnlyFile file(m_path);
    // A file that cannot be opened or is no SQLite database gives nullopt, which is also unequal
    // to the id and so ends as Foreign.
    if (file.number("PRAGMA application_id") != benchApplicationId)
        return State::Foreign;
    // user_version is a signed 32-bit field, so the seed is compared in the wrapped form that
    // generate() writes: seed 4294967295 is stored as -1.
    if (file.number("PRAGMA user_version") != qint32(m_seed))
        return State::Different;
    // The sheets the scenarios wrote beside the demo data do not count.
    const std::optional<QByteArray> record = file.text("SELECT KEYS FROM " + BenchRecord::table(true).toUtf8() + " WHERE NAME = '"
                                                       + BenchRecord::dataSetName().toUtf8() + "'");
    // The recorded number goes before the row count: with 500 recorded and 520 rows in the table,
    // 500 is compared. A record without a usable number becomes -1, and a count that fails stays
    // nullopt.
    const std::optional<qint64> sheets =
        record ? std::optional<qint64>(QJsonDocument::fromJson(*record).object().value(QStringLiteral("sheets")).toInteger(-1))
               : file.number("SELECT count(*) FROM \"korva_pcp.ficha_tecnica\"");
    return sheets == m_sheets ? State::Ready : State::Different;
}

void SqliteDataFile::generate(QTextStream &log) const
{
    const QString part = m_path + QStringLiteral(".part");
    // Without this, what an interrupted run left behind would be opened and written to again.
    QFile::remove(part);
    log << "the data goes to " << m_path << Qt::endl;
    {
        GeneratorConnection connection(part);
        createDemoDatabase(connection.db(), m_sheets, m_seed, log);
        BenchRecord::put(connection.db(), BenchRecord::dataSetName(), {{QStringLiteral("sheets"), m_sheets}});
        connection.exec(QStringLiteral("PRAGMA user_version = %1").arg(qint32(m_seed)));
        connection.exec(QStringLiteral("PRAGMA application_id = %1").arg(benchApplicationId));
    }
    // The block above has closed the connection, so the file is complete and free to move.
    // QFile::rename() does not overwrite, hence the remove before it.
    QFile::remove(m_path);
    if (!QFile::rename(part, m_path))
        throw BenchError(QStringLiteral("cannot put the generated data at %1").arg(m_path));
}

} // namespace korva::bench
