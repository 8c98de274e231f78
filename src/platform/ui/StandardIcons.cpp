#include "StandardIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace korva::ui {

QIcon StandardIcons::of(const QWidget &widget, QStyle::StandardPixmap which)
{
    QStyle *style = widget.style();
    // A widget with a style of its own asks it every time.
    if (style != QApplication::style())
        return style->standardIcon(which);
    static QPointer<QStyle> madeBy;
    static QHash<int, QIcon> icons;
    if (madeBy != style) {
        icons.clear();
        madeBy = style;
    }
    auto found = icons.constFind(int(which));
    if (found == icons.constEnd())
        found = icons.insert(int(which), style->standardIcon(which));
    return *found;
}

} // namespace korva::ui
