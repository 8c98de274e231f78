#pragma once

#include <QString>

namespace korva::ui {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// Message boxes. Screens never build a QMessageBox themselves, so tests can answer
// every question and read back every text the user would have seen.
class MessageService {
public:
    virtual ~MessageService() = default;

    // Shows the box and returns the button the user chose. An empty title takes the
    // usual caption of the kind.
    virtual MessageAnswer show(MessageKind kind, const QString &text,
                               MessageButtons buttons = MessageButtons::Ok,
                               const QString &title = {}) = 0;

    void information(const QString &text) { show(MessageKind::Information, text); }
    void warning(const QString &text) { show(MessageKind::Warning, text); }
    void error(const QString &text) { show(MessageKind::Error, text); }
    // A Yes/No confirmation; true when the answer is Yes.
    bool confirm(const QString &text)
    {
        return show(MessageKind::Confirmation, text, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
};

QString defaultMessageTitle(MessageKind kind);
bool answerOffered(MessageButtons buttons, MessageAnswer answer);

} // namespace korva::ui
