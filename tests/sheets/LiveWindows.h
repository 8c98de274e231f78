#pragma once

#include "QtTranslation.h"
#include "UiServices.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

namespace korva::test {

// The module's own window services for the scope of a test: every modal window and
// message box runs its real loop, as the user meets it. Each window, once its loop is
// up, takes the next expected action (the user's clicks and keys). A window that was
// not expected, another than the one expected, or one that its action leaves open is
// closed and kept as a fault, so that nothing hangs.
class LiveWindows : public QObject {
public:
    using Action = std::function<void(QDialog &)>;

    LiveWindows();
    ~LiveWindows() override;

    // objectName of the window expected next.
    void expect(const QString &objectName, Action action);
    // The next window is a message box: the user clicks its button of that caption.
    void answer(const QString &buttonCaption);

    // The texts of the message boxes shown, in order.
    QStringList messages() const { return m_messages; }
    QStringList faults() const { return m_faults; }
    int pending() const { return int(m_expected.size()); }

    // Clicks the button of a message box by its caption ("OK", "&Sim", "&Não"; the
    // accelerator's "&" does not count).
    static void clickButton(QDialog &box, const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Qt's own button texts in Portuguese, as the module shows them in its first language.
    korva::i18n::QtTranslation m_portuguese{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    struct Expected {
        QString objectName;
        Action action;
    };
    void runInLoop(QDialog *dialog, Expected expected, int outerLevel);
    void run(QDialog &dialog, const Expected &expected);

    korva::ui::UiServices m_services;
    korva::ui::UiServices::Installation m_installation;
    std::deque<Expected> m_expected;
    QStringList m_messages;
    QStringList m_faults;
};

} // namespace korva::test
