/*
 * Builds one select over all sheets in which only the table names depend on the engine: SQLite
 * gets schema and table as one quoted name with a dot inside. The left join keeps sheets without a
 * colour.
 */
#include "PlainSheetList.h"

namespace korva::bench {

QString PlainSheetList::sql(korva::db::Dialect dialect)
{
    const bool sqlite = dialect == korva::db::Dialect::Sqlite;
    const QString sheets = sqlite ? QStringLiteral("\"korva_pcp.ficha_tecnica\"") : QStringLiteral("korva_pcp.ficha_tecnica");
    const QString colours = sqlite ? QStringLiteral("\"korva_pcp.cor\"") : QStringLiteral("korva_pcp.cor");
    return QStringLiteral("SELECT F.*, CASE F.tipo WHEN 'P' THEN 'Produto Acabado' WHEN 'C' THEN 'Componente' END "
                          "AS descricao_tipo, C.descricao AS descricao_cor, 0 AS imprimir FROM %1 F LEFT JOIN %2 C "
                          "ON C.id_cor = F.id_cor")
        .arg(sheets, colours);
}

} // namespace korva::bench
