/*
 * Opens the list in its constructor, timing creation, showing and the wait for the first paint one
 * after another.
 */
#include "SheetListWindow.h"

#include "PaintCounter.h"

#include "DbGrid.h"
#include "U_FichaTecnica.h"

namespace korva::bench {

SheetListWindow::SheetListWindow()
{
    const Stopwatch whole;
    const Stopwatch making;
    m_list = std::make_unique<korva::sheets::TF_FichaTecnica>();
    m_list->created();
    m_made = making.lap();
    // Attached before show(), so a paint that arrives while the window is being shown is counted
    // too.
    PaintCounter paints(*m_list->DBTVFichaTecnica->viewport());
    const Stopwatch showing;
    m_list->show();
    m_shown = showing.lap();
    const Stopwatch painting;
    paints.waitForPaint();
    m_painted = painting.lap();
    m_total = whole.lap();
}

SheetListWindow::~SheetListWindow()
{
    m_list->close();
}

int SheetListWindow::gridRows() const
{
    return m_list->DBTVFichaTecnica->model()->rowCount();
}

} // namespace korva::bench
