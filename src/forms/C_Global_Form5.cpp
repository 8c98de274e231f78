/*
 * Builds a fixed-size dialog with a white tool-bar panel along the top and an empty ClientArea
 * below it, stacked in a layout without margins. The constructor makes the panel first because the
 * window's fixed height is worked out from the panel's real height. The bevel lies outside the
 * panel's layout, so an event filter on the panel puts it back on the bottom edge at every resize.
 * Events pass through the handler guard, and the first show centres the window on its screen.
 */
#include "C_Global_Form5.h"

#include "HandlerGuard.h"
#include "SpeedButton.h"

#include <QEvent>
#include <QFrame>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace korva::forms {

namespace {

void paintWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Button, Qt::white);
    widget->setPalette(palette);
    // Without auto-fill a plain child widget does not paint its Window colour, and the parent's
    // face colour would show through.
    widget->setAutoFillBackground(true);
}

QFrame *whitePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    paintWhite(panel);
    return panel;
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button)); // the face colour
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    buildToolBarPanel();
    // Has to follow buildToolBarPanel(), since the size calculation reads Panel_ToolBar's height.
    setFixedDesignSize(398, 210);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(ClientArea, 1);
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::buildToolBarPanel()
{
    Panel_ToolBar = whitePanel(QStringLiteral("Panel_ToolBar"), this);
    // 37 by design; the panel grows with its tool bar where the fonts need taller buttons.
    Panel_ToolBar->setFixedHeight(ui::speedToolBarHeight() + 7);
    Panel_TopToolBar = whitePanel(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(ui::speedToolBarHeight());
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(12, 12));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    paintWhite(ToolBar1);
    Panel_Separator_1 = whitePanel(QStringLiteral("Panel_Separator_1"), ToolBar1);
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    // The bevel overlaps the bottom of the panel, so it is placed by hand.
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);

    auto *layout = new QVBoxLayout(Panel_ToolBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_TopToolBar);
    layout->addWidget(ToolBar1);
    layout->addStretch(1);
    // The filter reports later size changes, such as the width the dialog's layout gives the
    // panel; the direct placeBevel() call sets the starting position.
    Panel_ToolBar->installEventFilter(this);
    placeBevel();
}

void TF_Global_Form5::setFixedDesignSize(int width, int height)
{
    constexpr int DesignPanelHeight = 37;
    // Adds only the growth of the panel. With a tool bar 30 high the panel is 37 and a design
    // height of 210 stays 210; with one 36 high the panel is 43 and the window becomes 216.
    setFixedSize(width, height + Panel_ToolBar->height() - DesignPanelHeight);
}

void TF_Global_Form5::placeBevel()
{
    // For a tool bar 30 high the panel is 37 and the bevel takes rows 34 to 36, so it covers the
    // tool bar's last row, which is row 34.
    Bevel_Panel->setGeometry(0, Panel_ToolBar->height() - Bevel_Panel->height(), Panel_ToolBar->width(),
                             Bevel_Panel->height());
    Bevel_Panel->raise();
}

// Every handler of a window (key, mouse, focus, show, close) runs inside the guard.
bool TF_Global_Form5::event(QEvent *event)
{
    return ui::guardedEvent(event, [&] { return QDialog::event(event); });
}

bool TF_Global_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel_ToolBar && event->type() == QEvent::Resize)
        placeBevel();
    // The resize is only observed here; the base class's answer decides whether it goes on to the
    // panel.
    return QDialog::eventFilter(watched, event);
}

void TF_Global_Form5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_centred)
        return;
    // Set on the first show, so a window that is hidden and shown again stays where the user moved
    // it.
    m_centred = true;
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

} // namespace korva::forms
