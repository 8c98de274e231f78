/*
 * Builds the doubles in the initializer list: install() creates one, gives it to m_services and
 * returns the raw pointer behind the typed accessor. m_services is declared first, so it exists
 * when the doubles arrive, and m_installation comes last, so it receives a set that already holds
 * them.
 */
#include "ScriptedUiServices.h"

#include "MemoryClipboard.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"

namespace korva::ui {

namespace {

// Hands the double to the set and keeps a typed pointer to it (the set owns it).
template <typename Double, typename Setter>
Double *install(UiServices &services, Setter setter)
{
    auto owned = std::make_unique<Double>();
    // Taken before the move, which leaves owned empty.
    Double *raw = owned.get();
    (services.*setter)(std::move(owned));
    return raw;
}

} // namespace

ScriptedUiServices::ScriptedUiServices()
    : m_messages(install<ScriptedMessageService>(m_services, &UiServices::setMessages))
    , m_modal(install<ScriptedModalService>(m_services, &UiServices::setModal))
    , m_clipboard(install<MemoryClipboard>(m_services, &UiServices::setClipboard))
    , m_fileDialog(install<ScriptedFileDialog>(m_services, &UiServices::setFileDialog))
    , m_desktop(install<RecordingDesktop>(m_services, &UiServices::setDesktop))
    , m_installation(m_services)
{
}

ScriptedUiServices::~ScriptedUiServices() = default;

} // namespace korva::ui
