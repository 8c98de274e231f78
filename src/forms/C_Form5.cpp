#include "C_Form5.h"

#include "DbGrid.h"
#include "HandlerGuard.h"
#include "SpeedButton.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace korva::forms {

namespace {

constexpr char16_t Enter = 13;

// The classic data grid of the keyboard rules, when the focus is in it or in its cell editor.
ui::DbGrid *plainGridAround(QWidget *focused, const QWidget *window)
{
    for (QWidget *w = focused; w && w != window; w = w->parentWidget())
        if (auto *grid = qobject_cast<ui::DbGrid *>(w))
            return grid->isPlainGrid() ? grid : nullptr;
    return nullptr;
}

bool isMultiLineText(const QWidget *focused)
{
    return qobject_cast<const QPlainTextEdit *>(focused) || qobject_cast<const QTextEdit *>(focused);
}

} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    buildExitButton();
    buildPopupMenu();
    qApp->installEventFilter(this);
}

TF_Single_Form5::~TF_Single_Form5()
{
    qApp->removeEventFilter(this);
}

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
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { PopupMenu3->popup(mapToGlobal(position)); });
}

void TF_Single_Form5::created()
{
    if (m_created)
        return;
    m_created = true;
    ui::guarded([this] { FormCreate(); });
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->click();
}

void TF_Single_Form5::FormCreate()
{
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormKeyPress(QChar &key)
{
    if (key != QChar(Enter))
        return;
    QWidget *focused = focusWidget();
    if (ui::DbGrid *grid = plainGridAround(focused, this)) {
        grid->selectNextColumn(); // the grid still gets the key
        return;
    }
    if (isMultiLineText(focused))
        return;
    key = QChar();
    focusNextPrevChild(true);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    created();
}

// Key preview: the key goes to FormKeyPress before the focused control sees it.
bool TF_Single_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *receiver = qobject_cast<QWidget *>(watched);
        if (receiver && receiver->window() == this && previewKey(receiver, static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TF_Global_Form5::eventFilter(watched, event);
}

bool TF_Single_Form5::previewKey(QWidget *receiver, QKeyEvent *event)
{
    // Only the first delivery, to the focused control, not the copies that travel
    // up to its parents when it ignores the key.
    QWidget *focused = focusWidget();
    if (receiver != (focused ? focused : this))
        return false;
    QChar key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QChar(Enter);
    else if (!event->text().isEmpty())
        key = event->text().at(0);
    else
        return false;
    ui::guarded([&] { FormKeyPress(key); });
    return key.isNull();
}

} // namespace korva::forms
