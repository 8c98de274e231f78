#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace korva::db {
class Database;
class Query;
} // namespace korva::db

namespace korva::sheets {

// What the item rules read from the sheet editor, and the flag they set there.
struct ItemRulesContext {
    // The edited sheet's header.
    std::function<double()> sheetId;
    std::function<QVariant()> sheetFator;
    std::function<QVariant()> sheetUnit;
    // 1 while the next new item goes into the selected group.
    std::function<int()> novoSubgrupo;
    // IdFichaTecnicaItem of the selected tree node; null when none is selected.
    std::function<QVariant()> selectedItemId;
    // The item editor's substitutes, re-read for a new item.
    std::function<void()> substitutesChanged;
    // An item row was saved (the sheet editor's gravou).
    std::function<void()> saved;
};

// A refused item: the message to show and the item field to focus (empty: none).
struct ItemCheckFailure {
    QString message;
    QString field;
};

// The rules of an item row, whoever edits it: the values a new row starts with, the
// header values refreshed when a row enters editing, the checks before a save in their
// order, and the values derived once the checks pass.
class ItemRules {
public:
    explicit ItemRules(ItemRulesContext context);

    void afterInsert(korva::db::Query &item) const;
    void afterEdit(korva::db::Query &item) const;
    // The first failing check, or the derived values set and nothing returned.
    std::optional<ItemCheckFailure> beforePost(korva::db::Query &item) const;
    void afterPost(korva::db::Query &item) const;

    // Whether the component sheet reaches the edited sheet through its own items or
    // those of any component below it; every sheet is read once, so cycles end.
    static bool componentContains(korva::db::Database &database, double component, double sheet);

private:
    std::optional<ItemCheckFailure> checkComponent(korva::db::Query &item) const;
    std::optional<ItemCheckFailure> checkMaterial(korva::db::Query &item) const;
    std::optional<ItemCheckFailure> checkColour(korva::db::Query &item) const;
    void deriveTexts(korva::db::Query &item) const;
    void refreshHeader(korva::db::Query &item) const;

    ItemRulesContext m_context;
};

} // namespace korva::sheets
