/*
 * Holds the fixed list of demo tables, each with the one column that orders its rows, so that code
 * going through them can read every table in a repeatable order.
 */
#include "DemoTables.h"

namespace korva::test {

const QList<KeyedTable> &demoTables()
{
    // Built on the first call and shared by all later ones, so the returned reference stays good
    // until the program's static objects are destroyed. Table names carry their schema, as in
    // korva_mat.material, while the key is the bare column name. A table added here needs a key
    // that is unique per row, or rows with equal keys have no fixed order.
    static const QList<KeyedTable> tables = {
        {QStringLiteral("korva_mat.unidade_medida"), QStringLiteral("codigo_unidade_medida")},
        {QStringLiteral("korva_mat.material"), QStringLiteral("codigo_material")},
        {QStringLiteral("korva_pcp.cor"), QStringLiteral("id_cor")},
        {QStringLiteral("korva_pcp.processo"), QStringLiteral("id_processo")},
        {QStringLiteral("korva_fis.empresa"), QStringLiteral("codigo_empresa")},
        {QStringLiteral("korva.usuario"), QStringLiteral("login")},
        {QStringLiteral("korva_pcp.ficha_tecnica"), QStringLiteral("id_ficha_tecnica")},
        {QStringLiteral("korva_pcp.ficha_tecnica_item"), QStringLiteral("id_ficha_tecnica_item")},
        {QStringLiteral("korva_pcp.ficha_tecnica_unidade"), QStringLiteral("id_ficha_tecnica_unidade")},
        {QStringLiteral("korva_pcp.ficha_tecnica_processo"), QStringLiteral("id_ficha_tecnica_processo")},
        {QStringLiteral("korva_pcp.ficha_tecnica_cor"), QStringLiteral("id_ficha_tecnica_cor")},
        {QStringLiteral("korva_pcp.ficha_tecnica_item_sub"), QStringLiteral("id_ficha_tecnica_item_sub")},
        {QStringLiteral("korva_pcp.ficha_tecnica_item_cor"), QStringLiteral("id_ficha_tecnica_item_cor")},
        {QStringLiteral("korva_ven.produto"), QStringLiteral("codigo_produto")},
    };
    return tables;
}

} // namespace korva::test
