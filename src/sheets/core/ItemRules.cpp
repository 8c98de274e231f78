/*
 * Fills, checks and completes an item row held in ItemFields, without touching a query itself.
 * Insert and edit both copy the header's factor and unit into the row, and beforePost later builds
 * the consumption texts from those copies. Before a post the checks for the row's type run first,
 * then the derived texts, the colour check and the consumption texts. Questions about stored data
 * go through m_facts, which the object only references.
 */
#include "ItemRules.h"

#include "DatabaseItemFacts.h"
#include "ItemNodeText.h"

namespace korva::sheets {

namespace {

using F = ItemFields;

std::optional<ItemCheckFailure> failure(const char *message, F::Column focus)
{
    return ItemCheckFailure{QString::fromUtf8(message), F::name(focus)};
}

// Without a focus column the field stays empty, so the caller has a message but no field to focus.
std::optional<ItemCheckFailure> failure(const char *message)
{
    return ItemCheckFailure{QString::fromUtf8(message), QString()};
}

// Joins factor and unit with one blank: 2 and "PAR" give "2 PAR". A null factor leaves just the
// blank and the unit, while a factor of 0 is itself written as a blank, so two blanks precede the
// unit.
QString headerText(const QVariant &fator, const QVariant &unit)
{
    const QString number = fator.isNull() ? QString() : formatConsumo(fator.toDouble());
    return number + u' ' + unit.toString();
}

} // namespace

// Starts the row as a material with zero consumptions. Those zeros do not pass checkMaterial, so
// the user has to enter both quantities before the row can be posted.
void ItemRules::afterInsert(ItemFields &item, const SheetHeader &header, double id, const QVariant &parent) const
{
    item.set(F::Id, id);
    item.set(F::Sheet, header.id);
    item.set(F::Tipo, QStringLiteral("M"));
    item.set(F::Quantidade, 0.0);
    item.set(F::ConsumoReal, 0.0);
    item.set(F::TipoConsumoReal, QStringLiteral("F"));
    item.set(F::TipoConsumoPrevisto, QStringLiteral("F"));
    refreshHeader(item, header);
    item.set(F::Especie, QStringLiteral("E"));
    item.set(F::FormaConsumo, QStringLiteral("R"));
    item.set(F::AlteracaoProducao, 0);
    item.set(F::GeraItemSubOp, 0);
    item.set(F::TipoEmbalagem, QStringLiteral("P"));
    // At the top level the parent field is not written at all.
    if (!parent.isNull())
        item.set(F::Parent, parent);
    item.set(F::Sequencia, m_facts.nextSequence(header.id));
}

void ItemRules::afterEdit(ItemFields &item, const SheetHeader &header) const
{
    refreshHeader(item, header);
}

void ItemRules::refreshHeader(ItemFields &item, const SheetHeader &header) const
{
    item.set(F::Fator, header.fator);
    item.set(F::DescUnidadeFicha, header.unit);
}

// Only types "C" and "M" have checks of their own; any other type goes straight to the derived
// texts and the colour check.
std::optional<ItemCheckFailure> ItemRules::beforePost(ItemFields &item, const SheetHeader &header) const
{
    std::optional<ItemCheckFailure> refused;
    if (item.tipo() == QLatin1String("C"))
        refused = checkComponent(item, header);
    else if (item.tipo() == QLatin1String("M"))
        refused = checkMaterial(item);
    if (refused)
        return refused;
    // Runs after the type checks, so a row they refuse keeps its former description and sequence.
    deriveTexts(item);
    if (auto colour = checkColour(item, header))
        return colour;
    if (item.formaConsumo() == QLatin1String("P"))
        item.set(F::GeraItemSubOp, 0);
    // Uses the factor and unit stored in the row, which afterInsert and afterEdit copied from the
    // header, not the header passed in.
    const QString headerValue = headerText(item.value(F::Fator), item.value(F::DescUnidadeFicha));
    // A planned kind other than "F" or "U" leaves its text as it was, whereas the real consumption
    // below always gets one, with "1 KG" for the remaining kinds.
    const QString previsto = item.text(F::TipoConsumoPrevisto);
    if (previsto == QLatin1String("F"))
        item.set(F::DescConsumoPrevisto, headerValue);
    else if (previsto == QLatin1String("U"))
        item.set(F::DescConsumoPrevisto, QStringLiteral("1 KG"));
    const QString real = item.text(F::TipoConsumoReal);
    item.set(F::DescConsumoReal, real == QLatin1String("F")   ? headerValue
                                 : real == QLatin1String("U") ? QStringLiteral("1 PC")
                                                              : QStringLiteral("1 KG"));
    if (item.especie() != QLatin1String("E"))
        item.set(F::TipoEmbalagem, QStringLiteral("P"));
    return std::nullopt;
}

// The order decides which message the user sees when several things are wrong: self-reference,
// quantities, existence, unit, then cycles.
std::optional<ItemCheckFailure> ItemRules::checkComponent(const ItemFields &item, const SheetHeader &header) const
{
    const QVariant &component = item.value(F::Componente);
    // A null would convert to 0, so it is kept out of the comparison.
    if (!component.isNull() && component.toDouble() == item.sheet())
        return failure("Componente inválido! O componente não poder ser igual à Ficha Técnica !");
    if (!item.positive(F::Quantidade))
        return failure("É necessário que o consumo previsto seja maior que zero!", F::Quantidade);
    if (!item.positive(F::ConsumoReal))
        return failure("É necessário que o consumo Real seja maior que zero!", F::ConsumoReal);
    const std::optional<QString> sheetUnit = m_facts.componentUnit(component);
    if (!sheetUnit)
        return failure("Componente inválido !", F::Componente);
    // The sheet's own unit is accepted at once; another unit costs a further question to the
    // facts.
    if (item.unidade() != *sheetUnit && !m_facts.componentHasUnit(component, item.unidade()))
        return failure("Unidade medida inválida para este componente !", F::Unidade);
    // Catches indirect cycles: if sheet 1 already contains sheet 2, adding sheet 1 as a component
    // of sheet 2 is refused.
    if (m_facts.componentContains(component.toDouble(), header.id))
        return failure("Componente inválido! A ficha técnica do componente contém esta ficha técnica.", F::Componente);
    return std::nullopt;
}

std::optional<ItemCheckFailure> ItemRules::checkMaterial(const ItemFields &item) const
{
    if (item.isNull(F::Material))
        return failure("É necessário informar o material!", F::Material);
    if (item.unidade().isEmpty())
        return failure("É necessário informar a unidade de medida!", F::Unidade);
    if (!item.positive(F::Quantidade))
        return failure("É necessário que o consumo previsto seja maior que zero!", F::Quantidade);
    if (!item.positive(F::ConsumoReal))
        return failure("É necessário que o consumo Real seja maior que zero!", F::ConsumoReal);
    return std::nullopt;
}

void ItemRules::deriveTexts(ItemFields &item) const
{
    const QString tipo = item.tipo();
    if (tipo == QLatin1String("M")) {
        item.set(F::DescricaoItem, item.value(F::DescricaoMaterial));
        item.set(F::DescricaoTipo, QStringLiteral("Matéria-Prima"));
        return;
    }
    // Only materials keep a sequence number; a row of another type loses the one afterInsert gave
    // it.
    item.set(F::Sequencia, QVariant());
    if (tipo == QLatin1String("C")) {
        item.set(F::DescricaoItem, item.value(F::DescricaoComponente));
        item.set(F::DescricaoTipo, QStringLiteral("Componente"));
    } else {
        item.set(F::DescricaoItem, item.value(F::Descricao));
        item.set(F::DescricaoTipo, QStringLiteral("Grupo"));
    }
}

std::optional<ItemCheckFailure> ItemRules::checkColour(const ItemFields &item, const SheetHeader &header) const
{
    // No colour is valid, and the null test comes first so that such a row asks nothing of the
    // stored data.
    if (item.isNull(F::Cor) || m_facts.sheetHasColour(header.id, item.value(F::Cor)))
        return std::nullopt;
    return failure("Cor inválida para esta ficha técnica !");
}

// Serves callers that have a database but no ItemRules; the temporary facts object lives until the
// call has returned.
bool ItemRules::componentContains(korva::db::Database &database, double component, double sheet)
{
    return DatabaseItemFacts(database).componentContains(component, sheet);
}

} // namespace korva::sheets
