#include "SpeedButton.h"

#include "StandardIcons.h"

#include <QToolBar>
#include <QToolButton>
#include <algorithm>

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
    // The design width, or more where a caption in any language needs it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumWidth(width);
    button->setFixedHeight(26);
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    button->resize(std::max(width, button->sizeHint().width()), 26); // before any layout shows it
    toolBar->insertWidget(before, button);
    return button;
}

} // namespace korva::ui
