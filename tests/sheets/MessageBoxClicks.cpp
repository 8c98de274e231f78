/*
 * Clicks message boxes away through an application-wide filter. A box being shown queues a call,
 * which queues itself again until the box's own loop runs, then keeps the text and clicks a
 * button. Boxes need not be announced beforehand.
 */
#include "MessageBoxClicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QThread>

namespace korva::test {

MessageBoxClicks::MessageBoxClicks()
{
    qApp->installEventFilter(this);
}

MessageBoxClicks::~MessageBoxClicks()
{
    qApp->removeEventFilter(this);
}

bool MessageBoxClicks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched))
        clickInItsLoop(watched, QThread::currentThread()->loopLevel());
    return false;
}

// The click waits for the box's loop, one level below the one the box was shown from.
void MessageBoxClicks::clickInItsLoop(QObject *box, int outerLevel)
{
    QPointer<QMessageBox> guard(qobject_cast<QMessageBox *>(box));
    QMetaObject::invokeMethod(
        this,
        [this, guard, outerLevel] {
            // The call is queued on this object, not on the box, so the box may be deleted or
            // closed by the time it runs.
            if (!guard || !guard->isVisible())
                return;
            if (QThread::currentThread()->loopLevel() <= outerLevel) {
                clickInItsLoop(guard, outerLevel);
                return;
            }
            m_texts << guard->text();
            // With no default button set, the first one in the box's list is clicked.
            QAbstractButton *button = guard->defaultButton();
            if (!button && !guard->buttons().isEmpty())
                button = guard->buttons().constFirst();
            QTest::mouseClick(button, Qt::LeftButton);
        },
        Qt::QueuedConnection);
}

} // namespace korva::test
