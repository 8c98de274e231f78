/*
 * Holds the default caption for each message kind and the rule for which answers a button set can
 * give, so that an answer can be checked against the box it belongs to.
 */
#include "MessageService.h"

namespace korva::ui {

QString defaultMessageTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Informação");
    case MessageKind::Warning: return QStringLiteral("Atenção");
    case MessageKind::Error: return QStringLiteral("Erro");
    case MessageKind::Confirmation: return QStringLiteral("Confirmação");
    }
    return QString();
}

bool answerOffered(MessageButtons buttons, MessageAnswer answer)
{
    switch (buttons) {
    case MessageButtons::Ok: return answer == MessageAnswer::Ok;
    case MessageButtons::YesNo: return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    // Ok is the one answer this set lacks, so Yes, No and Cancel all pass.
    case MessageButtons::YesNoCancel: return answer != MessageAnswer::Ok;
    }
    return false;
}

} // namespace korva::ui
