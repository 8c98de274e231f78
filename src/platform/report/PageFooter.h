#pragma once

#include <QString>
#include <optional>

namespace korva::report {

class Band;

// The page footer of a listing: a rule across the page, a signature on the left, and
// the issue date and page number with their captions on the right, on one line.
struct PageFooter {
    struct Names {
        QString rule;
        QString signature;
        QString issuedCaption;
        QString issuedDate;
        QString pageCaption;
        QString pageNumber;
    };

    Names names;
    QString signature;
    double height = 5;
    double ruleTop = 0;
    double width = 0;                // of the rule; the page number ends there
    std::optional<double> rulePen;   // the line's own pen when none
    double textTop = 0;
    double signaturePoints = 9;
    double points = 9;               // captions, date and page number
    double signatureHeight = 4;
    double captionHeight = 4;
    double valueHeight = 4;          // date and page number
    double issuedCaptionLeft = 0;
    double issuedDateLeft = 0;
    double pageCaptionLeft = 0;
    double pageNumberLeft = 0;

    // Names the band "ppFooterBand1" and fills it.
    void build(Band &footer) const;
};

} // namespace korva::report
