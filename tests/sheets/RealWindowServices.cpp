/*
 * Puts two doubles among the window services. Each raw pointer is taken before its owner moves
 * into m_services, and the accessors rely on the double staying installed there.
 */
#include "RealWindowServices.h"

#include "RecordingDesktop.h"
#include "ScriptedFileDialog.h"

#include <memory>

RealWindowServices::RealWindowServices()
    : m_fileDialog(nullptr)
    , m_desktop(nullptr)
    , m_installation(m_services)
{
    auto fileDialog = std::make_unique<korva::ui::ScriptedFileDialog>();
    m_fileDialog = fileDialog.get();
    m_services.setFileDialog(std::move(fileDialog));
    auto desktop = std::make_unique<korva::ui::RecordingDesktop>();
    m_desktop = desktop.get();
    m_services.setDesktop(std::move(desktop));
}

RealWindowServices::~RealWindowServices() = default;
