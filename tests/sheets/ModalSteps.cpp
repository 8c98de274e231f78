/*
 * Runs scripted steps against modal dialogs as they open, in the order the steps were expected.
 * The filter pairs a shown dialog with the next step, and a queued call runs that step inside the
 * dialog's loop, then shuts the dialog if it is still open. Wrong, unannounced or failing windows
 * become entries in m_failures, and the test goes on.
 */
#include "ModalSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <stdexcept>

namespace {

QString nameOf(const QDialog &dialog)
{
    // A dialog without an object name goes by its class name, so it can be expected as "QDialog",
    // for example.
    return dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className()) : dialog.objectName();
}

QAbstractButton &buttonCaptioned(const QMessageBox &box, const QString &caption)
{
    // The "&" is removed from the button's text only: a button "&Sim" matches the caption "Sim",
    // so captions are given without it.
    for (QAbstractButton *button : box.buttons())
        if (button->text().remove(u'&') == caption)
            return *button;
    throw std::runtime_error(("no button " + caption + " in the message box: " + box.text()).toStdString());
}

} // namespace

ModalSteps::ModalSteps()
{
    qApp->installEventFilter(this);
}

ModalSteps::~ModalSteps()
{
    qApp->removeEventFilter(this);
}

void ModalSteps::expect(const QString &objectName, Action action)
{
    m_expected.push_back({objectName, std::move(action)});
}

void ModalSteps::expectMessage(const QString &button)
{
    expect(QStringLiteral("MessageBox"), [this, button](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        if (!box)
            throw std::runtime_error("the window named MessageBox is no message box");
        // The text is taken before the click, which may close the box. Only boxes announced
        // through expectMessage reach m_messages; the text of an unexpected one goes into its
        // failure entry.
        m_messages << box->text();
        QTest::mouseClick(&buttonCaptioned(*box, button), Qt::LeftButton);
    });
}

bool ModalSteps::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = event->type() == QEvent::Show ? qobject_cast<QDialog *>(watched) : nullptr;
    if (!dialog || !dialog->isModal() || !dialog->isWindow())
        return false;
    // An empty step stands for a window nobody announced.
    Expected next;
    if (!m_expected.empty()) {
        next = std::move(m_expected.front());
        m_expected.pop_front();
    }
    runInLoop(dialog, std::move(next), QThread::currentThread()->loopLevel());
    return false;
}

// The action runs inside the window's own loop: a window closed while it is still being
// shown would leave its exec waiting for ever, so an early turn is queued again.
void ModalSteps::runInLoop(QPointer<QDialog> dialog, Expected expected, int outerLevel)
{
    // With the dialog as context, Qt drops the call if the dialog is deleted first. The pointer
    // then covers a dialog deleted by its own step.
    QMetaObject::invokeMethod(
        dialog.data(),
        [this, dialog, expected, outerLevel] {
            if (!dialog)
                return;
            if (QThread::currentThread()->loopLevel() <= outerLevel) {
                runInLoop(dialog, expected, outerLevel);
                return;
            }
            run(*dialog, expected);
            if (dialog && dialog->isVisible()) {
                m_failures << nameOf(*dialog) + QStringLiteral(": left open");
                dialog->reject();
            }
            // A window that refuses to close (it asks first) is hidden, which ends its loop.
            if (dialog && dialog->isVisible())
                dialog->hide();
        },
        Qt::QueuedConnection);
}

void ModalSteps::run(QDialog &dialog, const Expected &expected)
{
    const QString name = nameOf(dialog);
    if (!expected.action) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        m_failures << QStringLiteral("unexpected window %1%2").arg(name, box ? QStringLiteral(": ") + box->text() : QString());
        return;
    }
    if (name != expected.objectName) {
        m_failures << QStringLiteral("window %1 came where %2 was expected").arg(name, expected.objectName);
        return;
    }
    QApplication::setActiveWindow(&dialog);
    // A window that stays inactive is noted as a failure, but its step still runs.
    if (!QTest::qWaitForWindowActive(&dialog))
        m_failures << name + QStringLiteral(": did not become the active window");
    // Failed steps report by throwing, as buttonCaptioned does, and the exception must end here
    // because Qt's event loop does not support one passing through it.
    try {
        expected.action(dialog);
    } catch (const std::exception &error) {
        m_failures << name + QStringLiteral(": ") + QString::fromUtf8(error.what());
    }
}
