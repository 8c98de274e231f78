/*
 * Runs the statement for the sheets that use a given one as a component and keeps the first few as
 * "code - description" names, which text() joins for a message.
 */
#include "SheetUsers.h"

#include "Cursor.h"
#include "Database.h"
#include "Field.h"
#include "SheetStatements.h"

#include <memory>

namespace korva::sheets {

SheetUsers SheetUsers::of(korva::db::Database &database, double idFichaTecnica)
{
    SheetUsers users;
    const std::unique_ptr<korva::db::Cursor> rows =
        database.openQuery(SheetUsersSql().join(u'\n'), {{QStringLiteral("id_ficha_tecnica"), idFichaTecnica}});
    const int code = rows->indexOf(QStringLiteral("codigo_ficha_tecnica"));
    const int description = rows->indexOf(QStringLiteral("descricao"));
    while (rows->next()) {
        // The check comes before the append, so a sixth row is what sets m_more: with exactly five
        // rows the loop ends by itself and text() adds no "...".
        if (users.m_names.size() == Shown) {
            users.m_more = true;
            break;
        }
        users.m_names << korva::db::Field::textOf(rows->value(code)) + QStringLiteral(" - ")
                             + korva::db::Field::textOf(rows->value(description));
    }
    return users;
}

QString SheetUsers::text() const
{
    return m_names.join(QStringLiteral(", ")) + (m_more ? QStringLiteral(", ...") : QString());
}

} // namespace korva::sheets
