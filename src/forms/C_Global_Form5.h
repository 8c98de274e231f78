#pragma once

#include <QDialog>

class QFrame;
class QToolBar;

namespace korva::forms {

// The root of the module's simple windows: a white tool-bar strip along the top and
// the window's own controls below it, in ClientArea.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    // The window's parts, named (and objectName'd) as the designer names them.
    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Panel_Separator_1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QWidget *ClientArea = nullptr;

protected:
    // A fixed size as designed, taller by what the tool bar grew beyond its design
    // height, so the controls below keep their room.
    void setFixedDesignSize(int width, int height);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBarPanel();
    void placeBevel();

    bool m_centred = false;
};

} // namespace korva::forms
