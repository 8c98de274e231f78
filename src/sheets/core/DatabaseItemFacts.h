/*
 * Declares the form of ItemFacts that takes its answers from a database, with one override for
 * each question and no stored results.
 */
#pragma once

#include "ItemFacts.h"

namespace korva::db {
class Database;
}

namespace korva::sheets {

// The item rules' questions answered by the rules' statements.
class DatabaseItemFacts : public ItemFacts {
public:
    explicit DatabaseItemFacts(korva::db::Database &database) : m_database(database) {}

    double nextSequence(double sheet) override;
    std::optional<QString> componentUnit(const QVariant &component) override;
    bool componentHasUnit(const QVariant &component, const QString &unit) override;
    bool componentContains(double component, double sheet) override;
    bool sheetHasColour(double sheet, const QVariant &colour) override;

private:
    // Held by reference and not owned, so the database must outlive this object.
    korva::db::Database &m_database;
};

} // namespace korva::sheets
