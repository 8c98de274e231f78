#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace korva::ui {

class ClipboardService;
class DesktopService;
class FileDialogService;
class MessageService;
class ModalService;

// The window services of one application run: message boxes, modal display, the
// clipboard, the file dialog, the desktop's viewer, and the handler of errors that
// escape an event handler.
//
// Why one installed set and not a parameter of every window: Qt calls our event
// handlers from its own loop, where nothing of ours can be handed along, and the
// same services are needed from the innermost control up to the error dialog. So
// exactly one set is reachable from everywhere, through current(). Whoever owns the
// application's lifetime creates a set and installs it for a scope (the module at
// load, each test with its doubles); Installation puts the previous set back, so
// nothing points to services that no longer exist.
class UiServices {
public:
    using ErrorHandler = std::function<void(const std::exception &)>;

    UiServices(); // the real implementations
    ~UiServices();
    UiServices(const UiServices &) = delete;
    UiServices &operator=(const UiServices &) = delete;

    MessageService &messages() const { return *m_messages; }
    ModalService &modal() const { return *m_modal; }
    ClipboardService &clipboard() const { return *m_clipboard; }
    FileDialogService &fileDialog() const { return *m_fileDialog; }
    DesktopService &desktop() const { return *m_desktop; }

    void setMessages(std::unique_ptr<MessageService> service);
    void setModal(std::unique_ptr<ModalService> service);
    void setClipboard(std::unique_ptr<ClipboardService> service);
    void setFileDialog(std::unique_ptr<FileDialogService> service);
    void setDesktop(std::unique_ptr<DesktopService> service);

    // The unhandled-error handler. Until one is set, an error is shown in a plain
    // error box through messages().
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }
    void resetErrorHandler() { m_errorHandler = nullptr; }
    void handleError(const std::exception &error) const;

    // The installed set; current() throws std::logic_error when none is installed.
    static UiServices *installed();
    static UiServices &current();

    class Installation {
    public:
        explicit Installation(UiServices &services);
        ~Installation();
        Installation(const Installation &) = delete;
        Installation &operator=(const Installation &) = delete;

    private:
        UiServices *m_previous;
        UiServices *m_services;
    };

private:
    std::unique_ptr<MessageService> m_messages;
    std::unique_ptr<ModalService> m_modal;
    std::unique_ptr<ClipboardService> m_clipboard;
    std::unique_ptr<FileDialogService> m_fileDialog;
    std::unique_ptr<DesktopService> m_desktop;
    ErrorHandler m_errorHandler;
};

} // namespace korva::ui
