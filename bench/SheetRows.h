#pragma once

#include "DemoKeys.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace korva::db {
class Database;
}

namespace korva::bench {

// Sheets, their items and materials that a scenario writes beside the data set once
// per data set: write() keeps their keys under a name (BenchRecord), and a later run
// finds them there (stored()) instead of writing them again, so that a data set used
// again holds what a fresh one holds. Sheet and item keys come from the schema's
// sequences, so that rows the windows add later (from the same sequences) never meet
// them; material codes lie above every code of the data set. Rows are gathered, then
// written with write().
class SheetRows {
public:
    SheetRows(korva::db::Database &db, const QString &name);
    ~SheetRows(); // deletes what the windows added (see removeAdded())
    SheetRows(const SheetRows &) = delete;
    SheetRows &operator=(const SheetRows &) = delete;

    // The keys write() kept in an earlier run; nullopt: the rows are still to be written.
    const std::optional<QJsonObject> &stored() const { return m_stored; }

    // Each returns the key (or code) of its row.
    double sheet(const QString &tipo, const QString &descricao, const QString &unidade = QStringLiteral("UN"));
    double newMaterial(const QString &nome, const QString &unidade = QStringLiteral("UN"));
    double material(double sheet, const QVariant &code, int sequence, const QVariant &parent = {});
    double component(double sheet, double component, int sequence, const QVariant &parent = {});
    double group(double sheet, const QString &descricao, int sequence, const QVariant &parent = {});

    // Writes the rows gathered, sheets and materials first, moves the sequences past
    // their keys and keeps keys (the caller's, with the range of the rows) under the
    // name: all or nothing, in the caller's transaction or in one of its own. Throws
    // DatabaseError.
    void write(QJsonObject keys);
    // Deletes the items that were added to the sheets after they were written (the
    // windows add some). Throws DatabaseError.
    void removeAdded();

    // Codes of the data set's materials, in code order (at most count).
    QList<QVariant> existingMaterials(int count);
    // The first value of a one-value query (0 when it returns nothing).
    static double highest(korva::db::Database &db, const QString &sql);
    // A list of keys as write() keeps it, and back.
    static QJsonArray array(const QList<double> &keys);
    static QList<double> list(const QJsonValue &array);

private:
    double addItem(double sheet, const QString &tipo, const QVariant &material, const QVariant &component,
                   const QVariant &descricao, double quantity, int sequence, const QVariant &parent);

    using Rows = std::vector<std::vector<QVariant>>;
    korva::db::Database &m_db;
    QString m_name;
    std::optional<QJsonObject> m_stored;
    korva::demo::DemoKeys m_sheetKeys;
    korva::demo::DemoKeys m_itemKeys;
    Rows m_sheets;
    Rows m_items;
    Rows m_materials;
    double m_firstSheet = 0;
    double m_lastSheet = 0;
    double m_lastItem = 0;
    double m_nextMaterial = 0;
};

} // namespace korva::bench
