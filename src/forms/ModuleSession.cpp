/*
 * Reaches the database and the language dispatcher through the global data module pointer, which
 * is tested on every call: without a module, one lookup returns null, the other throws, and the
 * language link is skipped.
 */
#include "ModuleSession.h"

#include "EKorvaError.h"
#include "TranslationTable.h"
#include "U_Datamodule_Library.h"

namespace korva::forms {

korva::db::Database *ModuleSession::database()
{
    return korva::DataModule_Library ? &korva::DataModule_Library->Database1 : nullptr;
}

korva::db::Database &ModuleSession::requireDatabase()
{
    if (!korva::DataModule_Library)
        throw korva::EKorvaError(QStringLiteral("DataModule_Library não existe."));
    return korva::DataModule_Library->Database1;
}

void ModuleSession::attachLanguage(korva::i18n::TranslationTable &table)
{
    if (korva::DataModule_Library)
        table.setDispatcher(&korva::DataModule_Library->siLangDispatcher_Main);
}

} // namespace korva::forms
