/*
 * Looks the parameter up once by name, then sets its value and kind through the reference.
 */
#include "BindParam.h"

#include "Query.h"

namespace korva::sheets {

void bindParam(korva::db::Query &query, const QString &name, const QVariant &value, korva::db::FieldKind kind)
{
    korva::db::Param &param = query.paramByName(name);
    param.value = value;
    param.kind = kind;
}

} // namespace korva::sheets
