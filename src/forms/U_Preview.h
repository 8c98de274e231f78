#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QScrollBar;
class QToolBar;
class QToolButton;

namespace korva::lookup {
class TNumEdit;
}

namespace korva::report {
class PageViewer;
class Report;
}

namespace korva::forms {

// The module's on-screen preview of a banded report: the page viewer, page
// navigation with a page-number box, a zoom list, printing, saving as PDF and a
// status line. The report is produced when the page-number box first takes the focus
// in a showing, which it does as the window opens.
class TF_Preview : public QDialog {
    Q_OBJECT

public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Attaches the report to the viewer and shows the window modally; returns once it
    // is closed. The caller releases the window.
    void Execute(korva::report::Report &Report);

    // Whether the report has been produced onto the viewer during this showing.
    bool Executed = false;

    korva::report::PageViewer *ppViewer1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *L_Status = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *B_Sair = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_SalvarPDF = nullptr;
    QAction *ToolButton7 = nullptr;
    QGroupBox *Panel2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    korva::lookup::TNumEdit *NumEdit1 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QGroupBox *Panel3 = nullptr;
    QComboBox *KestilComboBox1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *SalvarPDF1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Irparapgina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *N3 = nullptr;
    QAction *Sair1 = nullptr;

    // The zoom list's entries, in order.
    static QStringList zoomEntries();

    virtual void FormShow();
    virtual void B_SairClick();
    virtual void B_ImprimeClick();
    virtual void B_SalvarPDFClick();
    virtual void SpeedButton3Click();
    virtual void SpeedButton4Click();
    virtual void SpeedButton5Click();
    virtual void SpeedButton6Click();
    virtual void NumEdit1Enter();
    virtual void NumEdit1Exit();
    virtual void NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void KestilComboBox1Change();
    virtual void ppViewer1PageChange();
    virtual void ppViewer1StatusChange();
    virtual void Imprime1Click();
    virtual void SalvarPDF1Click();
    virtual void Irparapgina1Click();
    virtual void Zoom1Click();
    virtual void Sair1Click();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillScreen();
    void buildToolBar();
    void buildPagePanel();
    void buildZoomPanel();
    void buildViewer();
    void buildStatusPanel();
    void buildPopupMenu();
    QAction *addMenuItem(const QString &objectName, const QString &caption, const QKeySequence &shortcut);
    void connectPageBox();
    void produce();
    static void scroll(QScrollBar *bar, int steps);
    void pageUp();
    void pageDown();
};

} // namespace korva::forms
