/*
 * Open and save requests both end in next(), which records the request and takes the oldest path;
 * a save may then complete that path with the suffix.
 */
#include "ScriptedFileDialog.h"

#include <QFileInfo>
#include <stdexcept>

namespace korva::ui {

QString ScriptedFileDialog::openFile(QWidget *, const QString &caption, const QString &directory,
                                     const QString &filter)
{
    return next(FileRequest{caption, directory, filter, false});
}

QString ScriptedFileDialog::saveFile(QWidget *, const QString &caption, const QString &directory,
                                     const QString &filter, const QString &suffix)
{
    // With suffix "pdf", "report" becomes "report.pdf", while "report.txt" and the empty path of a
    // cancel stay as they are.
    QString path = next(FileRequest{caption, directory, filter, true});
    // As the real dialog does with a name typed without a suffix.
    if (!path.isEmpty() && !suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + suffix;
    return path;
}

QString ScriptedFileDialog::next(const FileRequest &request)
{
    // Recorded before the check, so a request that throws still appears in requests().
    m_requests.append(request);
    if (m_paths.empty())
        throw std::logic_error("no path scripted for the file dialog " + request.caption.toStdString());
    const QString path = m_paths.front();
    m_paths.pop_front();
    return path;
}

} // namespace korva::ui
