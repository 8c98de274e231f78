#pragma once

#include "ScriptedUiServices.h"

#include <QString>
#include <memory>

namespace korva {
class TDataModule_Library;
class TF_PesquisaGlobal5;
} // namespace korva

namespace korva::db {
class Database;
}

namespace korva::bench {

// The module's windows' world on the bench's connection, for as long as it lives: the
// data module with Database1 attached to that connection, the search dialog, and
// scripted window services (message boxes answered from a script, modal windows run
// by a scripted step), as in the window tests.
class ModuleSessionScope {
public:
    explicit ModuleSessionScope(korva::db::Database &bench);
    ~ModuleSessionScope();
    ModuleSessionScope(const ModuleSessionScope &) = delete;
    ModuleSessionScope &operator=(const ModuleSessionScope &) = delete;

    korva::ui::ScriptedUiServices &ui() { return m_ui; }
    // Throws BenchError naming the message boxes shown since the last call, if any,
    // and forgets them; what says what was being done.
    void expectNoMessages(const QString &what);

private:
    korva::ui::ScriptedUiServices m_ui;
    std::unique_ptr<korva::TDataModule_Library> m_dataModule;
    std::unique_ptr<korva::TF_PesquisaGlobal5> m_search;
};

} // namespace korva::bench
