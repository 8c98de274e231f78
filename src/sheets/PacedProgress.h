#pragma once

#include <QElapsedTimer>

class QProgressBar;

namespace korva::sheets {

// Moves a progress bar through the rows of a long walk without repainting it for
// every row: the bar follows at most every MinimumStepMs and always shows the last row.
class PacedProgress {
public:
    // Range 0 to rows - 1, position 0.
    PacedProgress(QProgressBar &bar, int rows);

    void step(int row);

    static constexpr int MinimumStepMs = 40;

private:
    QProgressBar &m_bar;
    int m_last;
    QElapsedTimer m_sinceShown;
};

} // namespace korva::sheets
