#pragma once

class QWidget;

namespace korva::ui {
class DbGrid;
}

namespace korva::forms {

// What the Enter rules of the browse window and the record editor look at.
struct EnterKey {
    static constexpr char16_t Code = 13;

    // The classic data grid around the focused control (the grid itself or its cell
    // editor); nullptr when there is none or it is a grid of the suite.
    static korva::ui::DbGrid *plainGridAround(QWidget *focused, const QWidget *window);
    // A multi-line text box, of those classes or derived from them.
    static bool isMultiLineText(const QWidget *focused);
};

} // namespace korva::forms
