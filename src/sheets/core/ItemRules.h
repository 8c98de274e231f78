#pragma once

#include "ItemFields.h"
#include "SheetHeader.h"

#include <QString>
#include <optional>

namespace korva::db {
class Database;
}

namespace korva::sheets {

class ItemFacts;

// A refused item: the message to show and the item field to focus (empty: none).
struct ItemCheckFailure {
    QString message;
    QString field;
};

// The rules of an item row, whoever edits it: the values a new row starts with, the
// header values refreshed when a row enters editing, the checks before a save in their
// order, and the values derived once the checks pass. They work on the row's values
// and the sheet's header; the stored data is asked through the facts.
class ItemRules {
public:
    explicit ItemRules(ItemFacts &facts) : m_facts(facts) {}

    // id: the new item's key; parent: the group it goes into (null at the top level).
    void afterInsert(ItemFields &item, const SheetHeader &header, double id, const QVariant &parent) const;
    void afterEdit(ItemFields &item, const SheetHeader &header) const;
    // The first failing check, or the derived values set and nothing returned. A
    // refusal keeps the values derived before the check that refused.
    std::optional<ItemCheckFailure> beforePost(ItemFields &item, const SheetHeader &header) const;

    // Whether the component sheet reaches the edited sheet through its own items or
    // those of any component below it; every sheet is read once, so cycles end.
    static bool componentContains(korva::db::Database &database, double component, double sheet);

private:
    std::optional<ItemCheckFailure> checkComponent(const ItemFields &item, const SheetHeader &header) const;
    std::optional<ItemCheckFailure> checkMaterial(const ItemFields &item) const;
    std::optional<ItemCheckFailure> checkColour(const ItemFields &item, const SheetHeader &header) const;
    void deriveTexts(ItemFields &item) const;
    void refreshHeader(ItemFields &item, const SheetHeader &header) const;

    ItemFacts &m_facts;
};

} // namespace korva::sheets
