#pragma once

#include "TOption.h"

#include <QByteArray>
#include <optional>

namespace korva::db {
class Database;
}

namespace korva::sheets {

// The sheet editor's own reads and writes outside its item, process and unit queries:
// the item tree commands' checks and writes, a process's next order and the stored
// document's bytes.
class SheetEditorData {
public:
    explicit SheetEditorData(korva::db::Database &database) : m_database(database) {}

    bool itemHasSubstitutes(double item) const;
    // Deletes the item row at once, outside the item view's cached updates.
    void deleteItem(double item) const;
    // The item as the item view derives it, read back after it was saved (level 0);
    // none when the item is not stored.
    std::optional<TOption> savedItem(double item) const;

    // Whether the destination lies below the origin in the origin's sheet.
    bool isBelow(double destino, double origem) const;
    bool isGroup(double item) const;
    // Hangs the origin item under the destination group.
    void moveItem(double origem, double destino) const;

    // The ORDEM a new process of the sheet takes.
    double nextProcessOrder(double sheet) const;
    // The document bytes the sheet holds in the database (empty when none).
    QByteArray storedDocument(double sheet) const;

private:
    korva::db::Database &m_database;
};

} // namespace korva::sheets
