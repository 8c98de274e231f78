#pragma once

#include "MessageService.h"

#include <QList>
#include <QStringList>
#include <deque>

namespace korva::ui {

struct ShownMessage {
    MessageKind kind;
    QString text;
    MessageButtons buttons;
    QString title;
    MessageAnswer answer;
};

// Test double: answers questions from a script and keeps every box shown, in order.
// A box with only OK answers OK and takes nothing from the script; a question takes
// the next scripted answer. A question without a scripted answer, or with an answer
// the box does not offer, is a fault of the test and throws std::logic_error.
class ScriptedMessageService : public MessageService {
public:
    MessageAnswer show(MessageKind kind, const QString &text, MessageButtons buttons = MessageButtons::Ok,
                       const QString &title = {}) override;

    void scriptAnswer(MessageAnswer answer) { m_answers.push_back(answer); }
    int pendingAnswers() const { return int(m_answers.size()); }

    const QList<ShownMessage> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear();

private:
    std::deque<MessageAnswer> m_answers;
    QList<ShownMessage> m_shown;
};

} // namespace korva::ui
