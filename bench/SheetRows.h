#pragma once

#include "DemoKeys.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace korva::db {
class Database;
}

namespace korva::bench {

// Sheets, their items and materials that a scenario writes beside the data set and
// removes again when it ends. Sheet and item keys come from the schema's sequences, so
// that rows the windows add later (from the same sequences) never meet them; material
// codes lie above every code of the data set. Rows are gathered, then written with
// write().
class SheetRows {
public:
    explicit SheetRows(korva::db::Database &db);
    ~SheetRows(); // removes what was written (see remove())
    SheetRows(const SheetRows &) = delete;
    SheetRows &operator=(const SheetRows &) = delete;

    // Each returns the key (or code) of its row.
    double sheet(const QString &tipo, const QString &descricao, const QString &unidade = QStringLiteral("UN"));
    double newMaterial(const QString &nome, const QString &unidade = QStringLiteral("UN"));
    double material(double sheet, const QVariant &code, int sequence, const QVariant &parent = {});
    double component(double sheet, double component, int sequence, const QVariant &parent = {});
    double group(double sheet, const QString &descricao, int sequence, const QVariant &parent = {});

    // Writes the rows gathered since the last call, sheets and materials first, and
    // moves the sequences past their keys: all or nothing, in the caller's transaction
    // or in one of its own. Throws DatabaseError.
    void write();
    // Deletes the products naming the sheets written, the items of those sheets (also
    // the ones the windows added), the sheets and the materials. Throws DatabaseError.
    void remove();

    // Codes of the data set's materials, in code order (at most count).
    QList<QVariant> existingMaterials(int count);
    // The first value of a one-value query (0 when it returns nothing).
    static double highest(korva::db::Database &db, const QString &sql);

private:
    double addItem(double sheet, const QString &tipo, const QVariant &material, const QVariant &component,
                   const QVariant &descricao, double quantity, int sequence, const QVariant &parent);

    using Rows = std::vector<std::vector<QVariant>>;
    korva::db::Database &m_db;
    korva::demo::DemoKeys m_sheetKeys;
    korva::demo::DemoKeys m_itemKeys;
    Rows m_sheets;
    Rows m_items;
    Rows m_materials;
    double m_firstSheet = 0;
    double m_lastSheet = 0;
    double m_firstMaterial = 0;
    double m_nextMaterial = 0;
};

} // namespace korva::bench
