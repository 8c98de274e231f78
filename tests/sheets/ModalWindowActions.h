#pragma once

#include "ExecModalService.h"
#include "QtTranslation.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>

namespace korva::ui {
class UiServices;
}

namespace korva::test {

// The module's own modal display and message boxes put into a service set in place of
// its doubles: every modal window runs its real loop through the real service, and the
// test's next action runs once the window is up, as a user acts on it. A window without
// an action, or one its action leaves open, is a fault kept in failures() and closed so
// that nothing hangs.
class ModalWindowActions : public korva::ui::ExecModalService {
public:
    using Action = std::function<void(QDialog &)>;

    // Installs itself and real message boxes into services, which own them.
    static ModalWindowActions &installInto(korva::ui::UiServices &services);

    int exec(QDialog &dialog) override;
    void whenUp(Action action) { m_actions.push_back(std::move(action)); }

    QStringList failures() const { return m_failures; }
    int pending() const { return int(m_actions.size()); }

    // Clicks the button of a message box that reads `text`.
    static Action clickMessageButton(const QString &text);

private:
    void queue(QPointer<QDialog> dialog, Action action, int outerLevel);

    std::deque<Action> m_actions;
    QStringList m_failures;
    // Qt's own button texts in Portuguese, as the module shows them in its first language.
    korva::i18n::QtTranslation m_portuguese{QLocale(QLocale::Portuguese, QLocale::Brazil)};
};

} // namespace korva::test
