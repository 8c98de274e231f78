#pragma once

#include <QString>

namespace korva::db {

// The engine's own objects in the schema public: the one-row table dual, the table of
// role passwords, the session numbers, and the functions through which the translated
// statements keep Oracle's behaviour (ora_concat, ora_to_number, ...). Each may run
// again: it replaces the functions and adds what is missing.
QString postgresSystemObjects();

} // namespace korva::db
