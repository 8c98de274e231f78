/*
 * Recognises three kinds of control, switches them off while remembering their earlier state, and
 * later puts that state back. classOf() supplies the name that takeOver() stores in SavedClass,
 * and restore() picks its cast and its setter by that same name.
 */
#include "TSavedObject.h"

#include "DbGrid.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace korva::forms {

const QString TSavedObject::SpeedButton = QStringLiteral("TSpeedButton");
const QString TSavedObject::MenuItem = QStringLiteral("TMenuItem");
const QString TSavedObject::DbGrid = QStringLiteral("TDBGrid");

namespace {

bool isInAMenu(const QAction *action)
{
    const QList<QObject *> users = action->associatedObjects();
    return std::any_of(users.begin(), users.end(), [](QObject *user) { return qobject_cast<QMenu *>(user); });
}

} // namespace

QString TSavedObject::classOf(const QObject *object)
{
    if (!object)
        return {};
    const QMetaObject *meta = object->metaObject();
    // Comparing meta-objects accepts the exact class only; a qobject_cast would let derived
    // buttons, actions and grids through as well.
    if (meta == &QToolButton::staticMetaObject && static_cast<const QToolButton *>(object)->autoRaise())
        return SpeedButton;
    if (meta == &QAction::staticMetaObject && isInAMenu(static_cast<const QAction *>(object)))
        return MenuItem;
    if (meta == &korva::ui::DbGrid::staticMetaObject && static_cast<const korva::ui::DbGrid *>(object)->isPlainGrid())
        return DbGrid;
    return {};
}

// The casts below are unchecked, so className must be what classOf() gave for this same control.
// With an empty name the control is recorded but left unchanged.
void TSavedObject::takeOver(QObject *control, const QString &className)
{
    SavedObject = control;
    SavedClass = className;
    if (className == SpeedButton) {
        auto *button = static_cast<QToolButton *>(control);
        // isEnabled() would also be false under a disabled parent, and restore() would then leave
        // the button off for good.
        Enabled = !button->testAttribute(Qt::WA_ForceDisabled); // its own state, not its parent's
        button->setEnabled(false);
    } else if (className == MenuItem) {
        auto *item = static_cast<QAction *>(control);
        Enabled = item->isEnabled();
        item->setEnabled(false);
    } else if (className == DbGrid) {
        auto *grid = static_cast<korva::ui::DbGrid *>(control);
        ReadOnly = grid->isReadOnly();
        grid->setReadOnly(true);
    }
}

void TSavedObject::restore() const
{
    // The QPointer is null for an entry never filled and for a control destroyed since, so both
    // are skipped.
    if (!SavedObject)
        return;
    if (SavedClass == SpeedButton)
        static_cast<QToolButton *>(SavedObject.data())->setEnabled(Enabled);
    else if (SavedClass == MenuItem)
        static_cast<QAction *>(SavedObject.data())->setEnabled(Enabled);
    else if (SavedClass == DbGrid)
        static_cast<korva::ui::DbGrid *>(SavedObject.data())->setReadOnly(ReadOnly);
}

} // namespace korva::forms
