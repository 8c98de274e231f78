/*
 * Asks for a file to open or to save with a QFileDialog run through the modal service. Both
 * methods configure the dialog first, then return the first selected path, or an empty text when
 * the dialog is not accepted.
 */
#include "OpenFileDialog.h"

#include "ModalService.h"
#include "UiServices.h"

#include <QFileDialog>

namespace korva::ui {

QString OpenFileDialog::openFile(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (m_services.modal().exec(dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString OpenFileDialog::saveFile(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter, const QString &suffix)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    // Unlike opening, saving must accept a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt appends this to a typed name that has no suffix when the selected files are read; an
    // empty suffix adds nothing.
    dialog.setDefaultSuffix(suffix);
    if (m_services.modal().exec(dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace korva::ui
