/*
 * Creates the schema first and then loads the rows into it, timing the two steps separately so
 * that the cost of the load is not mixed with that of the tables. An exception from either step
 * passes to the caller, and the closing line is then not printed.
 */
#include "DemoLoad.h"

#include "BenchReport.h"
#include "Database.h"
#include "DemoGenerator.h"
#include "SchemaScripts.h"
#include "SqlEngine.h"
#include "Stopwatch.h"

namespace korva::bench {

void createDemoDatabase(korva::db::Database &db, int sheets, quint32 seed, QTextStream &log)
{
    const QString engine = db.engine().dialect() == korva::db::Dialect::Postgres ? QStringLiteral("PostgreSQL")
                                                                                 : QStringLiteral("SQLite");
    // Qt::endl flushes, so the message is visible while the generation runs.
    log << "generating " << sheets << " sheets (seed " << seed << ") into the " << engine << " database ..." << Qt::endl;
    const Stopwatch schemaClock;
    korva::schema::createSchema(db);
    const Lap schema = schemaClock.lap();
    const Stopwatch loadClock;
    korva::demo::loadDemo(db, {sheets, seed});
    const Lap load = loadClock.lap();
    // CPU time covers this thread only, so waiting for a database server shows up in the wall time
    // alone.
    log << engine << ": schema created in " << BenchReport::duration(schema.wall) << ", demo data loaded in "
        << BenchReport::duration(load.wall) << " (cpu of this thread " << BenchReport::duration(load.cpu) << ")" << Qt::endl;
}

} // namespace korva::bench
