#include "SheetReportData.h"

#include "BenchError.h"

#include "Database.h"
#include "InsertRows.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace korva::bench {

namespace {

using Rows = std::vector<std::vector<QVariant>>;

double highest(korva::db::Database &db, const QString &sql)
{
    auto cursor = db.openQuery(sql);
    return cursor->next() ? cursor->value(0).toDouble() : 0;
}

QList<QVariant> materialCodes(korva::db::Database &db, int count)
{
    QList<QVariant> codes;
    auto cursor = db.openQuery(QStringLiteral("select codigo_material from korva_mat.material order by codigo_material"));
    while (codes.size() < count && cursor->next())
        codes << cursor->value(0);
    if (codes.isEmpty())
        throw BenchError(QStringLiteral("the data set has no materials for the sheet report"));
    return codes;
}

// The item rows the scenario writes, with keys counted up from a start.
class ItemRows {
public:
    explicit ItemRows(double firstKey) : m_next(firstKey) {}

    void material(double sheet, const QVariant &code, int sequence)
    {
        add(sheet, QStringLiteral("M"), code, QVariant(), 0.25 * sequence, sequence);
    }
    void component(double sheet, double component, int sequence)
    {
        add(sheet, QStringLiteral("C"), QVariant(), component, sequence, sequence);
    }
    const Rows &rows() const { return m_rows; }

private:
    void add(double sheet, const QString &tipo, const QVariant &material, const QVariant &component, double quantity,
             int sequence)
    {
        m_rows.push_back({m_next++, sheet, tipo, material, component, quantity, QStringLiteral("F"), quantity * 1.1,
                          QStringLiteral("F"), QStringLiteral("UN"), sequence});
    }

    double m_next;
    Rows m_rows;
};

const QStringList itemColumns{QStringLiteral("ID_FICHA_TECNICA_ITEM"), QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("TIPO"),
                              QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("ID_FICHA_TECNICA_COMPONENTE"),
                              QStringLiteral("QUANTIDADE"), QStringLiteral("TIPO_CONSUMO_PREVISTO"),
                              QStringLiteral("CONSUMO_REAL"), QStringLiteral("TIPO_CONSUMO_REAL"),
                              QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("SEQUENCIA")};

} // namespace

SheetReportData::SheetReportData(korva::db::Database &db, int sheets, int linesPerSheet, int bigSheetNodes) : m_db(db)
{
    if (linesPerSheet % 20 != 0 || bigSheetNodes % 200 != 0)
        throw BenchError(QStringLiteral("sheet report: lines come in uses of 20 and 200"));
    m_firstSheet = highest(db, QStringLiteral("select max(id_ficha_tecnica) from korva_pcp.ficha_tecnica")) + 1000;
    db.startTransaction();
    try {
        write(sheets, linesPerSheet, bigSheetNodes);
        db.commit();
    } catch (...) {
        if (db.inTransaction())
            db.rollback();
        throw;
    }
}

SheetReportData::~SheetReportData()
{
    try {
        remove();
    } catch (const std::exception &) {
        // A data set that keeps them still serves: later runs write above them.
    }
}

void SheetReportData::write(int sheets, int linesPerSheet, int bigSheetNodes)
{
    const QList<QVariant> codes = materialCodes(m_db, 199);
    const double small = m_firstSheet;
    const double big = m_firstSheet + 1;
    m_bigSheet = m_firstSheet + 2;
    Rows sheetRows{{small, small, QStringLiteral("C"), QStringLiteral("Gaveta de bancada"), QStringLiteral("UN"), 1.0},
                   {big, big, QStringLiteral("C"), QStringLiteral("Estrutura soldada"), QStringLiteral("UN"), 1.0},
                   {m_bigSheet, m_bigSheet, QStringLiteral("P"), QStringLiteral("Linha de montagem completa"),
                    QStringLiteral("PC"), 1.0}};
    ItemRows items(highest(m_db, QStringLiteral("select max(id_ficha_tecnica_item) from korva_pcp.ficha_tecnica_item")) + 1000);
    for (int i = 1; i <= 19; ++i)
        items.material(small, codes[(i - 1) % codes.size()], i);
    for (int i = 1; i <= 199; ++i)
        items.material(big, codes[(i - 1) % codes.size()], i);
    for (int use = 1; use <= bigSheetNodes / 200; ++use)
        items.component(m_bigSheet, big, use);
    const double firstProduct = highest(m_db, QStringLiteral("select max(codigo_produto) from korva_ven.produto")) + 1000;
    Rows products;
    for (int s = 0; s < sheets; ++s) {
        const double id = m_firstSheet + 3 + s;
        m_sheets << id;
        sheetRows.push_back({id, id, QStringLiteral("P"), QStringLiteral("Bancada modelo %1").arg(s + 1), QStringLiteral("PC"), 1.0});
        for (int use = 1; use <= linesPerSheet / 20; ++use)
            items.component(id, small, use);
        for (int p = 0; p < 2; ++p)
            products.push_back({firstProduct + 2 * s + p, QStringLiteral("Bancada %1 versão %2").arg(s + 1).arg(p + 1), id});
    }
    m_lastSheet = m_firstSheet + 2 + sheets;
    korva::db::insertRows(m_db, QStringLiteral("korva_pcp.ficha_tecnica"),
                          {QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("CODIGO_FICHA_TECNICA"), QStringLiteral("TIPO"),
                           QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("FATOR")},
                          sheetRows);
    korva::db::insertRows(m_db, QStringLiteral("korva_pcp.ficha_tecnica_item"), itemColumns, items.rows());
    korva::db::insertRows(m_db, QStringLiteral("korva_ven.produto"),
                          {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("ID_FICHA_TECNICA")},
                          products);
}

void SheetReportData::remove()
{
    const korva::db::Params range{{QStringLiteral("de"), m_firstSheet}, {QStringLiteral("ate"), m_lastSheet}};
    for (const char *sql : {"delete from korva_ven.produto where id_ficha_tecnica between :de and :ate",
                            "delete from korva_pcp.ficha_tecnica_item where id_ficha_tecnica between :de and :ate",
                            "delete from korva_pcp.ficha_tecnica where id_ficha_tecnica between :de and :ate"})
        m_db.execSql(QString::fromLatin1(sql), range);
}

} // namespace korva::bench
