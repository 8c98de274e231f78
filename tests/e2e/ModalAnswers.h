#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QDialog;
class Story;

// Answers the module's modal windows as a user does. The module runs inside the
// library with its own window services, so its message boxes, file dialogs and
// editors are real modal loops: each expected window, once it is up, gets the next
// scripted action inside its loop. A window that comes unexpected, or differs from
// the one expected, is a fault of the story and is closed so that nothing hangs; so
// is a window the action leaves open.
class ModalAnswers : public QObject {
public:
    using Action = std::function<void(QDialog &)>;

    explicit ModalAnswers(Story &story);
    ~ModalAnswers() override;

    // objectName: of the window expected next (message boxes are "MessageBox").
    void expect(const QString &objectName, Action action);
    // The next window is a message box; its text goes to `shown` when given, and must
    // read `text` when that is not empty. The user clicks `button`.
    void expectMessage(QMessageBox::StandardButton button, const QString &text = {}, QString *shown = nullptr);
    // The next window is a message box; the user clicks its button of that caption ("OK",
    // "&Sim", "Não").
    void expectMessage(const QString &buttonCaption);
    int pending() const { return int(m_expected.size()); }
    // The texts of the message boxes shown, expected or not, in order.
    QStringList messages() const { return m_messages; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Expected {
        QString objectName;
        Action action;
    };
    void answerInLoop(QDialog *dialog, const Expected &expected, int outerLevel, bool early = false);
    void answer(QDialog *dialog, const Expected &expected);

    Story &m_story;
    std::deque<Expected> m_expected;
    QStringList m_messages;
};
