/*
 * Applies the rules of a sheet item row to the query being edited, reading and writing its fields
 * by name. Starting or editing a row copies the sheet's fator and unit into it, and beforePost
 * later builds the consumption texts from those copies. beforePost runs the checks of the row's
 * type first, then derives the description texts, checks the colour and settles the dependent
 * fields, stopping at the first refusal. Sheet values and notifications come through the callbacks
 * of ItemRulesContext.
 */
#include "ItemRules.h"

#include "Database.h"
#include "ItemLookups.h"
#include "ItemNodeText.h"
#include "Query.h"
#include "SheetContainment.h"
#include "SheetStatements.h"
#include "U_KORVA.h"

#include <QSet>
#include <QStringList>

namespace korva::sheets {

namespace {

using korva::db::Query;

korva::db::Field &field(Query &item, const char *name)
{
    return item.fieldByName(QString::fromLatin1(name));
}

void set(Query &item, const char *name, const QVariant &value)
{
    field(item, name).setValue(value);
}

QString text(Query &item, const char *name)
{
    return field(item, name).asString();
}

bool positive(Query &item, const char *name)
{
    const korva::db::Field &value = field(item, name);
    // Null counts as not positive, so an unfilled quantity is refused just like zero.
    return !value.isNull() && value.asFloat() > 0;
}

std::optional<ItemCheckFailure> failure(const char *message, const char *focus)
{
    // The messages hold accented letters and need UTF-8.
    return ItemCheckFailure{QString::fromUtf8(message), QString::fromLatin1(focus)};
}

// A statement of the rules, opened with its parameters.
struct Lookup {
    Lookup(korva::db::Database *database, const QStringList &sql, std::initializer_list<std::pair<const char *, QVariant>> params)
        : query(database)
    {
        // The values must be bound between setSql and open, because open runs the statement with
        // them.
        query.setSql(sql);
        for (const auto &[name, value] : params)
            query.paramByName(QString::fromLatin1(name)).value = value;
        query.open();
    }
    Query query;
};

QString headerText(const QVariant &fator, const QVariant &unit)
{
    // A null fator gives an empty number but the space stays, so the unit KG alone yields " KG".
    const QString number = fator.isNull() ? QString() : formatConsumo(fator.toDouble());
    return number + u' ' + unit.toString();
}

} // namespace

// sheetId, sheetFator, sheetUnit and novoSubgrupo are called untested and must be set, as must
// selectedItemId once novoSubgrupo can return 1. substitutesChanged and saved may be empty.
ItemRules::ItemRules(ItemRulesContext context) : m_context(std::move(context)) {}

void ItemRules::afterInsert(Query &item) const
{
    const double sheet = m_context.sheetId();
    set(item, "ID_FICHA_TECNICA_ITEM", korva::ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica_item")));
    set(item, "ID_FICHA_TECNICA", sheet);
    set(item, "TIPO", QStringLiteral("M"));
    set(item, "QUANTIDADE", 0.0);
    set(item, "CONSUMO_REAL", 0.0);
    set(item, "TIPO_CONSUMO_REAL", QStringLiteral("F"));
    set(item, "TIPO_CONSUMO_PREVISTO", QStringLiteral("F"));
    refreshHeader(item);
    set(item, "ESPECIE", QStringLiteral("E"));
    set(item, "FORMA_CONSUMO", QStringLiteral("R"));
    set(item, "ALTERACAO_PRODUCAO", 0);
    set(item, "GERA_ITEM_SUB_OP", 0);
    set(item, "TIPO_EMBALAGEM", QStringLiteral("P"));
    // With a value other than 1 the parent field is not written here.
    if (m_context.novoSubgrupo() == 1)
        set(item, "ID_FICHA_TECNICA_ITEM_PAI", m_context.selectedItemId());
    // beforePost clears this sequence again unless the row is saved with TIPO M.
    Lookup next(item.database(),
                NextItemSequenceSql(),
                {{"id_ficha_tecnica", sheet}});
    set(item, "SEQUENCIA", next.query.fieldByName(QStringLiteral("PROXIMA")).asFloat());
    if (m_context.substitutesChanged)
        m_context.substitutesChanged();
}

void ItemRules::afterEdit(Query &item) const
{
    // The sheet's header may have changed since the row was saved, and beforePost builds its texts
    // from the row's copies.
    refreshHeader(item);
}

void ItemRules::refreshHeader(Query &item) const
{
    set(item, "FATOR", m_context.sheetFator());
    set(item, "DESC_UNIDADE_MEDIDA_FICHA_TEC", m_context.sheetUnit());
}

std::optional<ItemCheckFailure> ItemRules::beforePost(Query &item) const
{
    const QString tipo = text(item, "TIPO");
    std::optional<ItemCheckFailure> refused;
    // Other types, groups among them, have no check of their own here, but the colour check below
    // still applies to them.
    if (tipo == QLatin1String("C"))
        refused = checkComponent(item);
    else if (tipo == QLatin1String("M"))
        refused = checkMaterial(item);
    if (refused)
        return refused;
    deriveTexts(item);
    if (auto colour = checkColour(item))
        return colour;
    if (text(item, "FORMA_CONSUMO") == QLatin1String("P"))
        set(item, "GERA_ITEM_SUB_OP", 0);
    // With a fator formatted as 100 and the unit PR the header text is "100 PR".
    const QString header = headerText(field(item, "FATOR").value(), field(item, "DESC_UNIDADE_MEDIDA_FICHA_TEC").value());
    const QString previsto = text(item, "TIPO_CONSUMO_PREVISTO");
    // A type other than F or U keeps the text the row already has, whereas the real consumption
    // below falls back to "1 KG". U also differs: "1 KG" here, "1 PC" there.
    if (previsto == QLatin1String("F"))
        set(item, "DESC_CONSUMO_PREVISTO", header);
    else if (previsto == QLatin1String("U"))
        set(item, "DESC_CONSUMO_PREVISTO", QStringLiteral("1 KG"));
    const QString real = text(item, "TIPO_CONSUMO_REAL");
    set(item, "DESC_CONSUMO_REAL",
        real == QLatin1String("F") ? header : real == QLatin1String("U") ? QStringLiteral("1 PC") : QStringLiteral("1 KG"));
    // The packaging type can be chosen only while ESPECIE is E; otherwise it returns to the P a
    // new row starts with.
    if (text(item, "ESPECIE") != QLatin1String("E"))
        set(item, "TIPO_EMBALAGEM", QStringLiteral("P"));
    return std::nullopt;
}

void ItemRules::afterPost(Query &) const
{
    if (m_context.saved)
        m_context.saved();
}

std::optional<ItemCheckFailure> ItemRules::checkComponent(Query &item) const
{
    const korva::db::Field &component = field(item, "ID_FICHA_TECNICA_COMPONENTE");
    // Needs no query, so it comes before the lookups. It names no field to focus.
    if (!component.isNull() && component.asFloat() == field(item, "ID_FICHA_TECNICA").asFloat())
        return failure("Componente inválido! O componente não poder ser igual à Ficha Técnica !", "");
    if (!positive(item, "QUANTIDADE"))
        return failure("É necessário que o consumo previsto seja maior que zero!", "QUANTIDADE");
    if (!positive(item, "CONSUMO_REAL"))
        return failure("É necessário que o consumo Real seja maior que zero!", "CONSUMO_REAL");
    Lookup sheet(item.database(),
                 ComponentSheetUnitSql(),
                 {{"id_ficha_tecnica", component.value()}});
    if (sheet.query.isEmpty())
        return failure("Componente inválido !", "ID_FICHA_TECNICA_COMPONENTE");
    const QString unit = text(item, "CODIGO_UNIDADE_MEDIDA");
    // A unit other than the component sheet's own passes when the count query finds it for that
    // component: with PR on the sheet and CX on the row, a count of 0 refuses and 1 accepts.
    if (unit != sheet.query.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString()) {
        Lookup alternatives(item.database(),
                            ComponentUnitCountSql(),
                            {{"id_ficha_tecnica", component.value()}, {"codigo_unidade_medida", unit}});
        if (alternatives.query.fieldByName(QStringLiteral("QUANTIDADE")).asFloat() == 0)
            return failure("Unidade medida inválida para este componente !", "CODIGO_UNIDADE_MEDIDA");
    }
    // Comes last because it may have to read the sheets below the component. Without it sheet A
    // could take in B while B already contains A.
    if (componentContains(*item.database(), component.asFloat(), m_context.sheetId()))
        return failure("Componente inválido! A ficha técnica do componente contém esta ficha técnica.",
                       "ID_FICHA_TECNICA_COMPONENTE");
    return std::nullopt;
}

std::optional<ItemCheckFailure> ItemRules::checkMaterial(Query &item) const
{
    // The order of these tests decides which message the user sees when several fields are
    // missing.
    if (field(item, "CODIGO_MATERIAL").isNull())
        return failure("É necessário informar o material!", "CODIGO_MATERIAL");
    if (text(item, "CODIGO_UNIDADE_MEDIDA").isEmpty())
        return failure("É necessário informar a unidade de medida!", "CODIGO_UNIDADE_MEDIDA");
    if (!positive(item, "QUANTIDADE"))
        return failure("É necessário que o consumo previsto seja maior que zero!", "QUANTIDADE");
    if (!positive(item, "CONSUMO_REAL"))
        return failure("É necessário que o consumo Real seja maior que zero!", "CONSUMO_REAL");
    return std::nullopt;
}

void ItemRules::deriveTexts(Query &item) const
{
    const QString tipo = text(item, "TIPO");
    if (tipo == QLatin1String("M")) {
        set(item, "DESCRICAO_ITEM", field(item, "DESCRICAO_MATERIAL").value());
        set(item, "DESCRICAO_TIPO", QStringLiteral("Matéria-Prima"));
        // Returning here lets materials keep their SEQUENCIA, which is cleared for the other
        // types.
        return;
    }
    set(item, "SEQUENCIA", QVariant());
    if (tipo == QLatin1String("C")) {
        set(item, "DESCRICAO_ITEM", field(item, "DESCRICAO_FICHA_COMPONENTE").value());
        set(item, "DESCRICAO_TIPO", QStringLiteral("Componente"));
    } else {
        set(item, "DESCRICAO_ITEM", field(item, "DESCRICAO").value());
        set(item, "DESCRICAO_TIPO", QStringLiteral("Grupo"));
    }
}

std::optional<ItemCheckFailure> ItemRules::checkColour(Query &item) const
{
    const korva::db::Field &colour = field(item, "ID_COR");
    // The colour is optional; only one that is filled in has to belong to the sheet.
    if (colour.isNull())
        return std::nullopt;
    Lookup found(item.database(),
                 SheetColourSql(),
                 {{"id_ficha_tecnica", m_context.sheetId()}, {"id_cor", colour.value()}});
    if (found.query.isEmpty())
        return failure("Cor inválida para esta ficha técnica !", "");
    return std::nullopt;
}

bool ItemRules::componentContains(korva::db::Database &database, double component, double sheet)
{
    // Equality comes first, so a sheet counts as containing itself and that case needs no database
    // read.
    return component == sheet || SheetContainment(database).containedBy(component).count(sheet) > 0;
}

} // namespace korva::sheets
