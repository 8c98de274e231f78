#pragma once

#include <QString>
#include <QStringList>

namespace korva::db {
class Database;
}

namespace korva::sheets {

// The sheets that use a sheet as a component, as a refusal names them to the user:
// the first few by code and description, then "..." when there are more.
class SheetUsers {
public:
    static SheetUsers of(korva::db::Database &database, double idFichaTecnica);

    bool isEmpty() const { return m_names.isEmpty(); }
    // "1001 - Mesa, 1005 - Banco, ..."
    QString text() const;

    static constexpr int Shown = 5;

private:
    QStringList m_names;
    bool m_more = false;
};

} // namespace korva::sheets
