#pragma once

namespace korva::db {

// Target of the translation: the statements are written for Oracle.
enum class Dialect { Sqlite, Postgres, Oracle };

} // namespace korva::db
