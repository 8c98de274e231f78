/*
 * Shows a report in a maximized modal window, from which it can be paged, zoomed, printed or saved
 * as PDF. Execute() hands the report to the viewer and runs the window; showing it clears Executed
 * and sends the focus to the page box, whose enter handler lays the report out if that is still to
 * be done. The box then serves as the keyboard control: its keys scroll, turn pages and jump to a
 * typed page, while the viewer's signals write the current page and status back. Menu items click
 * the tool-bar buttons or move the focus, so shortcuts and buttons share one path.
 */
#include "U_Preview.h"

#include "BusyCursor.h"
#include "DialogPrintService.h"
#include "FileDialogService.h"
#include "HandlerGuard.h"
#include "ModalService.h"
#include "NumEdit.h"
#include "PageViewer.h"
#include "PdfExport.h"
#include "SpeedButton.h"
#include "UiServices.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <iterator>

namespace korva::forms {

namespace {

constexpr int buttonWidth = 50;

QToolButton *pageButton(QWidget *parent, const QString &objectName, const QString &hint, QStyle::StandardPixmap glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click leaves the focus in the page box, so its exit handler does not run first and its
    // keys go on working.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setFixedSize(24, 22);
    return button;
}

bool ctrlAlone(Qt::KeyboardModifiers shift)
{
    // The mask drops other flags such as the keypad one, so Ctrl with the keypad's Home still
    // counts, while Ctrl+Shift does not.
    return (shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
}

} // namespace

TF_Preview::TF_Preview(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    buildToolBar();
    buildViewer();
    buildStatusPanel();
    // Comes after buildViewer(), because it sets the context menu on ppViewer1 too.
    buildPopupMenu();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);
    setTabOrder(NumEdit1, KestilComboBox1);
    setWindowState(Qt::WindowMaximized);
}

TF_Preview::~TF_Preview() = default;

// The order is tied to the percentages table in KestilComboBox1Change(), which works by index: an
// entry added or moved here needs the same change there.
QStringList TF_Preview::zoomEntries()
{
    return {QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
            QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
            QStringLiteral("100%"), QStringLiteral("150%")};
}

void TF_Preview::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    B_Sair = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                QStringLiteral("Fechar a janela"), QStyle::SP_DialogCloseButton, buttonWidth);
    B_Imprime = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                   QStringLiteral("Imprimir o relatório"), QStyle::SP_FileDialogDetailedView, buttonWidth);
    B_SalvarPDF = ui::addSpeedButton(ToolBar1, QStringLiteral("B_SalvarPDF"), QStringLiteral("&PDF"),
                                     QStringLiteral("Salvar o relatório em PDF"), QStyle::SP_DialogSaveButton, buttonWidth);
    // As tall as the panels beside them, so the captions show under the glyphs.
    for (QToolButton *button : {B_Sair, B_Imprime, B_SalvarPDF})
        button->setFixedHeight(40);
    ToolButton7 = ToolBar1->addSeparator();
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    buildPagePanel();
    buildZoomPanel();
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, &TF_Preview::B_SairClick);
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, &TF_Preview::B_ImprimeClick);
    ui::connectGuarded(B_SalvarPDF, &QToolButton::clicked, this, &TF_Preview::B_SalvarPDFClick);
}

void TF_Preview::buildPagePanel()
{
    Panel2 = new QGroupBox(QStringLiteral("Paginação"), ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    SpeedButton3 = pageButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"), QStyle::SP_MediaSkipBackward);
    SpeedButton4 = pageButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"), QStyle::SP_MediaSeekBackward);
    NumEdit1 = new lookup::TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setDecimals(0);
    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFixedWidth(60);
    SpeedButton5 = pageButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"), QStyle::SP_MediaSeekForward);
    SpeedButton6 = pageButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"), QStyle::SP_MediaSkipForward);
    auto *row = new QHBoxLayout(Panel2);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    for (QWidget *widget : std::initializer_list<QWidget *>{SpeedButton3, SpeedButton4, NumEdit1, SpeedButton5, SpeedButton6})
        row->addWidget(widget);
    ToolBar1->addWidget(Panel2);
    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TF_Preview::SpeedButton3Click);
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TF_Preview::SpeedButton4Click);
    ui::connectGuarded(SpeedButton5, &QToolButton::clicked, this, &TF_Preview::SpeedButton5Click);
    ui::connectGuarded(SpeedButton6, &QToolButton::clicked, this, &TF_Preview::SpeedButton6Click);
    connectPageBox();
}

