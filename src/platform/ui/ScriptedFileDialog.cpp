/*
 * Records each open request, then answers it from the front of a queue of paths.
 */
#include "ScriptedFileDialog.h"

#include <stdexcept>

namespace korva::ui {

QString ScriptedFileDialog::openFile(QWidget *, const QString &caption, const QString &directory,
                                     const QString &filter)
{
    // Recorded before the check, so a request that throws is still listed.
    m_requests.append(FileRequest{caption, directory, filter});
    if (m_paths.empty())
        throw std::logic_error("no path scripted for the file dialog " + caption.toStdString());
    const QString path = m_paths.front();
    m_paths.pop_front();
    return path;
}

} // namespace korva::ui
