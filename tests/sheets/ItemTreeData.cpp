/*
 * Fills the item tree's tables through the shared insert helpers. The constructor writes the
 * master data first, so that sheets and items added later can name its units, materials and
 * colour. The shape methods each build one Item and hand it to add, which does the insert.
 */
#include "ItemTreeData.h"

#include "Database.h"
#include "TechnicalSheetData.h"

namespace korva::test {

namespace {

QString text(const char *value)
{
    return QString::fromLatin1(value);
}

QString unitOfMaterial(double material)
{
    // The order matches the units given to materials 100 to 104 in the constructor, so the two
    // must change together. Material 102 gives index 2 and "L"; material 300 gives index 200, past
    // the table, and falls back to "PC".
    static const char *const units[] = {"KG", "PC", "L", "CX", "M"};
    const int index = int(material) - 100;
    return index >= 0 && index < 5 ? text(units[index]) : QStringLiteral("PC");
}

} // namespace

ItemTreeData::ItemTreeData(korva::db::Database &db) : m_db(db)
{
    insertUnits(db);
    insertMaterials(db, {{100.0, QStringLiteral("Aço"), QStringLiteral("KG")},
                         {101.0, QStringLiteral("Parafuso"), QStringLiteral("PC")},
                         {102.0, QStringLiteral("Tinta"), QStringLiteral("L")},
                         {103.0, QStringLiteral("Caixa"), QStringLiteral("CX")},
                         {104.0, QStringLiteral("Fita"), QStringLiteral("M")}});
    insertRows(db, QStringLiteral("korva_pcp.cor"), {QStringLiteral("ID_COR"), QStringLiteral("DESCRICAO")},
               {{1.0, QStringLiteral("Azul")}});
}

void ItemTreeData::add(const Sheet &sheet)
{
    // The id also serves as the sheet's code, so one number names a sheet in both columns.
    insertRows(m_db, QStringLiteral("korva_pcp.ficha_tecnica"),
               {QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("CODIGO_FICHA_TECNICA"), QStringLiteral("TIPO"),
                QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("FATOR")},
               {{sheet.id, sheet.id, text(sheet.tipo), sheet.descricao, sheet.unidade, sheet.fator}});
}

void ItemTreeData::add(const Item &item)
{
    insertItems(m_db, {item});
}

void ItemTreeData::group(double id, double sheet, const QVariant &parent, const QString &descricao,
                         const QVariant &sequencia)
{
    // Designated initialisers must keep the order in which SheetItem declares its fields, here and
    // in the shapes below.
    add(Item{.id = id, .sheet = sheet, .tipo = "G", .parent = parent, .descricao = descricao, .quantidade = 0,
             .consumoReal = 0, .sequencia = sequencia});
}

void ItemTreeData::material(double id, double sheet, const QVariant &parent, double material,
                            const QVariant &sequencia)
{
    add(Item{.id = id, .sheet = sheet, .parent = parent, .material = material, .unidade = unitOfMaterial(material),
             .sequencia = sequencia});
}

void ItemTreeData::component(double id, double sheet, const QVariant &parent, double componentSheet)
{
    // The unit is "PC" whatever unit the component's own sheet has.
    add(Item{.id = id, .sheet = sheet, .tipo = "C", .parent = parent, .component = componentSheet,
             .unidade = QStringLiteral("PC")});
}

} // namespace korva::test
