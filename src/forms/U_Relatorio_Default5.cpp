/*
 * Builds a fixed page header and footer around a report whose body is left empty here, then either
 * lays it out or shows it. The constructor does all the placing, converting screen positions to
 * millimetres through units(), and registers two before-print handlers. The logo is not read at
 * construction: whichever handler runs first fetches it, and a tag on the image item tells the
 * other that it is done. Prepare and Preview both work on the same QuickRep, so a logo loaded by
 * one serves the other.
 */
#include "U_Relatorio_Default5.h"

#include "Band.h"
#include "ImageItem.h"
#include "Label.h"
#include "LineItem.h"
#include "ReportDocument.h"
#include "ReportLayout.h"
#include "SystemData.h"
#include "U_KORVA.h"
#include "U_Preview.h"

#include <exception>
#include <memory>

namespace korva::forms {

namespace {

// 210 mm less 20 mm leaves 190 mm, and 190 * 96 / 25.4 is about 718.1. The page number ends on the
// same edge: 690 + 28 = 718.
constexpr double portraitBandWidth = 718; // A4 less 10 mm on each side, in screen units

// The footer captions share one row, 8 units down and 16 high, so only the left position varies.
report::Label &footerText(report::Band &band, const QString &name, const QString &text, double left)
{
    auto &label = band.add<report::Label>(name, text);
    label.setGeometry(TF_Relatorio_Default5::units(left), TF_Relatorio_Default5::units(8), TF_Relatorio_Default5::units(40),
                      TF_Relatorio_Default5::units(16));
    label.setAutoSize(true);
    return label;
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5()
    : QuickRep(nullptr, QStringLiteral("QuickRep"))
{
    QuickRep.setDocumentName(QStringLiteral("Visualização"));
    QuickRep.pageSetup().setPaper(QPageSize::A4);
    QuickRep.pageSetup().setOrientation(QPageLayout::Portrait);
    QuickRep.pageSetup().setMargins(10, 10, 10, 10);
    buildPageHeader();
    buildPageFooter();
    // The handler captures this, which stays valid because the class can't be copied or moved. The
    // call is virtual, so an override in a derived class takes effect when the report runs.
    QuickRep.setBeforePrint([this](report::Report &) { QuickRepBeforePrint(); });
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

// One inch is 96 screen units or 25.4 mm, so 96 gives 25.4 and the header height of 56 gives about
// 14.8.
double TF_Relatorio_Default5::units(double screenUnits)
{
    return screenUnits * 25.4 / 96.0;
}

void TF_Relatorio_Default5::buildPageHeader()
{
    QRBand2 = &QuickRep.pageHeader();
    QRBand2->setName(QStringLiteral("QRBand2"));
    QRBand2->setHeight(units(56));
    QRBand2->setPrintOnFirstPage(true);
    QRBand2->setBeforePrint([this](report::Band &, const db::Query *) { QRBand2BeforePrint(); });

    QRImage1 = &QRBand2->add<report::ImageItem>(QStringLiteral("QRImage1"));
    QRImage1->setGeometry(units(1), units(4), units(145), units(47));
    QRImage1->setScaling(report::ImageItem::Scaling::Stretch);

    QRLabel1 = &QRBand2->add<report::Label>(QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"));
    QRLabel1->setGeometry(units(300), units(16), units(400), units(23));
    QRLabel1->setFontSize(14);
    QRLabel1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QRLabel1->setAlignToBand(true);
    QRLabel1->setAutoSize(true);

    QRShape2 = &QRBand2->add<report::LineItem>(QStringLiteral("QRShape2"));
    // At 55 in a band 56 high, the rule sits just inside the bottom edge.
    QRShape2->setGeometry(0, units(55), units(portraitBandWidth), 0);
}

void TF_Relatorio_Default5::buildPageFooter()
{
    QRBand4 = &QuickRep.pageFooter();
    QRBand4->setName(QStringLiteral("QRBand4"));
    QRBand4->setHeight(units(33));
    QRBand4->setPrintOnLastPage(true);

    ShapeRodape = &QRBand4->add<report::LineItem>(QStringLiteral("ShapeRodape"));
    ShapeRodape->setGeometry(0, 0, units(portraitBandWidth), 0);
    QRLabel4 = &footerText(*QRBand4, QStringLiteral("QRLabel4"), QStringLiteral(" KORVA - Sistemas Corporativos"), 1);
    QRLabel5 = &footerText(*QRBand4, QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"), 384);

    QRSysData1 = &QRBand4->add<report::SystemData>(QStringLiteral("QRSysData1"), report::SystemData::Kind::DateTime);
    QRSysData1->setGeometry(units(446), units(8), units(120), units(16));
    QRSysData1->setFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QRSysData1->setAutoSize(true);

    QRLabel6 = &footerText(*QRBand4, QStringLiteral("QRLabel6"), QStringLiteral("Página:"), 640);

    QRSysData2 = &QRBand4->add<report::SystemData>(QStringLiteral("QRSysData2"), report::SystemData::Kind::PageNumber);
    QRSysData2->setGeometry(units(690), units(8), units(28), units(16));
    QRSysData2->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QRSysData2->setAlignToBand(true);
    QRSysData2->setAutoSize(true);
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    loadLogo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    loadLogo();
}

// Once per report: a missing or broken logo only leaves the header without it.
void TF_Relatorio_Default5::loadLogo()
{
    if (!QRImage1->isVisible() || QRImage1->tag() != 0)
        return;
    // Set before the load, so a logo that fails is not tried again by the next handler or run. A
    // hidden image returns earlier with its tag still 0, and can therefore load once it is made
    // visible.
    QRImage1->setTag(1);
    try {
        QRImage1->setImage(korva::LogotipoEmpresa());
    } catch (const std::exception &) {
        QRImage1->setImage(QImage());
    }
}

report::ReportDocument TF_Relatorio_Default5::Prepare()
{
    return report::ReportLayout::run(QuickRep);
}

void TF_Relatorio_Default5::Preview(QWidget *parent)
{
    // The unique_ptr destroys the window when Execute returns or throws, even if a parent was
    // given.
    auto preview = std::make_unique<TF_Preview>(parent);
    preview->Execute(QuickRep);
}

} // namespace korva::forms
