#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

namespace korva::ui {

// The standard icons of a widget's style, each made once while the application's
// style stays: a style reads an icon's image files again at every call, which a
// window with a row of buttons pays each time it is made.
class StandardIcons {
public:
    static QIcon of(const QWidget &widget, QStyle::StandardPixmap which);
};

} // namespace korva::ui
