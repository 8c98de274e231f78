#pragma once

namespace korva::report {

// What the page flow asks of the layout at the edges of a page.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    virtual void pageStarted(int pageNumber) = 0;           // page header, column headers
    virtual void pageEnding(int pageNumber, bool last) = 0; // page footer
    virtual double footerSpace(int pageNumber) const = 0;   // mm kept free at the bottom
};

} // namespace korva::report
