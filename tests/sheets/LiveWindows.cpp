/*
 * Plays the user in front of real modal windows. A filter on the whole application sees a modal
 * dialog being shown, takes the next expectation off the queue and posts a call that runs its
 * action once the dialog's own loop is turning. Faults are gathered, not thrown, so a test learns
 * of them only by asking faults() and pending().
 */
#include "LiveWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <stdexcept>

namespace korva::test {

// The installation is declared after the services it refers to, so it is built after them and
// released before them.
LiveWindows::LiveWindows() : m_installation(m_services)
{
    qApp->installEventFilter(this);
}

LiveWindows::~LiveWindows()
{
    qApp->removeEventFilter(this);
}

void LiveWindows::expect(const QString &objectName, Action action)
{
    m_expected.push_back({objectName, std::move(action)});
}

void LiveWindows::answer(const QString &buttonCaption)
{
    expect(QStringLiteral("MessageBox"), [buttonCaption](QDialog &box) { clickButton(box, buttonCaption); });
}

void LiveWindows::clickButton(QDialog &box, const QString &caption)
{
    const auto plain = [](QString text) { return text.remove(u'&'); };
    for (QAbstractButton *button : box.findChildren<QAbstractButton *>()) {
        if (plain(button->text()) == plain(caption) && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    // Thrown inside an action, this is caught by run and kept as a fault.
    throw std::runtime_error(("no button " + caption).toStdString());
}

bool LiveWindows::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = event->type() == QEvent::Show ? qobject_cast<QDialog *>(watched) : nullptr;
    if (!dialog || !dialog->isModal() || !dialog->isWindow())
        return false;
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        m_messages << box->text();
    // Stays without an action when nothing is expected, which run reports. The expectation is
    // taken at show time, so windows opened by an action get theirs in the order they appear.
    Expected next;
    if (!m_expected.empty()) {
        next = std::move(m_expected.front());
        m_expected.pop_front();
    }
    // A dialog is shown before its loop starts, so this is the caller's level: shown from level 1,
    // the action waits for level 2.
    runInLoop(dialog, std::move(next), QThread::currentThread()->loopLevel());
    return false;
}

// The action runs once the window's own loop is up, one level below the one that
// showed it.
void LiveWindows::runInLoop(QDialog *dialog, Expected expected, int outerLevel)
{
    QPointer<QDialog> guard(dialog);
    QMetaObject::invokeMethod(
        dialog,
        [this, guard, expected, outerLevel] {
            if (!guard)
                return;
            if (QThread::currentThread()->loopLevel() <= outerLevel) {
                runInLoop(guard, expected, outerLevel);
                return;
            }
            run(*guard, expected);
            // The action may have closed or even deleted the window, so the guard is asked again.
            if (guard && guard->isVisible()) {
                m_faults << guard->objectName() + QStringLiteral(": left open");
                // Past the window's own closing step, which may keep it open.
                guard->QDialog::done(QDialog::Rejected);
            }
        },
        Qt::QueuedConnection);
}

void LiveWindows::run(QDialog &dialog, const Expected &expected)
{
    const QString name = dialog.objectName();
    // The early returns below leave the window open, so runInLoop adds a "left open" fault and
    // closes it.
    if (!expected.action) {
        m_faults << QStringLiteral("unexpected window %1 (%2)").arg(name, dialog.windowTitle());
        return;
    }
    if (name != expected.objectName) {
        m_faults << QStringLiteral("window %1 came where %2 was expected").arg(name, expected.objectName);
        return;
    }
    QApplication::setActiveWindow(&dialog);
    if (!QTest::qWaitForWindowActive(&dialog)) {
        m_faults << name + QStringLiteral(": did not become active");
        return;
    }
    // An exception must not travel through Qt's event loop, which does not support it.
    try {
        expected.action(dialog);
    } catch (const std::exception &e) {
        m_faults << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
}

} // namespace korva::test
