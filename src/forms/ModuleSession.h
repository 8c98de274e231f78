#pragma once

namespace korva::db {
class Database;
}
namespace korva::i18n {
class TranslationTable;
}

namespace korva::forms {

// The data module's objects as the framework windows reach them: the session every
// query names ("Data_Base") and the module's language switch.
struct ModuleSession {
    // Database1 while the data module exists, nullptr otherwise.
    static korva::db::Database *database();
    // The same, or EKorvaError when there is no data module.
    static korva::db::Database &requireDatabase();
    // Links the window's translation table to the module's dispatcher when the data
    // module exists; without it the table stays in its first language.
    static void attachLanguage(korva::i18n::TranslationTable &table);
};

} // namespace korva::forms
