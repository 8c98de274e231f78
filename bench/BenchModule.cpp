/*
 * Puts the module's global data module and search dialog on the bench's connection for this
 * object's lifetime. The dialog is created after Database1 has its handle and destroyed before it
 * loses it; each global is cleared before its object goes.
 */
#include "BenchModule.h"

#include "C_PesquisaGlobal5.h"
#include "Database.h"
#include "ScriptedMessageService.h"
#include "U_Datamodule_Library.h"

namespace korva::bench {

BenchModule::BenchModule(korva::db::Database &bench)
    : m_dataModule(std::make_unique<korva::TDataModule_Library>(QString()))
{
    korva::DataModule_Library = m_dataModule.get();
    m_dataModule->Database1.setHandle(bench.handle());
    m_search = std::make_unique<korva::TF_PesquisaGlobal5>();
    korva::F_PesquisaGlobal5 = m_search.get();
}

BenchModule::~BenchModule()
{
    korva::F_PesquisaGlobal5 = nullptr;
    m_search.reset();
    korva::DataModule_Library = nullptr;
    m_dataModule->Database1.setHandle(nullptr);
}

QString BenchModule::shownMessages()
{
    return m_ui.messages().texts().join(u' ');
}

} // namespace korva::bench
