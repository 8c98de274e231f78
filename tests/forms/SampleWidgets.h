#pragma once

#include "DbGrid.h"

#include <QBoxLayout>
#include <QString>
#include <QWidget>

namespace korva::test {

// A child widget of the given kind under its design name, placed next in the layout,
// as the sample windows of the tests build their controls.
template <typename W>
W *addNamed(QWidget *parent, QBoxLayout *layout, const QString &name)
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    layout->addWidget(widget);
    return widget;
}

// A grid column over a field, under the given title or else the field's name.
korva::ui::GridColumn gridColumn(const QString &field, const QString &caption = QString());

} // namespace korva::test
