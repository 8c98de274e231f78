#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace korva::sheets {

// What the item rules ask of the stored data, each question only when a check reaches it.
class ItemFacts {
public:
    virtual ~ItemFacts() = default;

    // The SEQUENCIA a new item of the sheet takes.
    virtual double nextSequence(double sheet) = 0;
    // The unit of the component sheet; none when it is no component sheet.
    virtual std::optional<QString> componentUnit(const QVariant &component) = 0;
    // Whether the unit is among the component sheet's alternative units.
    virtual bool componentHasUnit(const QVariant &component, const QString &unit) = 0;
    // Whether the component sheet is the sheet or reaches it through its components.
    virtual bool componentContains(double component, double sheet) = 0;
    // Whether the colour is one of the sheet's colours.
    virtual bool sheetHasColour(double sheet, const QVariant &colour) = 0;
};

} // namespace korva::sheets
