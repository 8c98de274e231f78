#include "SpeedButton.h"

#include "StandardIcons.h"

#include <QToolBar>
#include <QToolButton>

namespace korva::ui {

QToolButton *addSpeedButton(QToolBar *toolBar, const QString &objectName, const QString &caption,
                            const QString &hint, QStyle::StandardPixmap glyph, int width, QAction *before)
{
    auto *button = new QToolButton(toolBar);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(StandardIcons::of(*toolBar, glyph));
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(width, 26);
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    toolBar->insertWidget(before, button);
    return button;
}

} // namespace korva::ui
