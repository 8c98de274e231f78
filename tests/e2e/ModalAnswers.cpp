/*
 * Watches the application's show events and answers its modal dialogs from a queue of expected
 * windows. expect() fills the queue, eventFilter() takes the front entry when a modal window is
 * shown, answerInLoop() waits until that window can be used, and answer() checks its name, runs
 * the action and closes what stays open. An expectation must be queued before its window is shown,
 * since a window that finds the queue empty counts as a fault. Faults go to the Story, which must
 * outlive this object.
 */
#include "ModalAnswers.h"

#include "Story.h"
#include "UserInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <stdexcept>

namespace {

// Drops the namespaces of the class name: "a::b::TForm" gives "TForm". Without a colon
// lastIndexOf() returns -1, so mid(0) keeps the whole name.
QString windowName(const QDialog &dialog)
{
    const QString className = QString::fromLatin1(dialog.metaObject()->className());
    return className.mid(className.lastIndexOf(u':') + 1) + u' ' + dialog.objectName();
}

// What a window says: the texts of its labels and text boxes.
QString shownTexts(const QDialog &dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    for (const QPlainTextEdit *box : dialog.findChildren<QPlainTextEdit *>())
        texts << box->toPlainText();
    for (const QTextEdit *box : dialog.findChildren<QTextEdit *>())
        texts << box->toPlainText();
    return texts.join(QStringLiteral(" | "));
}

} // namespace

ModalAnswers::ModalAnswers(Story &story) : m_story(story)
{
    qApp->installEventFilter(this);
}

ModalAnswers::~ModalAnswers()
{
    qApp->removeEventFilter(this);
}

void ModalAnswers::expect(const QString &objectName, Action action)
{
    m_expected.push_back({objectName, std::move(action)});
}

void ModalAnswers::expectMessage(QMessageBox::StandardButton button, const QString &text, QString *shown)
{
    // The lambda runs when the window comes, not here, so `shown` must still be alive then. What
    // it throws becomes a fault through Story::run() in answer().
    expect(QStringLiteral("MessageBox"), [this, button, text, shown](QDialog &window) {
        auto *box = qobject_cast<QMessageBox *>(&window);
        if (!box)
            throw std::runtime_error("the message is no message box");
        if (shown)
            *shown = box->text();
        if (!text.isEmpty())
            m_story.compare(box->text(), text, QStringLiteral("the message"));
        QAbstractButton *answer = box->button(button);
        if (!answer)
            throw std::runtime_error("the message has not the expected button");
        QTest::mouseClick(answer, Qt::LeftButton);
    });
}

void ModalAnswers::expectMessage(const QString &buttonCaption)
{
    expect(QStringLiteral("MessageBox"), [buttonCaption](QDialog &box) { userinput::clickCaption(box, buttonCaption); });
}

bool ModalAnswers::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = event->type() == QEvent::Show ? qobject_cast<QDialog *>(watched) : nullptr;
    if (!dialog || !dialog->isModal() || !dialog->isWindow())
        return false;
    if (const auto *box = qobject_cast<QMessageBox *>(dialog))
        m_messages << box->text();
    // Left without an action when nothing is queued, which answer() reads as an unexpected window.
    Expected next;
    // The entry is taken at show time, so windows are matched in the order they appear. If a
    // second one opens above the first before that is answered, the first still holds the first
    // entry, although the second is answered earlier.
    if (!m_expected.empty()) {
        next = std::move(m_expected.front());
        m_expected.pop_front();
    }
    answerInLoop(dialog, next, QThread::currentThread()->loopLevel());
    return false;
}

// The action runs once the window's own loop is up, one level below the one it was
// shown from, and the window is the one on top: a user reaches no other, so a message
// that opened above it while it was being made is answered first.
void ModalAnswers::answerInLoop(QDialog *dialog, const Expected &expected, int outerLevel, bool early)
{
    QPointer<QDialog> guard(dialog);
    // The dialog is the timer's context, so the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [this, guard, expected, outerLevel, early] {
        if (!guard)
            return;
        // Shown from level 1, the window's own loop runs at level 2. A timer that fires while the
        // level is still 1 means that events were processed before that loop began.
        const bool inItsLoop = QThread::currentThread()->loopLevel() > outerLevel;
        if (inItsLoop && QApplication::activeModalWidget() == guard) {
            answer(guard, expected);
            return;
        }
        if (!inItsLoop && !early)
            m_story.fail(QStringLiteral("window %1 ran the waiting events while it was being shown, before its modal loop")
                             .arg(windowName(*guard)));
        // Tries again on the next pass of the event loop. Once set, `early` stays set, so the
        // fault above is reported once per window, not on each retry.
        answerInLoop(guard, expected, outerLevel, early || !inItsLoop);
    });
}

void ModalAnswers::answer(QDialog *dialog, const Expected &expected)
{
    // The action may delete the dialog, so it is looked at again only through the guard, and its
    // name is taken beforehand.
    QPointer<QDialog> guard(dialog);
    const QString name = windowName(*dialog);
    if (!expected.action) {
        m_story.fail(QStringLiteral("unexpected window %1 (%2): %3").arg(name, dialog->windowTitle(), shownTexts(*dialog)));
    } else if (dialog->objectName() != expected.objectName) {
        m_story.fail(QStringLiteral("window %1 came where %2 was expected").arg(name, expected.objectName));
    } else {
        m_story.enter(name);
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog))
            m_story.fail(QStringLiteral("the window did not become active"));
        m_story.run([&] { expected.action(*dialog); });
        m_story.leave();
        if (guard && guard->isVisible())
            m_story.fail(QStringLiteral("window %1 was left open").arg(name));
    }
    // Past the window's own closing step, which may ask first and keep it open.
    if (guard && guard->isVisible())
        guard->QDialog::done(QDialog::Rejected);
}
