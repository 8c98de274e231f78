#pragma once

#include "TOption.h"

#include <QStringList>

namespace korva::db {
class Query;
}

namespace korva::test {

// The item view of a sheet editor, as the editor opens it.
QStringList itemViewSql();

// A row of an item query at its current position, read field by field.
korva::sheets::TOption optionAtCurrentRow(const korva::db::Query &query, const QString &levelField);

} // namespace korva::test
