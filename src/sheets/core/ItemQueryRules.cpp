/*
 * Connects the item rules to a query's events. Each editing event copies the row into ItemFields,
 * lets the rules change that copy and writes it back. The hooks for the header, the new key, the
 * parent and a refusal are called untested, so they must be set; inserted and saved may be empty.
 */
#include "ItemQueryRules.h"

#include "Query.h"

namespace korva::sheets {

ItemQueryRules::ItemQueryRules(korva::db::Query &items, Hooks hooks)
    : m_facts(*items.database()), m_rules(m_facts), m_hooks(std::move(hooks))
{
    items.afterInsert = [this](korva::db::Query &item) {
        ItemFields row = ItemFields::read(item);
        m_rules.afterInsert(row, m_hooks.header(), m_hooks.nextItemId(), m_hooks.newItemParent());
        row.writeTo(item);
        if (m_hooks.inserted)
            m_hooks.inserted();
    };
    items.afterEdit = [this](korva::db::Query &item) {
        ItemFields row = ItemFields::read(item);
        m_rules.afterEdit(row, m_hooks.header());
        row.writeTo(item);
    };
    items.beforePost = [this](korva::db::Query &item) {
        ItemFields row = ItemFields::read(item);
        const std::optional<ItemCheckFailure> refused = m_rules.beforePost(row, m_hooks.header());
        // Must come before the refusal, because that hook throws and nothing after it would run.
        row.writeTo(item);
        if (refused)
            m_hooks.refused(*refused);
    };
    items.afterPost = [this](korva::db::Query &) {
        if (m_hooks.saved)
            m_hooks.saved();
    };
}

} // namespace korva::sheets
