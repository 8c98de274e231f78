#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

namespace korva::forms {

// One control that the record editor's read-only display changed, with what it had
// before, so that the next insert call can give it back. Entry 0 of the table holds
// the window's detached show handler instead.
struct TSavedObject {
    using TNotifyEvent = std::function<void(QObject *sender)>;

    QPointer<QObject> SavedObject;
    QString SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    TNotifyEvent OnShow;

    // The class names the read-only display goes by.
    static const QString SpeedButton; // "TSpeedButton": a flat tool button of exactly that class
    static const QString MenuItem;    // "TMenuItem": an action of exactly that class in a menu
    static const QString DbGrid;      // "TDBGrid": the classic data grid, exactly that class

    // One of the three names above; empty for anything else.
    static QString classOf(const QObject *object);

    // Records the control's state (enabled or read-only, by its class) and then
    // disables it or makes it read-only.
    void takeOver(QObject *control, const QString &className);
    // Gives the control back the recorded state, by SavedClass.
    void restore() const;
};

// Entry 0 and room for 512 controls.
using TSavedObjects = std::array<TSavedObject, 513>;

} // namespace korva::forms