void TF_Preview::connectPageBox()
{
    // The box reports through callbacks rather than signals, so each one enters the guard itself.
    // The lambdas hold this window, which owns the box through Panel2 and the tool bar.
    NumEdit1->OnEnter = [this](lookup::TNumEdit &) { ui::guarded([this] { NumEdit1Enter(); }); };
    NumEdit1->OnExit = [this](lookup::TNumEdit &) { ui::guarded([this] { NumEdit1Exit(); }); };
    // The key is passed by reference, so NumEdit1KeyDown() can clear it for the box.
    NumEdit1->OnKeyDown = [this](lookup::TNumEdit &, int &key, Qt::KeyboardModifiers shift) {
        ui::guarded([&] { NumEdit1KeyDown(key, shift); });
    };
}

void TF_Preview::buildZoomPanel()
{
    Panel3 = new QGroupBox(QStringLiteral("Zoom"), ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    KestilComboBox1 = new QComboBox(Panel3);
    KestilComboBox1->setObjectName(QStringLiteral("KestilComboBox1"));
    KestilComboBox1->setToolTip(QStringLiteral("Zoom"));
    KestilComboBox1->setEditable(false);
    KestilComboBox1->addItems(zoomEntries());
    auto *row = new QHBoxLayout(Panel3);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(KestilComboBox1);
    ToolBar1->addWidget(Panel3);
    // activated comes only from a choice by the user, so the setCurrentIndex() in FormShow() does
    // not run the handler. It also comes when the same entry is chosen again.
    ui::connectGuarded(KestilComboBox1, &QComboBox::activated, this, &TF_Preview::KestilComboBox1Change);
}

void TF_Preview::buildViewer()
{
    ppViewer1 = new report::PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setSurroundColor(Qt::darkGray);
    // Matches entry 0 of the zoom list, the one FormShow() selects.
    ppViewer1->setZoomSetting(report::PageViewer::ZoomSetting::PageWidth);
    // The print service gets a function for running its dialogs, which asks for the current modal
    // service at each call, the same service that Execute() uses for this window.
    ppViewer1->setPrintService(std::make_unique<report::DialogPrintService>(
        [](QDialog &dialog) { return ui::UiServices::current().modal().exec(dialog); }));
    ui::connectGuarded(ppViewer1, &report::PageViewer::pageChanged, this, &TF_Preview::ppViewer1PageChange);
    ui::connectGuarded(ppViewer1, &report::PageViewer::statusChanged, this, &TF_Preview::ppViewer1StatusChange);
}

void TF_Preview::buildStatusPanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(L_Status);
}

// The menu owns the action; adding it to the window as well shares it without changing the owner.
QAction *TF_Preview::addMenuItem(const QString &objectName, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = PopupMenu1->addAction(caption);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action); // a shortcut works only on an action of a widget of the window
    return action;
}

