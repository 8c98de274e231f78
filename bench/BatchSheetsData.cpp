#include "BatchSheetsData.h"

#include "Database.h"

#include <QVariant>

namespace korva::bench {

BatchSheetsData::BatchSheetsData(korva::db::Database &db, int sheets) : m_rows(db)
{
    write(sheets);
}

void BatchSheetsData::write(int sheets)
{
    const QList<QVariant> codes = m_rows.existingMaterials(50);
    m_origin = m_rows.newMaterial(QStringLiteral("Chapa MDF 15 mm cru"), QStringLiteral("M2"));
    m_destination = m_rows.newMaterial(QStringLiteral("Chapa MDF 15 mm branco"), QStringLiteral("M2"));
    for (int s = 0; s < sheets; ++s) {
        const double sheet = m_rows.sheet(QStringLiteral("P"), QStringLiteral("Painel ripado modelo %1").arg(s + 1),
                                          QStringLiteral("PC"));
        m_sheets << sheet;
        m_rows.material(sheet, codes[(2 * s) % codes.size()], 1);
        m_items << m_rows.material(sheet, m_origin, 2);
        m_rows.material(sheet, codes[(2 * s + 1) % codes.size()], 3);
    }
    m_rows.write();
}

} // namespace korva::bench
