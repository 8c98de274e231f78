#include "SpeedButton.h"

#include "StandardIcons.h"

#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace korva::ui {

namespace {

constexpr int DesignHeight = 26;

// Glyph above a bold navy caption, as every speed button looks.
void giveSpeedButtonLook(QToolButton &button)
{
    button.setAutoRaise(true);
    button.setFocusPolicy(Qt::NoFocus);
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button.setIconSize(QSize(12, 12));
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setBold(true);
    button.setFont(font);
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button.setPalette(palette);
}

} // namespace

int speedButtonHeight()
{
    // The caption's line height decides, not its letters: one probe serves every button.
    QToolButton probe;
    giveSpeedButtonLook(probe);
    probe.setIcon(probe.style()->standardIcon(QStyle::SP_FileIcon));
    probe.setText(QStringLiteral("Ág"));
    return std::max(DesignHeight, probe.sizeHint().height());
}

int speedToolBarHeight()
{
    return speedButtonHeight() + 4;
}

QToolButton *addSpeedButton(QToolBar *toolBar, const QString &objectName, const QString &caption,
                            const QString &hint, QStyle::StandardPixmap glyph, int width, QAction *before)
{
    auto *button = new QToolButton(toolBar);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    giveSpeedButtonLook(*button);
    button->setIcon(StandardIcons::of(*toolBar, glyph));
    // The design size, or more where a caption in any language or font needs it.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumWidth(width);
    const int height = std::max(speedButtonHeight(), button->sizeHint().height());
    button->setFixedHeight(height);
    button->resize(std::max(width, button->sizeHint().width()), height); // before any layout shows it
    toolBar->insertWidget(before, button);
    return button;
}

} // namespace korva::ui
