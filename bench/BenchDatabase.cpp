/*
 * Opens the data set a run asks for, generating it if needed, and attaches the database layer to
 * it. The address picks the branch: SQLite goes through a Qt connection owned here and lent to the
 * layer, PostgreSQL through the layer's own. A stored record of the sheet count keeps sheets added
 * by scenarios from being taken for demo data. Data that does not fit the request is refused or,
 * in a SQLite file the bench made, generated again.
 */
#include "BenchDatabase.h"

#include "BenchError.h"
#include "BenchOptions.h"
#include "BenchRecord.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DemoLoad.h"
#include "SqlEngine.h"
#include "SqliteDataFile.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

namespace korva::bench {

// Qt keeps connections by name for the whole process, and adding one under a used name replaces
// the old one, so each object makes a name of its own.
BenchDatabase::BenchDatabase(const BenchOptions &options, QTextStream &log)
    : m_connectionName(QStringLiteral("korva-bench-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QString uri = options.database;
    if (uri.startsWith(QLatin1String("postgresql://")) || uri.startsWith(QLatin1String("postgres://")))
        openPostgres(options, log);
    else if (uri.isEmpty() || uri.startsWith(QLatin1String("sqlite:")))
        openSqlite(options, log);
    else
        throw BenchError(QStringLiteral("--database takes sqlite:PATH or postgresql://..., not '%1'").arg(uri));
}

BenchDatabase::~BenchDatabase()
{
    // The layer goes first, as it borrows the connection. The member must then let go of its copy,
    // since Qt wants no QSqlDatabase left on a connection when removeDatabase is called; with
    // PostgreSQL the member was never valid.
    if (m_db)
        m_db->close();
    m_db.reset();
    if (m_connection.isValid()) {
        m_connection.close();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QVariant BenchDatabase::driverHandle() const
{
    const QSqlDatabase *connection = m_db->handle();
    return connection ? connection->driver()->handle() : QVariant();
}

void BenchDatabase::openSqlite(const BenchOptions &options, QTextStream &log)
{
    // An empty option is still empty after the cut and takes the temporary file, like a bare
    // sqlite: prefix.
    QString path = options.database.mid(int(qstrlen("sqlite:")));
    if (path.isEmpty()) {
        m_temporary = std::make_unique<QTemporaryDir>();
        if (!m_temporary->isValid())
            throw BenchError(QStringLiteral("no temporary folder for the data set"));
        path = m_temporary->filePath(QStringLiteral("korva-bench.sqlite"));
    }
    // ~/a.sqlite becomes the home folder plus /a.sqlite; shells usually leave a tilde after
    // sqlite: as it stands.
    path = QDir::cleanPath(path.startsWith(QLatin1String("~/")) ? QDir::homePath() + path.mid(1) : path);
    const SqliteDataFile file(path, options.sheets, options.seed);
    switch (file.inspect()) {
    case SqliteDataFile::State::Ready:
        log << "reusing " << path << " (" << options.sheets << " sheets, seed " << options.seed << ")" << Qt::endl;
        break;
    case SqliteDataFile::State::Foreign:
        throw BenchError(QStringLiteral("%1 was not made by korva-bench; it stays as it is (choose another file)").arg(path));
    case SqliteDataFile::State::Missing:
    case SqliteDataFile::State::Different:
        file.generate(log);
        break;
    }
    attachSqlite(path);
    recordDataSet(options.sheets);
    m_description = QStringLiteral("SQLite %1, %2 sheets (seed %3)").arg(path).arg(options.sheets).arg(options.seed);
}

void BenchDatabase::attachSqlite(const QString &path)
{
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_connection.setDatabaseName(path);
    if (!m_connection.open())
        throw BenchError(QStringLiteral("cannot open %1: %2").arg(path, m_connection.lastError().text()));
    m_db = std::make_unique<korva::db::Database>();
    // The layer gets the member's address, so the connection must stay in place while m_db uses
    // it.
    m_db->setHandle(&m_connection);
    m_dialect = m_db->engine().dialect();
}

void BenchDatabase::openPostgres(const BenchOptions &options, QTextStream &log)
{
    m_db = std::make_unique<korva::db::Database>();
    m_db->setParams({QStringLiteral("SERVER NAME=") + options.database});
    try {
        m_db->open();
    } catch (const korva::db::DatabaseError &error) {
        throw BenchError(QStringLiteral("the database layer cannot open the PostgreSQL database: %1").arg(error.message()));
    }
    m_dialect = m_db->engine().dialect();
    // -1 means the count could not be read, 0 that there are no sheets; both lead to generating
    // the data.
    int sheets = -1;
    try {
        sheets = sheetCount();
    } catch (const korva::db::DatabaseError &) {
        // No schema yet: generated below.
    }
    if (sheets > 0 && sheets != options.sheets)
        throw BenchError(QStringLiteral("the PostgreSQL database holds %1 sheets, not %2: use an empty database or --sheets %1")
                             .arg(sheets)
                             .arg(options.sheets));
    if (sheets <= 0) {
        createDemoDatabase(*m_db, options.sheets, options.seed, log);
        recordDataSet(options.sheets);
    } else {
        log << "reusing the PostgreSQL database's " << sheets << " sheets (its seed cannot be checked)" << Qt::endl;
    }
    m_description = QStringLiteral("PostgreSQL, %1 sheets").arg(options.sheets);
}

// With a record of 400 demo sheets and 500 more added by a scenario, count(*) would give 900 and
// the next run would be refused.
int BenchDatabase::sheetCount()
{
    // The sheets the scenarios wrote beside the demo data do not count.
    if (const auto record = BenchRecord::find(*m_db, BenchRecord::dataSetName()))
        return record->value(QStringLiteral("sheets")).toInt();
    auto cursor = m_db->openQuery(QStringLiteral("select count(*) n from korva_pcp.ficha_tecnica"));
    return cursor->next() ? cursor->value(0).toInt() : 0;
}

void BenchDatabase::recordDataSet(int sheets)
{
    // A data set made before the record was kept gets it before any scenario writes.
    if (!BenchRecord::find(*m_db, BenchRecord::dataSetName()))
        BenchRecord::put(*m_db, BenchRecord::dataSetName(), {{QStringLiteral("sheets"), sheets}});
}

} // namespace korva::bench
