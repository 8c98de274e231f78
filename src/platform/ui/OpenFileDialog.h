#pragma once

#include "FileDialogService.h"

namespace korva::ui {

class UiServices;

// The real file dialogs, shown through the modal service of the same service set.
class OpenFileDialog : public FileDialogService {
public:
    explicit OpenFileDialog(UiServices &services) : m_services(services) {}

    QString openFile(QWidget *parent, const QString &caption, const QString &directory,
                     const QString &filter) override;
    QString saveFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
                     const QString &suffix) override;

private:
    UiServices &m_services;
};

} // namespace korva::ui
