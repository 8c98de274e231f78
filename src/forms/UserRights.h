#pragma once

#include <QString>

namespace korva::db {
class Database;
}

namespace korva::forms {

// The logged-in user's restrictions as the browse window and the record editor read
// them from the server: true = the user may not insert / change / delete.
struct UserRights {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    static const QString Statement;

    // Runs Statement on the module's session ("Data_Base"); a flag is set exactly
    // when its column is 1. Errors reach the caller; the query goes in every case.
    static UserRights read();
    static UserRights read(korva::db::Database &database);
};

} // namespace korva::forms
