/*
 * Provides a resizable window with an exit button, a context menu and Escape, all of which end in
 * B_SairClick. FormCreate is put off until created() runs, called from outside or by the first
 * showing, because a virtual call in the constructor would not reach a derived class.
 */
#include "C_Form5.h"

#include "EnterKey.h"
#include "HandlerGuard.h"
#include "KeyPreview.h"
#include "SpeedButton.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace korva::forms {

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Lifts any size limits set before, so that the user can resize the window.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    buildExitButton();
    buildPopupMenu();
    new ui::KeyPreview(*this, [this](QChar &key) { FormKeyPress(key); });
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::buildExitButton()
{
    // The exit button stands first, before anything a descendant adds.
    const QList<QAction *> actions = ToolBar1->actions();
    B_Sair = ui::addSpeedButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                QStringLiteral("Fechar a tela"), QStyle::SP_DialogCloseButton, 65,
                                actions.isEmpty() ? nullptr : actions.first());
    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, &TF_Single_Form5::B_SairClick);
}

void TF_Single_Form5::buildPopupMenu()
{
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // a shortcut works only on an action of a widget of the window
    ui::connectGuarded(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in window coordinates, while popup expects screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { PopupMenu3->popup(mapToGlobal(position)); });
}

void TF_Single_Form5::created()
{
    if (m_created)
        return;
    // Set before the call: FormCreate processes pending events, and a show event among them would
    // otherwise run it a second time.
    m_created = true;
    ui::guarded([this] { FormCreate(); });
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Goes through the button, so Escape and the menu entry do nothing while it is disabled, and a
    // derived B_SairClick serves all three ways.
    B_Sair->click();
}

void TF_Single_Form5::FormCreate()
{
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormKeyPress(QChar &key)
{
    if (EnterKey::navigate(*this, key, true))
        focusNextPrevChild(true);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Runs at each showing, but the flag in created() lets only the first one through.
    created();
}

} // namespace korva::forms
