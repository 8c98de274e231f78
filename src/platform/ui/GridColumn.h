#pragma once

#include <QString>

namespace korva::ui {

// One column of a data grid, as a screen configures it.
struct GridColumn {
    QString fieldName;
    QString caption;
    int width = -1; // pixels; -1 keeps the view's default
    Qt::Alignment alignment = Qt::AlignLeft;
    QString displayFormat; // overrides the field's own display format
    bool readOnly = false;
    bool hidden = false;
    // A check-box column shows the checked value ticked and anything else unticked;
    // a click flips the row's value in memory.
    bool checkBox = false;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    // Footer: when set, the count of the rows whose field is not null, formatted by
    // this picture (for example "Total:,0").
    QString footerFormat;
    QString objectName; // the column's designer name, for screens and listings
};

} // namespace korva::ui
