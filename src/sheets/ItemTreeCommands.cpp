/*
 * Carries out the item commands on the database first and on the nodes after, so that an exception
 * from the database leaves the nodes as they were. add and change read back a row that is already
 * saved, while remove and move write to the database themselves. remove and move do not repeat the
 * tests of deleteRefusal and moveRefusal, so the caller has to ask those first.
 */
#include "ItemTreeCommands.h"

#include "Database.h"
#include "EKorvaError.h"
#include "ItemTreeBuilder.h"

namespace korva::sheets {

namespace {

using Kind = ItemCommandRefusal::Kind;

std::optional<ItemCommandRefusal> refusal(Kind kind, const char *message)
{
    return ItemCommandRefusal{kind, QString::fromUtf8(message)};
}

// A moved node and everything below it change depth together.
void shiftLevels(korva::ui::ColumnTree &tree, ItemNode *node, int delta)
{
    TOption option = optionOf(tree, node);
    option.level += delta;
    setOption(tree, node, option);
    for (int i = 0; i < node->childCount(); ++i)
        shiftLevels(tree, node->child(i), delta);
}

} // namespace

ItemTreeCommands::ItemTreeCommands(korva::ui::ColumnTree &tree, ItemTreeBuilder &builder,
                                   korva::db::Database &database, std::function<double()> sheetId)
    : m_tree(tree), m_builder(builder), m_database(database), m_data(database), m_sheetId(std::move(sheetId))
{
}

bool ItemTreeCommands::owns(const ItemNode *node) const
{
    // The sheet id is asked for at each call, so the answer follows the sheet being edited.
    return node && optionOf(m_tree, node).IdFichaTecnica == m_sheetId();
}

TOption ItemTreeCommands::savedItem(double item) const
{
    const std::optional<TOption> saved = m_data.savedItem(item);
    if (!saved)
        throw EKorvaError(QStringLiteral("O item gravado não foi encontrado."));
    return *saved;
}

ItemNode *ItemTreeCommands::add(ItemNode *parent, double item)
{
    TOption option = savedItem(item);
    // The level comes from the node's place in the tree: 1 at the top, otherwise one more than the
    // parent's.
    option.level = parent ? optionOf(m_tree, parent).level + 1 : 1;
    return addItemNode(m_tree, parent, option);
}

void ItemTreeCommands::change(ItemNode *node, double item)
{
    const TOption before = optionOf(m_tree, node);
    TOption after = savedItem(item);
    after.level = before.level;
    // A new quantity keeps the expansion; another component sheet, or another type, drops it. The
    // caller then uses expand to fill the node again.
    if (isComponent(before)
        && (!isComponent(after) || after.IdFichaTecnicaComponente != before.IdFichaTecnicaComponente))
        m_tree.removeChildren(node);
    setOption(m_tree, node, after);
}

ItemTreeOutcome ItemTreeCommands::expand(ItemNode *node)
{
    return isComponent(optionOf(m_tree, node)) ? m_builder.expandComponent(node) : ItemTreeOutcome{};
}

std::optional<ItemCommandRefusal> ItemTreeCommands::deleteRefusal(const ItemNode *node) const
{
    const TOption option = optionOf(m_tree, node);
    // Only a group is held back by its children; those under a component do not block its
    // deletion.
    if (option.Tipo == QLatin1String("G") && node->childCount() > 0)
        return refusal(Kind::Warning, "Opção possui itens subordinados! Exclusão não permitida.");
    if (m_data.itemHasSubstitutes(option.IdFichaTecnicaItem))
        return refusal(Kind::Warning, "Atenção! Exclua os itens substitutos antes para proceder com a exclusão!");
    return std::nullopt;
}

void ItemTreeCommands::remove(ItemNode *node)
{
    m_data.deleteItem(optionOf(m_tree, node).IdFichaTecnicaItem);
    m_tree.removeNode(node);
}

std::optional<ItemCommandRefusal> ItemTreeCommands::moveRefusal(const ItemNode *origin,
                                                                const ItemNode *destination) const
{
    if (!owns(origin) || !owns(destination))
        return refusal(Kind::Error,
                       "Operação não permitida! Só é possível mover itens para um grupo desta ficha técnica.");
    const double origem = optionOf(m_tree, origin).IdFichaTecnicaItem;
    const double destino = optionOf(m_tree, destination).IdFichaTecnicaItem;
    // A group moved below itself would form a loop cut off from the top level.
    if (m_data.isBelow(destino, origem))
        return refusal(Kind::Error, "Operação não permitida!\rO item destino é um sub-item.");
    if (!m_data.isGroup(destino))
        return refusal(Kind::Error, "Operação não permitida! \r O item destino não é um grupo.");
    return std::nullopt;
}

bool ItemTreeCommands::move(ItemNode *origin, ItemNode *destination, const std::function<void()> &refreshView)
{
    try {
        m_database.startTransaction();
        m_data.moveItem(optionOf(m_tree, origin).IdFichaTecnicaItem, optionOf(m_tree, destination).IdFichaTecnicaItem);
        // Inside the transaction, so that a failed re-read undoes the move too.
        refreshView();
        m_database.commit();
    } catch (const std::exception &) {
        // startTransaction itself may have thrown, leaving nothing to roll back.
        if (m_database.inTransaction())
            m_database.rollback();
        // The view may hold the move that was rolled back.
        try {
            // A second failure is swallowed so that the caller still gets false.
            refreshView();
        } catch (const std::exception &) {
        }
        return false;
    }
    m_tree.moveNode(origin, destination);
    // The origin's record still holds its old level here: from level 3 into a group at level 1 the
    // shift is 1 + 1 - 3 = -1, and a child at level 4 goes to 3.
    shiftLevels(m_tree, origin, optionOf(m_tree, destination).level + 1 - optionOf(m_tree, origin).level);
    return true;
}

} // namespace korva::sheets
