/*
 * Builds a record for each box, takes its answer from the script when the box has more than OK,
 * and keeps the record even when the call then throws.
 */
#include "ScriptedMessageService.h"

#include <stdexcept>

namespace korva::ui {

MessageAnswer ScriptedMessageService::show(MessageKind kind, const QString &text, MessageButtons buttons,
                                           const QString &title)
{
    ShownMessage message{kind, text, buttons, title, MessageAnswer::Ok};
    if (buttons != MessageButtons::Ok) {
        if (m_answers.empty()) {
            m_shown.append(message);
            throw std::logic_error("no answer scripted for the question: " + text.toStdString());
        }
        message.answer = m_answers.front();
        // The answer is used up even if the check below rejects it.
        m_answers.pop_front();
        if (!answerOffered(buttons, message.answer)) {
            m_shown.append(message);
            throw std::logic_error("the scripted answer is not a button of: " + text.toStdString());
        }
    }
    m_shown.append(message);
    return message.answer;
}

QStringList ScriptedMessageService::texts() const
{
    QStringList result;
    for (const ShownMessage &m : m_shown)
        result << m.text;
    return result;
}

// Also drops answers not yet taken, so script the next ones after this call.
void ScriptedMessageService::clear()
{
    m_shown.clear();
    m_answers.clear();
}

} // namespace korva::ui
