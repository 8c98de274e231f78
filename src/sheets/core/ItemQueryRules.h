#pragma once

#include "DatabaseItemFacts.h"
#include "ItemRules.h"

#include <functional>

namespace korva::db {
class Query;
}

namespace korva::sheets {

// The item rules on the events of an item query (the sheet editor's Q_Item): each
// event reads the row's values, applies the rule and writes the changed values back.
class ItemQueryRules {
public:
    struct Hooks {
        std::function<SheetHeader()> header;
        // The key of a new item.
        std::function<double()> nextItemId;
        // The group a new item goes into; null at the top level.
        std::function<QVariant()> newItemParent;
        // A new row has its defaults (the item editor re-reads its substitutes).
        std::function<void()> inserted;
        // A check refused the row: shows it and throws to end the post.
        std::function<void(const ItemCheckFailure &)> refused;
        // The row was posted.
        std::function<void()> saved;
    };

    // Sets the query's afterInsert, afterEdit, beforePost and afterPost.
    ItemQueryRules(korva::db::Query &items, Hooks hooks);

private:
    DatabaseItemFacts m_facts;
    ItemRules m_rules;
    Hooks m_hooks;
};

} // namespace korva::sheets
