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

// The module's world on the bench's connection, for the scenarios that drive its
// windows: the data module with Database1 attached to the bench's session, the search
// dialog, and scripted window services (messages, modal windows, file dialogs)
// installed for the object's lifetime.
class BenchModule {
public:
    explicit BenchModule(korva::db::Database &bench);
    ~BenchModule();
    BenchModule(const BenchModule &) = delete;
    BenchModule &operator=(const BenchModule &) = delete;

    korva::ui::ScriptedUiServices &ui() { return m_ui; }
    // Every message box shown so far, joined; empty when none was.
    QString shownMessages();

private:
    korva::ui::ScriptedUiServices m_ui;
    std::unique_ptr<korva::TDataModule_Library> m_dataModule;
    std::unique_ptr<korva::TF_PesquisaGlobal5> m_search;
};

} // namespace korva::bench
