#pragma once

#include "C_Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace korva::forms {

// The single-window base: the exit button B_Sair, Escape as its shortcut (through the
// menu item Sair1 of PopupMenu3) and Enter as a key that moves to the next field.
// The window sees every key before the focused control does. Every handler is an
// overridable member run inside the handler guard; a descendant that extends one
// calls the base first.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    // Runs FormCreate once. The form factory calls it right after construction; a
    // window built otherwise runs it when it is first shown.
    void created();

    virtual void B_SairClick();
    virtual void Sair1Click();
    virtual void FormCreate();
    // Every typed character, before the focused control gets it; set key to a null
    // QChar to swallow it.
    virtual void FormKeyPress(QChar &key);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildExitButton();
    void buildPopupMenu();

    bool m_created = false;
};

} // namespace korva::forms
