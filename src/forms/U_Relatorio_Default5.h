#pragma once

#include "Report.h"

class QWidget;

namespace korva::report {
class Band;
class ImageItem;
class Label;
class LineItem;
class ReportDocument;
class SystemData;
}

namespace korva::forms {

// The module's default report layout: A4 portrait with 10 mm margins, a page header
// with the company logo and a title, a page footer with the product line, the issue
// date and time and the page number. Positions are given in the layout's screen units
// (pixels at 96 per inch); units() turns them into the engine's millimetres.
class TF_Relatorio_Default5 {
public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();
    TF_Relatorio_Default5(const TF_Relatorio_Default5 &) = delete;
    TF_Relatorio_Default5 &operator=(const TF_Relatorio_Default5 &) = delete;

    korva::report::Report QuickRep;
    korva::report::Band *QRBand2 = nullptr;         // page header
    korva::report::ImageItem *QRImage1 = nullptr;   // company logo; tag 1 once loaded
    korva::report::Label *QRLabel1 = nullptr;       // title
    korva::report::LineItem *QRShape2 = nullptr;
    korva::report::Band *QRBand4 = nullptr;         // page footer
    korva::report::LineItem *ShapeRodape = nullptr;
    korva::report::Label *QRLabel4 = nullptr;
    korva::report::Label *QRLabel5 = nullptr;
    korva::report::SystemData *QRSysData1 = nullptr; // issue date and time
    korva::report::Label *QRLabel6 = nullptr;
    korva::report::SystemData *QRSysData2 = nullptr; // page number

    virtual void QuickRepBeforePrint();
    virtual void QRBand2BeforePrint();

    // Lays the report out (the logo is read the first time).
    korva::report::ReportDocument Prepare();
    // Shows the report in the module's preview, modally; returns once it is closed.
    void Preview(QWidget *parent = nullptr);

    // Screen units of the layout in millimetres.
    static double units(double screenUnits);

private:
    void buildPageHeader();
    void buildPageFooter();
    void loadLogo();
};

} // namespace korva::forms
