/*
 * Supplies the fallback cell(), whose default kind Other sends readers to value(), and the name
 * lookup.
 */
#include "Cursor.h"

namespace korva::db {

CellValue Cursor::cell(int) const
{
    return {};
}

// With duplicate names the first column wins.
int Cursor::indexOf(const QString &name) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (column(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace korva::db
