/*
 * Fills a footer band from the measurements and names in the struct. The texts, date and page
 * number share textTop, so they start on one line, while the rule has its own ruleTop. Nothing is
 * worked out here except the page number's width, so the caller has to choose left positions that
 * do not overlap.
 */
#include "PageFooter.h"

#include "Band.h"
#include "Label.h"
#include "LineItem.h"
#include "SystemData.h"

namespace korva::report {

namespace {

void label(Band &band, const QString &name, const QString &text, double left, double top, double height,
           double points)
{
    auto &item = band.add<Label>(name, text);
    item.setGeometry(left, top, 20, height);
    item.setFontSize(points);
    item.setAutoSize(true);
}

} // namespace

void PageFooter::build(Band &footer) const
{
    footer.setName(QStringLiteral("ppFooterBand1"));
    footer.setHeight(height);
    auto &line = footer.add<LineItem>(names.rule);
    line.setGeometry(0, ruleTop, width, 0);
    // When unset, the rule keeps the 0.75 point pen of LineItem.
    if (rulePen)
        line.setPenWidth(*rulePen);
    label(footer, names.signature, signature, 0, textTop, signatureHeight, signaturePoints);
    label(footer, names.issuedCaption, QStringLiteral("Emissão:"), issuedCaptionLeft, textTop, captionHeight, points);
    auto &date = footer.add<SystemData>(names.issuedDate, SystemData::Kind::DateTime);
    date.setGeometry(issuedDateLeft, textTop, 20, valueHeight);
    date.setFormat(QStringLiteral("dd/MM/yyyy"));
    date.setFontSize(points);
    date.setAutoSize(true);
    label(footer, names.pageCaption, QStringLiteral("Pag.:"), pageCaptionLeft, textTop, captionHeight, points);
    auto &page = footer.add<SystemData>(names.pageNumber, SystemData::Kind::PageNumber);
    // The box ends at `width`, so the right-aligned number meets the rule's end: 190 wide with the
    // number at 180 gives a box of 10.
    page.setGeometry(pageNumberLeft, textTop, width - pageNumberLeft, valueHeight);
    page.setFontSize(points);
    page.setAlignment(Qt::AlignRight | Qt::AlignTop);
}

} // namespace korva::report