void TF_Preview::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = addMenuItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    SalvarPDF1 = addMenuItem(QStringLiteral("SalvarPDF1"), QStringLiteral("Salvar PDF"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = addMenuItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = addMenuItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = PopupMenu1->addSeparator();
    N3->setObjectName(QStringLiteral("N3"));
    // As a shortcut, Escape reaches Sair1 before the dialog's own key handling, and so closes the
    // window by way of B_Sair.
    Sair1 = addMenuItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    ui::connectGuarded(Imprime1, &QAction::triggered, this, &TF_Preview::Imprime1Click);
    ui::connectGuarded(SalvarPDF1, &QAction::triggered, this, &TF_Preview::SalvarPDF1Click);
    ui::connectGuarded(Irparapgina1, &QAction::triggered, this, &TF_Preview::Irparapgina1Click);
    ui::connectGuarded(Zoom1, &QAction::triggered, this, &TF_Preview::Zoom1Click);
    ui::connectGuarded(Sair1, &QAction::triggered, this, &TF_Preview::Sair1Click);
    // The position in the signal is relative to the widget that sent it, so each connection
    // captures its own widget to map the point to the screen.
    for (QWidget *widget : std::initializer_list<QWidget *>{this, ppViewer1}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget](const QPoint &position) { PopupMenu1->popup(widget->mapToGlobal(position)); });
    }
}

void TF_Preview::Execute(report::Report &Report)
{
    // Must come before the window is shown, since the focus on the page box can already start the
    // layout. Report has to stay alive while the window runs, because the viewer is given its
    // address.
    ppViewer1->setReport(&Report);
    fillScreen();
    ui::UiServices::current().modal().exec(*this);
}

// Every handler of the window (key, mouse, focus, show, close) runs inside the guard.
bool TF_Preview::event(QEvent *event)
{
    return ui::guardedEvent(event, [&] { return QDialog::event(event); });
}

// A desktop without a window manager ignores the maximized state: the window takes the
// screen's free area itself.
void TF_Preview::fillScreen()
{
    if (const QScreen *area = screen())
        setGeometry(area->availableGeometry());
    // Adds the maximized flag to whatever other state flags the window has.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui::guarded([this] { FormShow(); });
}

void TF_Preview::FormShow()
{
    // Cleared before the focus moves, because entering the page box reads it to decide whether to
    // lay the report out.
    Executed = false;
    KestilComboBox1->setCurrentIndex(0); // the viewer is already at page width
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::produce()
{
    // Laying out a long report takes seconds; the preview shows its pages after.
    const ui::BusyCursor busy;
    ppViewer1->produce();
    // Reached only when the layout succeeded; if it throws, the flag stays false and the next
    // entry into the page box tries again.
    Executed = true;
}

void TF_Preview::NumEdit1Enter()
{
    // The focus comes back here often, for instance after each zoom choice, and the flag keeps
    // that from laying the report out again.
    if (!Executed)
        produce();
}

void TF_Preview::NumEdit1Exit()
{
    // Runs both when the focus leaves the box and on Enter, so a typed number takes effect either
    // way.
    ppViewer1->gotoPage(int(NumEdit1->Value()));
}

void TF_Preview::scroll(QScrollBar *bar, int steps)
{
    // Negative steps move up or left. The bar clamps the value to its range: with a single step of
    // 20, ten steps up from 150 give -50, which becomes 0.
    bar->setValue(bar->value() + steps * bar->singleStep());
}

// The first page has none before it and the last none after it: there the keys stay put.
void TF_Preview::pageUp()
{
    QScrollBar *bar = ppViewer1->verticalScrollBar();
    // Scrolls within the page while there is anything above, and turns the page only once the top
    // has been reached.
    if (bar->value() > bar->minimum()) {
        scroll(bar, -10);
        return;
    }
    if (ppViewer1->absolutePageNo() <= 1)
        return;
    ppViewer1->priorPage();
    // The previous page is entered at its bottom, so moving upwards reads on without a jump. The
    // maximum is read after the turn, not before.
    bar->setValue(bar->maximum());
}

void TF_Preview::pageDown()
{
    QScrollBar *bar = ppViewer1->verticalScrollBar();
    // With a range of 0 to 500 and a single step of 20, Page Down at 350 stops at 500, and the
    // next press turns to the following page at its top.
    if (bar->value() < bar->maximum()) {
        scroll(bar, 10);
        return;
    }
    if (ppViewer1->absolutePageNo() >= ppViewer1->pageCount())
        return;
    ppViewer1->nextPage();
    bar->setValue(bar->minimum());
}

// Handles the navigation keys for the viewer while the focus stays in the page box. A key used
// here is set to 0 on the way out.
void TF_Preview::NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_Up:
        scroll(vertical, -1);
        break;
    case Qt::Key_Down:
        scroll(vertical, 1);
        break;
    case Qt::Key_Left:
        scroll(horizontal, -1);
        break;
    case Qt::Key_Right:
        scroll(horizontal, 1);
        break;
    case Qt::Key_PageUp:
        pageUp();
        break;
    case Qt::Key_PageDown:
        pageDown();
        break;
    case Qt::Key_Home:
        // Ctrl+Home goes to the first page of the report; Home without it goes to the top of the
        // current page. End works the same way at the other end.
        if (ctrlAlone(shift))
            ppViewer1->firstPage();
        else
            vertical->setValue(vertical->minimum());
        break;
    case Qt::Key_End:
        if (ctrlAlone(shift))
            ppViewer1->lastPage();
        else
            vertical->setValue(vertical->maximum());
        break;
    default:
        // Returns instead of breaking, so that digits and editing keys skip the reset below and
        // still reach the box.
        return;
    }
    key = 0; // the box itself does nothing more with the key
}

