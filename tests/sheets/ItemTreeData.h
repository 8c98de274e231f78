#pragma once

#include "TechnicalSheetData.h"

#include <QString>
#include <QVariant>

namespace korva::db {
class Database;
}

namespace korva::test {

// Rows of the item tree's tests, written through the layer. The master data (units,
// materials 100 "Aço" KG, 101 "Parafuso" PC, 102 "Tinta" L, 103 "Caixa" CX, 104 "Fita"
// M, colour 1 "Azul") comes with the constructor.
class ItemTreeData {
public:
    struct Sheet {
        double id = 0;
        QString descricao;
        const char *tipo = "C";
        QVariant unidade = QStringLiteral("PC");
        QVariant fator = 1.0;
    };
    using Item = SheetItem;

    explicit ItemTreeData(korva::db::Database &db);

    korva::db::Database &db() { return m_db; }
    void add(const Sheet &sheet);
    void add(const Item &item);
    // The usual shapes: a group, a material with its own unit, a component.
    void group(double id, double sheet, const QVariant &parent, const QString &descricao,
               const QVariant &sequencia = {});
    void material(double id, double sheet, const QVariant &parent, double material, const QVariant &sequencia = {});
    void component(double id, double sheet, const QVariant &parent, double componentSheet);

private:
    korva::db::Database &m_db;
};

} // namespace korva::test
