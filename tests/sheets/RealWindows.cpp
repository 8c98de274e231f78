/*
 * Sets up the window services for a test and passes its expectations on to m_answers, which shares
 * m_story with this class. The story is begun first, before a test can expect anything. With
 * Files::Real the constructor stops there and both double pointers stay null, so fileDialog and
 * desktop throw std::logic_error instead of returning a reference.
 */
#include "RealWindows.h"

#include "RecordingDesktop.h"
#include "ScriptedFileDialog.h"

#include <memory>
#include <stdexcept>

namespace korva::test {

RealWindows::RealWindows(Files files) : m_installation(m_services), m_answers(m_story)
{
    m_story.begin(1, QStringLiteral("the user at the keyboard"), QStringLiteral("the test"));
    if (files == Files::Real)
        return;
    auto fileDialog = std::make_unique<korva::ui::ScriptedFileDialog>();
    m_fileDialog = fileDialog.get();
    m_services.setFileDialog(std::move(fileDialog));
    auto desktop = std::make_unique<korva::ui::RecordingDesktop>();
    m_desktop = desktop.get();
    m_services.setDesktop(std::move(desktop));
}

RealWindows::~RealWindows() = default;

korva::ui::ScriptedFileDialog &RealWindows::fileDialog()
{
    if (!m_fileDialog)
        throw std::logic_error("the file dialog is the real one");
    return *m_fileDialog;
}

korva::ui::RecordingDesktop &RealWindows::desktop()
{
    if (!m_desktop)
        throw std::logic_error("the desktop is the real one");
    return *m_desktop;
}

void RealWindows::expect(const QString &objectName, Action action)
{
    m_answers.expect(objectName, std::move(action));
}

void RealWindows::expectMessage(QMessageBox::StandardButton button, const QString &text, QString *shown)
{
    m_answers.expectMessage(button, text, shown);
}

void RealWindows::expectMessage(const QString &buttonCaption)
{
    m_answers.expectMessage(buttonCaption);
}

QString RealWindows::faults() const
{
    // Windows still pending count as a fault beside those of the story. With none in the story and
    // 2 pending, trimmed removes the leading line break and leaves "2 expected window(s) never
    // came".
    QString faults = m_story.failures();
    if (m_answers.pending() > 0)
        faults += QStringLiteral("\n%1 expected window(s) never came").arg(m_answers.pending());
    return faults.trimmed();
}

} // namespace korva::test
