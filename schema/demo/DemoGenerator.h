#pragma once

#include <QtGlobal>

namespace korva::db {
class Database;
}

namespace korva::demo {

struct DemoOptions {
    int sheets = 300;
    quint32 seed = 20261215;
};

// Fills a database that has the module's schema with demo data: units, materials,
// processes, colours, companies, users, technical sheets with their items and
// details, and products. Everything is written in one transaction, in bulk (COPY on
// PostgreSQL); the same options give the same rows on every engine.
void loadDemo(korva::db::Database &db, const DemoOptions &options);

} // namespace korva::demo
