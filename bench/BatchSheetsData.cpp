/*
 * Writes the materials, sheets and items of the batch replacement once and afterwards finds them
 * again through the stored record of their keys. The constructor reads the keys from that record
 * even right after writing it, then moves leftover items back to the origin, so its user starts
 * from the same state each time.
 */
#include "BatchSheetsData.h"

#include "Database.h"
#include "Params.h"

#include <QVariant>

namespace korva::bench {

BatchSheetsData::BatchSheetsData(korva::db::Database &db, int sheets)
    : m_rows(db, QStringLiteral("batch replacement of %1 sheets").arg(sheets))
{
    if (!m_rows.stored())
        write(sheets);
    const QJsonObject &keys = *m_rows.stored();
    m_origin = keys.value(QStringLiteral("origin")).toDouble();
    m_destination = keys.value(QStringLiteral("destination")).toDouble();
    m_sheets = SheetRows::list(keys.value(QStringLiteral("sheets")));
    m_items = SheetRows::list(keys.value(QStringLiteral("items")));
    // A run that stopped half-way through a replacement left some items on the destination.
    db.execSql(QStringLiteral("update korva_pcp.ficha_tecnica_item set codigo_material = :origem "
                              "where codigo_material = :destino"),
               {{QStringLiteral("origem"), m_origin}, {QStringLiteral("destino"), m_destination}});
}

void BatchSheetsData::write(int sheets)
{
    const QList<QVariant> codes = m_rows.existingMaterials(50);
    const double origin = m_rows.newMaterial(QStringLiteral("Chapa MDF 15 mm cru"), QStringLiteral("M2"));
    const double destination = m_rows.newMaterial(QStringLiteral("Chapa MDF 15 mm branco"), QStringLiteral("M2"));
    QList<double> sheetKeys;
    QList<double> itemKeys;
    for (int s = 0; s < sheets; ++s) {
        const double sheet = m_rows.sheet(QStringLiteral("P"), QStringLiteral("Painel ripado modelo %1").arg(s + 1),
                                          QStringLiteral("PC"));
        sheetKeys << sheet;
        // Two neighbouring codes per sheet, wrapping round: with 50 codes, sheet 0 takes 0 and 1,
        // sheet 24 takes 48 and 49, and sheet 25 starts again at 0.
        m_rows.material(sheet, codes[(2 * s) % codes.size()], 1);
        itemKeys << m_rows.material(sheet, origin, 2);
        m_rows.material(sheet, codes[(2 * s + 1) % codes.size()], 3);
    }
    // Written last, because a stored record is what makes the constructor skip the writing.
    m_rows.write({{QStringLiteral("origin"), origin},
                  {QStringLiteral("destination"), destination},
                  {QStringLiteral("sheets"), SheetRows::array(sheetKeys)},
                  {QStringLiteral("items"), SheetRows::array(itemKeys)}});
}

} // namespace korva::bench
