#include "PacedProgress.h"

#include <QProgressBar>
#include <algorithm>

namespace korva::sheets {

// A bar whose minimum equals its maximum shows Qt's busy animation, so one row still
// gets a range of two.
PacedProgress::PacedProgress(QProgressBar &bar, int rows) : m_bar(bar), m_last(rows - 1)
{
    m_bar.setRange(0, std::max(m_last, 1));
    m_bar.setValue(0);
    m_sinceShown.start();
}

void PacedProgress::step(int row)
{
    if (row != m_last && m_sinceShown.elapsed() < MinimumStepMs)
        return;
    m_bar.setValue(row);
    m_sinceShown.restart();
}

} // namespace korva::sheets
