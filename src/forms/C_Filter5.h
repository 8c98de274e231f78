#pragma once

#include "C_Global_Form5.h"

class QToolButton;

namespace korva::forms {

// The base of the module's modal OK/Cancel dialogs: SpeedButton2 "&OK" and
// SpeedButton1 "&Cancela" on the tool bar, and Enter as a key that moves to the next
// control (the dialog sees every key before the focused control does). A derived
// dialog runs its checks in its own SpeedButton2Click and calls this one last.
class TFilter5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TFilter5(QWidget *parent = nullptr);
    ~TFilter5() override;

    QToolButton *SpeedButton2 = nullptr; // "&OK"
    QToolButton *SpeedButton1 = nullptr; // "&Cancela"

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    // Every typed character, before the focused control gets it; set key to a null
    // QChar to swallow it.
    virtual void FormKeyPress(QChar &key);

protected:
    // Takes the focus away from every control: the typed text of the edit boxes goes
    // to its fields (a refused value stops here, with its box still focused) and the
    // focused control runs its exit handling.
    void leaveControls();
};

} // namespace korva::forms
