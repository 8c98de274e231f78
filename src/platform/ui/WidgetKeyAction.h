#pragma once

#include <QKeySequence>
#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace korva::ui {

// A key that belongs to one control while it has the focus (a grid's Ins, Enter,
// Ctrl+Del or F3), with the action that also sits in the control's context menu.
// A key the window binds to an action of its own as well (Ins in a record editor)
// is taken away from the window while the control has the focus: Qt would find
// the two shortcuts ambiguous and run neither.
class WidgetKeyAction : public QObject {
    Q_OBJECT

public:
    enum class Window { LeavesKey, AlsoBindsKey };

    WidgetKeyAction(QWidget *widget, const QString &objectName, const QString &caption, const QKeySequence &key,
                    std::function<void()> handler, Window window = Window::LeavesKey);

    QAction *action() const { return m_action; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool matches(QEvent *event) const;

    QAction *m_action;
    QKeySequence m_key;
};

} // namespace korva::ui
