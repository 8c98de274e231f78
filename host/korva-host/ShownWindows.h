#pragma once

#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace korva::host {

// The windows the module has shown, watched until the user has closed them all. Their
// owner is a hidden window, so Qt's rule (the program ends with its last window) does
// not fit: closing the editor left Qt with no window it counted, and the program ended
// under the list.
class ShownWindows : public QObject {
public:
    // The top-level windows visible now.
    ShownWindows();
    ~ShownWindows() override;

    bool empty() const { return m_windows.isEmpty(); }
    // Runs the event loop until none of them is visible any more.
    void waitUntilClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool anyVisible() const;
    void quitWhenAllClosed();

    QList<QPointer<QWidget>> m_windows;
    QEventLoop m_loop;
};

} // namespace korva::host
