#include "SheetReportData.h"

#include "BenchError.h"

namespace korva::bench {

SheetReportData::SheetReportData(korva::db::Database &db, int sheets, int linesPerSheet, int bigSheetNodes) : m_rows(db)
{
    if (linesPerSheet % 20 != 0 || bigSheetNodes % 200 != 0)
        throw BenchError(QStringLiteral("sheet report: lines come in uses of 20 and 200"));
    const QList<QVariant> codes = m_rows.materialCodes(199);
    const double small = m_rows.addSheet(QStringLiteral("C"), QStringLiteral("Gaveta de bancada"), QStringLiteral("UN"));
    const double big = m_rows.addSheet(QStringLiteral("C"), QStringLiteral("Estrutura soldada"), QStringLiteral("UN"));
    m_bigSheet = m_rows.addSheet(QStringLiteral("P"), QStringLiteral("Linha de montagem completa"), QStringLiteral("PC"));
    for (int i = 1; i <= 19; ++i)
        m_rows.addMaterial(small, codes[(i - 1) % codes.size()], i);
    for (int i = 1; i <= 199; ++i)
        m_rows.addMaterial(big, codes[(i - 1) % codes.size()], i);
    for (int use = 1; use <= bigSheetNodes / 200; ++use)
        m_rows.addComponent(m_bigSheet, big, use);
    for (int s = 0; s < sheets; ++s) {
        const double id = m_rows.addSheet(QStringLiteral("P"), QStringLiteral("Bancada modelo %1").arg(s + 1), QStringLiteral("PC"));
        m_sheets << id;
        for (int use = 1; use <= linesPerSheet / 20; ++use)
            m_rows.addComponent(id, small, use);
        for (int p = 0; p < 2; ++p)
            m_rows.addProduct(id, QStringLiteral("Bancada %1 versão %2").arg(s + 1).arg(p + 1));
    }
    m_rows.write();
}

} // namespace korva::bench
