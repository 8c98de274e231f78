/*
 * Collects sheet, item and product rows in memory under keys it hands out itself, then inserts
 * them in one transaction. Because a key is known as soon as a row is added, later rows can refer
 * to earlier ones before anything is in the database. The range of sheet keys handed out is also
 * what the cleanup deletes by, so the object must live as long as its rows are needed and the
 * database must outlive it.
 */
#include "BenchSheets.h"

#include "BenchError.h"

#include "Database.h"
#include "InsertRows.h"

#include <QStringList>

namespace korva::bench {

namespace {

// An empty table makes max() return a single NULL, which reads as 0, so numbering still has a
// starting point.
double highest(korva::db::Database &db, const QString &sql)
{
    auto cursor = db.openQuery(sql);
    return cursor->next() ? cursor->value(0).toDouble() : 0;
}

// The order of each column list must match the order in which the add methods push values;
// insertRows gets the two side by side.
const QStringList sheetColumns{QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("CODIGO_FICHA_TECNICA"),
                               QStringLiteral("TIPO"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("FATOR")};

const QStringList itemColumns{QStringLiteral("ID_FICHA_TECNICA_ITEM"), QStringLiteral("ID_FICHA_TECNICA"), QStringLiteral("TIPO"),
                              QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("ID_FICHA_TECNICA_COMPONENTE"),
                              QStringLiteral("ID_FICHA_TECNICA_ITEM_PAI"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("QUANTIDADE"), QStringLiteral("TIPO_CONSUMO_PREVISTO"),
                              QStringLiteral("CONSUMO_REAL"), QStringLiteral("TIPO_CONSUMO_REAL"),
                              QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("SEQUENCIA")};

const QStringList productColumns{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("ID_FICHA_TECNICA")};

} // namespace

BenchSheets::BenchSheets(korva::db::Database &db) : m_db(db)
{
    // The first key lies 1000 above the highest in use: with 5000 as the maximum, sheets start at
    // 6000. The three counters are independent, since each table has its own keys.
    m_firstSheet = highest(db, QStringLiteral("select max(id_ficha_tecnica) from korva_pcp.ficha_tecnica")) + 1000;
    m_nextSheet = m_firstSheet;
    m_nextItem = highest(db, QStringLiteral("select max(id_ficha_tecnica_item) from korva_pcp.ficha_tecnica_item")) + 1000;
    m_nextProduct = highest(db, QStringLiteral("select max(codigo_produto) from korva_ven.produto")) + 1000;
}

BenchSheets::~BenchSheets()
{
    // An exception must not leave a destructor, least of all while another one is already
    // unwinding the scenario.
    try {
        remove();
    } catch (const std::exception &) {
        // A data set that keeps them still serves: later runs write above them.
    }
}

double BenchSheets::addSheet(const QString &tipo, const QString &descricao, const QString &unit)
{
    const double id = m_nextSheet++;
    // The key serves as the sheet's code too, which makes the code as distinct as the key.
    m_sheets.push_back({id, id, tipo, descricao, unit, 1.0});
    return id;
}

double BenchSheets::addMaterial(double sheet, const QVariant &code, int sequence, const QVariant &group)
{
    // The quantity grows with the sequence: sequence 2 gives 0.5, and addItem() derives a real
    // consumption of 0.55 from it.
    return addItem(sheet, QStringLiteral("M"), code, QVariant(), group, QString(), 0.25 * sequence, sequence);
}

double BenchSheets::addComponent(double sheet, double component, int sequence)
{
    return addItem(sheet, QStringLiteral("C"), QVariant(), component, QVariant(), QString(), sequence, sequence);
}

double BenchSheets::addGroup(double sheet, const QString &descricao, int sequence)
{
    return addItem(sheet, QStringLiteral("G"), QVariant(), QVariant(), QVariant(), descricao, 1, sequence);
}

double BenchSheets::addItem(double sheet, const QString &tipo, const QVariant &material, const QVariant &component,
                            const QVariant &group, const QString &descricao, double quantity, int sequence)
{
    const double id = m_nextItem++;
    // An empty description is stored as NULL. The values follow itemColumns one for one.
    m_items.push_back({id, sheet, tipo, material, component, group, descricao.isEmpty() ? QVariant() : QVariant(descricao),
                       quantity, QStringLiteral("F"), quantity * 1.1, QStringLiteral("F"), QStringLiteral("UN"), sequence});
    return id;
}

double BenchSheets::addProduct(double sheet, const QString &descricao)
{
    const double code = m_nextProduct++;
    m_products.push_back({code, descricao, sheet});
    return code;
}

void BenchSheets::write()
{
    m_db.startTransaction();
    try {
        // Set before the inserts, so that remove() also runs after a write that failed part way.
        m_written = true;
        insertAll();
        m_db.commit();
    } catch (...) {
        // The check avoids a second error from rolling back a transaction that has already ended,
        // which would hide the one being rethrown.
        if (m_db.inTransaction())
            m_db.rollback();
        throw;
    }
}

void BenchSheets::insertAll()
{
    // Sheets go in first because items and products carry their keys. The lists are emptied only
    // after all three inserts, so the next write() sends new rows only.
    korva::db::insertRows(m_db, QStringLiteral("korva_pcp.ficha_tecnica"), sheetColumns, m_sheets);
    korva::db::insertRows(m_db, QStringLiteral("korva_pcp.ficha_tecnica_item"), itemColumns, m_items);
    korva::db::insertRows(m_db, QStringLiteral("korva_ven.produto"), productColumns, m_products);
    m_sheets.clear();
    m_items.clear();
    m_products.clear();
}

QList<QVariant> BenchSheets::materialCodes(int count)
{
    QList<QVariant> codes;
    auto cursor = m_db.openQuery(QStringLiteral("select codigo_material from korva_mat.material order by codigo_material"));
    // The size is tested first, so no row is fetched beyond count. The ordering by code makes
    // repeated calls on the same data return the same materials.
    while (codes.size() < count && cursor->next())
        codes << cursor->value(0);
    if (codes.isEmpty())
        throw BenchError(QStringLiteral("the data set has no materials for the bench's sheets"));
    return codes;
}

void BenchSheets::remove()
{
    if (!m_written)
        return;
    // Both ends are inclusive, hence the minus one: three sheets from 6000 leave the next key at
    // 6003 and delete 6000 to 6002. Products and items are found through their sheet's key and go
    // before the sheets they refer to.
    const korva::db::Params range{{QStringLiteral("de"), m_firstSheet}, {QStringLiteral("ate"), m_nextSheet - 1}};
    for (const char *sql : {"delete from korva_ven.produto where id_ficha_tecnica between :de and :ate",
                            "delete from korva_pcp.ficha_tecnica_item where id_ficha_tecnica between :de and :ate",
                            "delete from korva_pcp.ficha_tecnica where id_ficha_tecnica between :de and :ate"})
        m_db.execSql(QString::fromLatin1(sql), range);
}

} // namespace korva::bench