void TF_Preview::KestilComboBox1Change()
{
    using Zoom = report::PageViewer::ZoomSetting;
    // Indexed like zoomEntries(). The two leading zeros only fill the places of the fitted modes,
    // which have their own branches; index 5, "50%", gives 50. "Tamanho Normal" and "100%" both
    // give 100.
    static const int percentages[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
    const int index = KestilComboBox1->currentIndex();
    if (index == 0)
        ppViewer1->setZoomSetting(Zoom::PageWidth);
    else if (index == 1)
        ppViewer1->setZoomSetting(Zoom::WholePage);
    else if (index > 1 && index < int(std::size(percentages)))
        ppViewer1->setZoomPercentage(percentages[index]);
    // Gives the keyboard back to the page box, where the scrolling and paging keys are handled.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::ppViewer1PageChange()
{
    // Keeps the box in step with page turns made elsewhere. After a button goes from page 3 to 4
    // the box holds 4, so leaving it does not jump back to 3.
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->status());
}

void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}

void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}

void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}

void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

void TF_Preview::B_SairClick()
{
    // Closing a visible QDialog rejects it, which ends its modal run.
    close();
}

void TF_Preview::B_ImprimeClick()
{
    // Lays the report out only if the viewer has no pages yet, and goes through produce() so that
    // Executed is set as well.
    if (!ppViewer1->hasPages())
        produce();
    ppViewer1->print();
}

void TF_Preview::B_SalvarPDFClick()
{
    // The pages are made before the file name is asked for, so cancelling the dialog still leaves
    // them in the viewer.
    if (!ppViewer1->hasPages())
        produce();
    QString path = ui::UiServices::current().fileDialog().saveFile(this, QStringLiteral("Salvar PDF"), QString(),
                                                                   QStringLiteral("Arquivos PDF (*.pdf)"), QStringLiteral("pdf"));
    // An empty path means that no file was chosen, and nothing is written.
    if (path.isEmpty())
        return;
    report::PdfExport::write(ppViewer1->document(), path);
}

void TF_Preview::Imprime1Click()
{
    // click() does nothing on a disabled button, so disabling B_Imprime also stops the menu item
    // and its shortcut.
    B_Imprime->click();
}

void TF_Preview::SalvarPDF1Click()
{
    B_SalvarPDF->click();
}

void TF_Preview::Irparapgina1Click()
{
    // Moving the focus in also runs NumEdit1Enter(), which lays the report out if that is still to
    // be done.
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click()
{
    // Taking the focus from the page box runs NumEdit1Exit(), so a number typed there is applied
    // first.
    KestilComboBox1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Sair1Click()
{
    B_Sair->click();
}

} // namespace korva::forms
