/*
 * Watches one widget as an event filter, adds up its Paint events and can pump the event loop
 * until the first one arrives. The count is kept until reset, so a wait with no reset before it
 * returns at once on an earlier paint.
 */
#include "PaintCounter.h"

#include "BenchError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

namespace korva::bench {

PaintCounter::PaintCounter(QWidget &widget) : m_widget(&widget)
{
    widget.installEventFilter(this);
}

PaintCounter::~PaintCounter()
{
    if (m_widget)
        m_widget->removeEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Paint)
        ++m_count;
    // Returning false lets the widget still receive the event.
    return false;
}

void PaintCounter::waitForPaint(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_count == 0) {
        // The pointer turns null when the widget is destroyed, which ends the wait before the
        // deadline.
        if (!m_widget || deadline.hasExpired())
            throw BenchError(QStringLiteral("%1 was not painted within %2 ms")
                                 .arg(m_widget ? m_widget->objectName() : QStringLiteral("a widget"))
                                 .arg(timeoutMs));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

} // namespace korva::bench
