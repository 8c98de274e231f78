/*
 * Gives a modal dialog its OK and Cancel buttons and an Enter key that moves between controls.
 * Both buttons take the same path: leaveControls commits the typed text and drops the focus, then
 * done ends the dialog with Accepted or Rejected.
 */
#include "C_Filter5.h"

#include "EnterKey.h"
#include "HandlerGuard.h"
#include "KeyPreview.h"
#include "PendingEdits.h"
#include "SpeedButton.h"

#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace korva::forms {

TFilter5::TFilter5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    SpeedButton2 = ui::addSpeedButton(ToolBar1, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"), QString(),
                                      QStyle::SP_DialogOkButton, 76);
    SpeedButton1 = ui::addSpeedButton(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"), QString(),
                                      QStyle::SP_DialogCancelButton, 76);
    ui::connectGuarded(SpeedButton2, &QToolButton::clicked, this, &TFilter5::SpeedButton2Click);
    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TFilter5::SpeedButton1Click);
    // The lambda runs after construction, so the virtual call reaches a derived dialog's
    // FormKeyPress.
    new ui::KeyPreview(*this, [this](QChar &key) { FormKeyPress(key); });
}

TFilter5::~TFilter5() = default;

void TFilter5::leaveControls()
{
    ui::commitPendingEdits(this);
    // The focus goes last, after the commit has succeeded; with no focused control there is
    // nothing to clear.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void TFilter5::SpeedButton2Click()
{
    leaveControls();
    done(QDialog::Accepted);
}

void TFilter5::SpeedButton1Click()
{
    leaveControls();
    done(QDialog::Rejected);
}

// Moving the focus runs the exit handling of the control it leaves; a failure there
// is that control's to report (its handler is guarded) and leaves the key swallowed.
void TFilter5::FormKeyPress(QChar &key)
{
    // With no focused control there is nowhere to move from, so the key passes on unchanged.
    if (!focusWidget())
        return;
    if (EnterKey::navigate(*this, key, false))
        focusNextPrevChild(true);
}

} // namespace korva::forms
