#include "RealWindows.h"

#include <QAbstractButton>
#include <QTest>
#include <stdexcept>

namespace korva::test {

RealWindows::RealWindows() : m_installation(m_services), m_answers(m_story)
{
    m_story.begin(1, QStringLiteral("the user at the keyboard"), QStringLiteral("the test"));
}

void RealWindows::expectMessage(QMessageBox::StandardButton button, const QString &text, QString *shown)
{
    m_answers.expect(QStringLiteral("MessageBox"), [this, button, text, shown](QDialog &window) {
        auto *box = qobject_cast<QMessageBox *>(&window);
        if (!box)
            throw std::runtime_error("the message is no message box");
        if (shown)
            *shown = box->text();
        if (!text.isEmpty())
            m_story.compare(box->text(), text, QStringLiteral("the message"));
        QAbstractButton *answer = box->button(button);
        if (!answer)
            throw std::runtime_error("the message has not the expected button");
        QTest::mouseClick(answer, Qt::LeftButton);
    });
}

QString RealWindows::faults() const
{
    QString faults = m_story.failures();
    if (m_answers.pending() > 0)
        faults += QStringLiteral("\n%1 expected window(s) never came").arg(m_answers.pending());
    return faults.trimmed();
}

} // namespace korva::test
