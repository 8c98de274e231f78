#pragma once

#include <QTextStream>

namespace korva::db {
class Database;
}

namespace korva::bench {

// Creates the module's schema and loads the demo data into the database the layer is
// attached to, printing how long each step took: the load's time is the one to set
// beside the other engine's.
void createDemoDatabase(korva::db::Database &db, int sheets, quint32 seed, QTextStream &log);

} // namespace korva::bench
