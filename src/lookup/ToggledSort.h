#pragma once

#include <QString>

namespace korva::lookup {

// The title-click sort of the oldest search dialog, which works on the caller's own
// statement instead of marker lines: the text is cut at its first "where" and its
// first "order by" (any case) and rebuilt as head, " where " + condition and a sort
// on the field that turns descending when the same ascending sort is already there.
class ToggledSort {
public:
    static QString statement(const QString &text, const QString &fieldName);

    static QString ascending(const QString &fieldName);
    static QString descending(const QString &fieldName);
};

} // namespace korva::lookup
