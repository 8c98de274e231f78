#pragma once

#include <QString>

#include <optional>

namespace korva::db {
class Query;
}

namespace korva::sheets {

struct SheetHeaderRefusal {
    QString message;
    QString field; // the header field the user is sent back to
};

// The checks of a sheet's header before it is saved, in the order of the header's
// fields. The tables may hold repeated codes from before this check, so the check is
// what keeps a saved code unique, not a constraint of the database.
class SheetHeaderRules {
public:
    // A blank code takes the sheet's key, as a new sheet's code does.
    static void fillBlankCode(korva::db::Query &sheet);
    // The first reason not to save the sheet's current row, if any.
    static std::optional<SheetHeaderRefusal> check(korva::db::Query &sheet);

private:
    static std::optional<SheetHeaderRefusal> checkCode(korva::db::Query &sheet);
    static std::optional<SheetHeaderRefusal> checkType(korva::db::Query &sheet);
    static std::optional<SheetHeaderRefusal> checkUnit(korva::db::Query &sheet);
};

} // namespace korva::sheets
