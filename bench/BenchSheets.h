#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace korva::db {
class Database;
}

namespace korva::bench {

// Technical sheets that a scenario writes beside the data set, with their items and
// products, and removes again when it ends. Keys lie above every key of the data set
// and are handed out in the order the rows are added.
class BenchSheets {
public:
    // Reads the first free keys; throws DatabaseError when it cannot.
    explicit BenchSheets(korva::db::Database &db);
    ~BenchSheets();
    BenchSheets(const BenchSheets &) = delete;
    BenchSheets &operator=(const BenchSheets &) = delete;

    // Each returns the key of the row added.
    double addSheet(const QString &tipo, const QString &descricao, const QString &unit);
    double addMaterial(double sheet, const QVariant &code, int sequence, const QVariant &group = {});
    double addComponent(double sheet, double component, int sequence);
    double addGroup(double sheet, const QString &descricao, int sequence);
    double addProduct(double sheet, const QString &descricao);

    // Writes the rows added since the last call, all or nothing (one transaction).
    void write();

    // The codes of the data set's first `count` materials (fewer when it has fewer);
    // throws BenchError when it has none.
    QList<QVariant> materialCodes(int count);

private:
    using Rows = std::vector<std::vector<QVariant>>;
    double addItem(double sheet, const QString &tipo, const QVariant &material, const QVariant &component,
                   const QVariant &group, const QString &descricao, double quantity, int sequence);
    void insertAll();
    void remove();

    korva::db::Database &m_db;
    double m_firstSheet = 0;
    double m_nextSheet = 0;
    double m_nextItem = 0;
    double m_nextProduct = 0;
    bool m_written = false;
    Rows m_sheets;
    Rows m_items;
    Rows m_products;
};

} // namespace korva::bench
