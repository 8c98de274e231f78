/*
 * Wraps Qt's message boxes and modal loop in plain functions; each call blocks until the user
 * closes the window it shows.
 */
#include "PlainDialogs.h"

#include <QDialog>
#include <QMessageBox>

namespace korva {

void showPlainErrorBox(const std::exception &error)
{
    QMessageBox::critical(nullptr, QStringLiteral("Erro"), QString::fromUtf8(error.what()));
}

void showPlainWarning(QWidget *owner, const QString &text)
{
    QMessageBox::warning(owner, QStringLiteral("Aviso"), text, QMessageBox::Ok);
}

void showDialogModally(QDialog &dialog)
{
    dialog.exec();
}

} // namespace korva
