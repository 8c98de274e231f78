#pragma once

#include <QString>
#include <QStyle>

class QAction;
class QToolBar;
class QToolButton;

namespace korva::ui {

// A flat tool-bar button as every window of the module draws them: glyph above a bold
// navy caption, no keyboard focus, speedButtonHeight() high and `width` wide or wider
// where the caption needs it. It goes before `before`, or at the end of the tool bar
// when that is null.
// 26, the design height, or more where the fonts at hand need it for glyph and caption.
int speedButtonHeight();
// The height of a tool bar of speed buttons: the button and 2 above and below.
int speedToolBarHeight();

QToolButton *addSpeedButton(QToolBar *toolBar, const QString &objectName, const QString &caption,
                            const QString &hint, QStyle::StandardPixmap glyph, int width = 65,
                            QAction *before = nullptr);

} // namespace korva::ui
