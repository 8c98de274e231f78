#pragma once

#include "QtTranslation.h"
#include "UiServices.h"

namespace korva::ui {
class RecordingDesktop;
class ScriptedFileDialog;
} // namespace korva::ui

// The window services a user meets, installed for the object's lifetime: real message
// boxes and real modal loops. Two stay doubles: the file dialog (a native dialog
// cannot be driven; each request takes a scripted path) and the desktop's viewer
// (nothing is launched; it records what it was asked to open).
class RealWindowServices {
public:
    RealWindowServices();
    ~RealWindowServices();
    RealWindowServices(const RealWindowServices &) = delete;
    RealWindowServices &operator=(const RealWindowServices &) = delete;

    korva::ui::ScriptedFileDialog &fileDialog() { return *m_fileDialog; }
    korva::ui::RecordingDesktop &desktop() { return *m_desktop; }

private:
    // Qt's own button texts in Portuguese, as the module shows them in its first language.
    korva::i18n::QtTranslation m_portuguese{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    korva::ui::UiServices m_services;
    korva::ui::ScriptedFileDialog *m_fileDialog;
    korva::ui::RecordingDesktop *m_desktop;
    korva::ui::UiServices::Installation m_installation;
};
