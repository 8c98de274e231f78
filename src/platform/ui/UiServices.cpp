/*
 * Builds a full set of services, lets each be swapped, and keeps one static pointer to the
 * installed set. An Installation points it at its set and later restores the previous one, so
 * nested scopes should end in reverse order. Errors go to the handler if one is set, else to the
 * message service.
 */
#include "UiServices.h"

#include "ClipboardService.h"
#include "DesktopService.h"
#include "ExecModalService.h"
#include "FileDialogService.h"
#include "MessageBoxService.h"
#include "OpenFileDialog.h"
#include "SystemClipboard.h"
#include "SystemDesktop.h"

#include <QString>
#include <stdexcept>

namespace korva::ui {

namespace {

// The one installed set; see the class comment for why it exists.
UiServices *s_installed = nullptr;

} // namespace

// The message service gets this set before any member is ready, so its constructor may keep the
// reference but not ask for services.
UiServices::UiServices()
    : m_messages(std::make_unique<MessageBoxService>(*this))
    , m_modal(std::make_unique<ExecModalService>())
    , m_clipboard(std::make_unique<SystemClipboard>())
    , m_fileDialog(std::make_unique<OpenFileDialog>(*this))
    , m_desktop(std::make_unique<SystemDesktop>())
{
}

UiServices::~UiServices()
{
    if (s_installed == this)
        s_installed = nullptr;
}

void UiServices::setMessages(std::unique_ptr<MessageService> service)
{
    // A null service is ignored, so the accessors can dereference without a check; the other
    // setters do the same.
    if (service)
        m_messages = std::move(service);
}

void UiServices::setModal(std::unique_ptr<ModalService> service)
{
    if (service)
        m_modal = std::move(service);
}

void UiServices::setClipboard(std::unique_ptr<ClipboardService> service)
{
    if (service)
        m_clipboard = std::move(service);
}

void UiServices::setFileDialog(std::unique_ptr<FileDialogService> service)
{
    if (service)
        m_fileDialog = std::move(service);
}

void UiServices::setDesktop(std::unique_ptr<DesktopService> service)
{
    if (service)
        m_desktop = std::move(service);
}

void UiServices::handleError(const std::exception &error) const
{
    if (m_errorHandler) {
        m_errorHandler(error);
        return;
    }
    m_messages->error(QString::fromUtf8(error.what()));
}

UiServices *UiServices::installed()
{
    return s_installed;
}

UiServices &UiServices::current()
{
    if (!s_installed)
        throw std::logic_error("no window services installed");
    return *s_installed;
}

UiServices::Installation::Installation(UiServices &services)
    : m_previous(s_installed), m_services(&services)
{
    s_installed = &services;
}

UiServices::Installation::~Installation()
{
    // When another set is on top, or this one's destructor already cleared the pointer, it stays
    // as it is.
    if (s_installed == m_services)
        s_installed = m_previous;
}

} // namespace korva::ui
