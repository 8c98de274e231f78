/*
 * Validates the current row of a sheet query before it is saved and words each refusal together
 * with the field to return to. fillBlankCode changes the row, whereas check only reads it, going
 * through code, type, description and unit and stopping at the first refusal. check does not
 * refuse a blank code itself, so fillBlankCode has to run first. The lookups go through the sheet
 * query's own database.
 */
#include "SheetHeaderRules.h"

#include "Cursor.h"
#include "Database.h"
#include "Field.h"
#include "Query.h"
#include "SheetStatements.h"
#include "SheetUsers.h"

#include <memory>

namespace korva::sheets {

namespace {

korva::db::Field &field(korva::db::Query &sheet, const char *name)
{
    return sheet.fieldByName(QString::fromLatin1(name));
}

// Spaces alone count as blank, because the text is trimmed before the test.
bool blank(const korva::db::Field &value)
{
    return value.isNull() || value.asString().trimmed().isEmpty();
}

std::unique_ptr<korva::db::Cursor> open(korva::db::Query &sheet, const QStringList &sql, const korva::db::Params &params)
{
    return sheet.database()->openQuery(sql.join(u'\n'), params);
}

std::optional<SheetHeaderRefusal> refusal(const QString &message, const char *focus)
{
    return SheetHeaderRefusal{message, QString::fromLatin1(focus)};
}

} // namespace

void SheetHeaderRules::fillBlankCode(korva::db::Query &sheet)
{
    korva::db::Field &code = field(sheet, "CODIGO_FICHA_TECNICA");
    // The key must already be set on a new row, since it is copied as it stands; a typed code is
    // left alone.
    if (blank(code))
        code.setValue(field(sheet, "ID_FICHA_TECNICA").value());
}

std::optional<SheetHeaderRefusal> SheetHeaderRules::check(korva::db::Query &sheet)
{
    if (auto code = checkCode(sheet))
        return code;
    if (auto type = checkType(sheet))
        return type;
    if (blank(field(sheet, "DESCRICAO")))
        return refusal(QStringLiteral("É necessário informar a descrição da ficha técnica!"), "DESCRICAO");
    return checkUnit(sheet);
}

std::optional<SheetHeaderRefusal> SheetHeaderRules::checkCode(korva::db::Query &sheet)
{
    // The sheet's own key is passed too, so saving a sheet again with its code unchanged does not
    // clash with itself.
    const auto other = open(sheet, SheetCodeInUseSql(),
                            {{QStringLiteral("codigo_ficha_tecnica"), field(sheet, "CODIGO_FICHA_TECNICA").value()},
                             {QStringLiteral("id_ficha_tecnica"), field(sheet, "ID_FICHA_TECNICA").value()}});
    if (!other->next())
        return std::nullopt;
    // Names the other sheet as code and description, for instance "120 - Mesa".
    const QString named = korva::db::Field::textOf(other->value(other->indexOf(QStringLiteral("codigo_ficha_tecnica"))))
                          + QStringLiteral(" - ")
                          + korva::db::Field::textOf(other->value(other->indexOf(QStringLiteral("descricao"))));
    return refusal(QStringLiteral("Código já utilizado pela ficha técnica %1!").arg(named), "CODIGO_FICHA_TECNICA");
}

// A finished product cannot be a component: the items of the sheets that use this
// one would fail their next save.
std::optional<SheetHeaderRefusal> SheetHeaderRules::checkType(korva::db::Query &sheet)
{
    if (field(sheet, "TIPO").asString() != QLatin1String("P"))
        return std::nullopt;
    const SheetUsers users = SheetUsers::of(*sheet.database(), field(sheet, "ID_FICHA_TECNICA").asFloat());
    if (users.isEmpty())
        return std::nullopt;
    return refusal(QStringLiteral("Ficha técnica usada como componente por %1. Ela não pode ser Produto Acabado!")
                       .arg(users.text()),
                   "TIPO");
}

// A sheet may have no unit; a unit it names must be one of the units.
std::optional<SheetHeaderRefusal> SheetHeaderRules::checkUnit(korva::db::Query &sheet)
{
    const korva::db::Field &unit = field(sheet, "CODIGO_UNIDADE_MEDIDA");
    // No trimming here, unlike blank: a unit made of spaces goes on to the count query.
    if (unit.isNull() || unit.asString().isEmpty())
        return std::nullopt;
    const auto count = open(sheet, UnitCountSql(), {{QStringLiteral("codigo_unidade_medida"), unit.asString()}});
    // A count returns one row even when nothing matches, so the value decides.
    if (count->next() && count->value(0).toDouble() > 0)
        return std::nullopt;
    return refusal(QStringLiteral("Unidade de medida não encontrada!"), "CODIGO_UNIDADE_MEDIDA");
}

} // namespace korva::sheets
