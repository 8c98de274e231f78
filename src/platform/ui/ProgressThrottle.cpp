/*
 * Limits how often a progress bar repaints by timing the gap since the last paint. start() must
 * come before setValue(), because it starts the timer. With a 40 ms interval, steps arriving every
 * 10 ms paint about every fourth time.
 */
#include "ProgressThrottle.h"

#include <QProgressBar>

namespace korva::ui {

ProgressThrottle::ProgressThrottle(QProgressBar *bar, int intervalMs) : m_bar(bar), m_intervalMs(intervalMs)
{
}

void ProgressThrottle::start(int minimum, int maximum)
{
    m_value = minimum;
    if (!m_bar)
        return;
    m_bar->setRange(minimum, maximum);
    m_bar->setValue(minimum);
    m_bar->repaint();
    m_sincePaint.start();
}

void ProgressThrottle::setValue(int value)
{
    m_value = value;
    if (!m_bar || m_sincePaint.elapsed() < m_intervalMs)
        return;
    m_bar->setValue(value);
    m_bar->repaint();
    m_sincePaint.restart();
}

void ProgressThrottle::finish()
{
    if (!m_bar)
        return;
    // The last steps may have fallen inside the interval.
    m_bar->setValue(m_value);
    m_bar->repaint();
}

} // namespace korva::ui
