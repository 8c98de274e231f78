#pragma once

#include "MessageService.h"

namespace korva::ui {

class UiServices;

// Real message boxes, shown through the modal service of the same service set. The
// standard buttons read as the translation of Qt the application installed says.
class MessageBoxService : public MessageService {
public:
    explicit MessageBoxService(UiServices &services) : m_services(services) {}

    MessageAnswer show(MessageKind kind, const QString &text, MessageButtons buttons = MessageButtons::Ok,
                       const QString &title = {}) override;

private:
    UiServices &m_services;
};

} // namespace korva::ui
