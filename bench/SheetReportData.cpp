/*
 * Builds the sheets of the report scenario once and finds them again later. The rows are recorded
 * under a name made of the three sizes, so another set of sizes gets rows of its own. The first
 * construction writes sheets, items, products and the record in one transaction; both paths then
 * read the keys from the stored record.
 */
#include "SheetReportData.h"

#include "BenchError.h"

#include "Database.h"
#include "InsertRows.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace korva::bench {

SheetReportData::SheetReportData(korva::db::Database &db, int sheets, int linesPerSheet, int bigSheetNodes)
    : m_db(db)
    , m_rows(db, QStringLiteral("sheet report of %1 sheets of %2 lines and one of %3 nodes")
                     .arg(sheets)
                     .arg(linesPerSheet)
                     .arg(bigSheetNodes))
{
    // One use is the component's own line plus its materials: 1 + 19 = 20 and 1 + 199 = 200. So
    // 200 lines take 10 uses and 10 000 nodes take 50; other sizes would be cut short by the
    // divisions in write().
    if (linesPerSheet % 20 != 0 || bigSheetNodes % 200 != 0)
        throw BenchError(QStringLiteral("sheet report: lines come in uses of 20 and 200"));
    if (!m_rows.stored())
        writeOnce(sheets, linesPerSheet, bigSheetNodes);
    m_sheets = SheetRows::list(m_rows.stored()->value(QStringLiteral("sheets")));
    m_bigSheet = m_rows.stored()->value(QStringLiteral("bigSheet")).toDouble();
}

void SheetReportData::writeOnce(int sheets, int linesPerSheet, int bigSheetNodes)
{
    // Opened here so that SheetRows::write() joins it. If the products fail, the record goes back
    // with the rows, and the next run does not take half a set for a whole one.
    m_db.startTransaction();
    try {
        write(sheets, linesPerSheet, bigSheetNodes);
        m_db.commit();
    } catch (...) {
        if (m_db.inTransaction())
            m_db.rollback();
        throw;
    }
}

void SheetReportData::write(int sheets, int linesPerSheet, int bigSheetNodes)
{
    const QList<QVariant> codes = m_rows.existingMaterials(199);
    const double small = m_rows.sheet(QStringLiteral("C"), QStringLiteral("Gaveta de bancada"));
    const double big = m_rows.sheet(QStringLiteral("C"), QStringLiteral("Estrutura soldada"));
    const double bigSheet = m_rows.sheet(QStringLiteral("P"), QStringLiteral("Linha de montagem completa"), QStringLiteral("PC"));
    for (int i = 1; i <= 19; ++i)
        m_rows.material(small, codes[(i - 1) % codes.size()], i);
    for (int i = 1; i <= 199; ++i)
        m_rows.material(big, codes[(i - 1) % codes.size()], i);
    for (int use = 1; use <= bigSheetNodes / 200; ++use)
        m_rows.component(bigSheet, big, use);
    const double firstProduct =
        SheetRows::highest(m_db, QStringLiteral("select max(codigo_produto) from korva_ven.produto")) + 1000;
    std::vector<std::vector<QVariant>> products;
    QList<double> sheetKeys;
    // These sheets are made in one go, with no other between them, because the report lists them
    // as a range from the first key to the last.
    for (int s = 0; s < sheets; ++s) {
        const double id = m_rows.sheet(QStringLiteral("P"), QStringLiteral("Bancada modelo %1").arg(s + 1), QStringLiteral("PC"));
        sheetKeys << id;
        for (int use = 1; use <= linesPerSheet / 20; ++use)
            m_rows.component(id, small, use);
        // Each sheet takes two codes in a row: sheet index 3 gets firstProduct + 6 and + 7.
        for (int p = 0; p < 2; ++p)
            products.push_back({firstProduct + 2 * s + p, QStringLiteral("Bancada %1 versão %2").arg(s + 1).arg(p + 1), id});
    }
    m_rows.write({{QStringLiteral("sheets"), SheetRows::array(sheetKeys)}, {QStringLiteral("bigSheet"), bigSheet}});
    // Goes after the sheets, whose keys these rows carry.
    korva::db::insertRows(m_db, QStringLiteral("korva_ven.produto"),
                          {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("ID_FICHA_TECNICA")},
                          products);
}

} // namespace korva::bench
