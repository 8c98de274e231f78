/*
 * Publishes the data module and the search dialog through global pointers, and withdraws them in
 * reverse order; two scopes alive at once would overwrite each other's globals.
 */
#include "ModuleSessionScope.h"

#include "BenchError.h"

#include "C_PesquisaGlobal5.h"
#include "Database.h"
#include "ScriptedMessageService.h"
#include "U_Datamodule_Library.h"

namespace korva::bench {

ModuleSessionScope::ModuleSessionScope(korva::db::Database &bench)
    : m_dataModule(std::make_unique<korva::TDataModule_Library>(QString()))
{
    korva::DataModule_Library = m_dataModule.get();
    // Attached before the search dialog is built, so its constructor already finds a connected
    // data module.
    m_dataModule->Database1.setHandle(bench.handle());
    m_search = std::make_unique<korva::TF_PesquisaGlobal5>();
    korva::F_PesquisaGlobal5 = m_search.get();
}

ModuleSessionScope::~ModuleSessionScope()
{
    korva::F_PesquisaGlobal5 = nullptr;
    m_search.reset();
    korva::DataModule_Library = nullptr;
    m_dataModule->Database1.setHandle(nullptr);
}

void ModuleSessionScope::expectNoMessages(const QString &what)
{
    const QStringList shown = m_ui.messages().texts();
    // Cleared before the throw, so a later call does not report these messages again.
    m_ui.messages().clear();
    if (!shown.isEmpty())
        throw BenchError(QStringLiteral("%1 showed: %2").arg(what, shown.join(u' ')));
}

} // namespace korva::bench
