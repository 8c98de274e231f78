/*
 * The accessors return references into the set this object owns, so a test must not keep them
 * longer than the object. The doubles are just declared here; a test that calls one includes its
 * header.
 */
#pragma once

#include "UiServices.h"

namespace korva::ui {

class MemoryClipboard;
class RecordingDesktop;
class ScriptedFileDialog;
class ScriptedMessageService;
class ScriptedModalService;

// A service set of test doubles, installed for the object's lifetime.
class ScriptedUiServices {
public:
    ScriptedUiServices();
    ~ScriptedUiServices();
    // A copy would point at doubles owned by the other object's set.
    ScriptedUiServices(const ScriptedUiServices &) = delete;
    ScriptedUiServices &operator=(const ScriptedUiServices &) = delete;

    UiServices &services() { return m_services; }
    ScriptedMessageService &messages() { return *m_messages; }
    ScriptedModalService &modal() { return *m_modal; }
    MemoryClipboard &clipboard() { return *m_clipboard; }
    ScriptedFileDialog &fileDialog() { return *m_fileDialog; }
    RecordingDesktop &desktop() { return *m_desktop; }

private:
    // Members are destroyed from the bottom up, so the installation ends before the set and its
    // doubles go.
    UiServices m_services;
    ScriptedMessageService *m_messages;
    ScriptedModalService *m_modal;
    MemoryClipboard *m_clipboard;
    ScriptedFileDialog *m_fileDialog;
    RecordingDesktop *m_desktop;
    UiServices::Installation m_installation;
};

} // namespace korva::ui
