#pragma once

#include <QString>
#include <QVariant>

namespace korva::sheets {

// The code search of the sheet windows: F_PesquisaGlobal5 over the caller's statement
// (code first, description second), searching the description with "Contendo".
class SheetSearch {
public:
    // The chosen code as the query delivers it, or null on Cancel.
    static QVariant codigo(const QString &sql);
};

} // namespace korva::sheets
