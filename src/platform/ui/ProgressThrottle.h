#pragma once

#include <QElapsedTimer>

class QProgressBar;

namespace korva::ui {

// Drives a progress bar through a long loop on the window's own thread: the value
// follows every step, but the bar is painted at most every few dozen milliseconds,
// never once per step.
class ProgressThrottle {
public:
    explicit ProgressThrottle(QProgressBar *bar, int intervalMs = 40);

    void start(int minimum, int maximum);
    void setValue(int value);
    // Paints the last value at once.
    void finish();

private:
    QProgressBar *m_bar;
    int m_intervalMs;
    int m_value = 0;
    QElapsedTimer m_sincePaint;
};

} // namespace korva::ui
