/*
 * Gathers new materials, sheets and items in memory and writes them together with a record of
 * their keys. Keys are drawn as rows are added, so items can name sheets and parents that are not
 * in the database yet. A later object with the same name finds the record and takes over its key
 * bounds. On destruction, items added to these sheets after the recorded ones are deleted, so the
 * next run meets the same rows.
 */
#include "SheetRows.h"

#include "BenchError.h"
#include "BenchRecord.h"

#include "Database.h"
#include "InsertRows.h"
#include "Params.h"

#include <QStringList>

namespace korva::bench {

namespace {

// The order has to match the values that sheet() puts in a row.
const QStringList sheetColumns{QStringLiteral("ID_FICHA_TECNICA"),      QStringLiteral("CODIGO_FICHA_TECNICA"),
                               QStringLiteral("TIPO"),                  QStringLiteral("DESCRICAO"),
                               QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("FATOR")};

// The order has to match the row built in addItem(), where nulls fill the columns that a kind of
// item does not use.
const QStringList itemColumns{QStringLiteral("ID_FICHA_TECNICA_ITEM"),  QStringLiteral("ID_FICHA_TECNICA"),
                              QStringLiteral("TIPO"),                   QStringLiteral("CODIGO_MATERIAL"),
                              QStringLiteral("ID_FICHA_TECNICA_COMPONENTE"), QStringLiteral("QUANTIDADE"),
                              QStringLiteral("TIPO_CONSUMO_PREVISTO"),  QStringLiteral("CONSUMO_REAL"),
                              QStringLiteral("TIPO_CONSUMO_REAL"),      QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                              QStringLiteral("SEQUENCIA"),              QStringLiteral("DESCRICAO"),
                              QStringLiteral("ID_FICHA_TECNICA_ITEM_PAI")};

const QStringList materialColumns{QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NOME"),
                                  QStringLiteral("CODIGO_UNIDADE_MEDIDA")};

} // namespace

SheetRows::SheetRows(korva::db::Database &db, const QString &name)
    : m_db(db)
    , m_name(name)
    , m_stored(BenchRecord::find(db, name))
    , m_sheetKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica"))
    , m_itemKeys(db, QStringLiteral("korva_pcp.sq_ficha_tecnica_item"))
{
    // removeAdded() needs these three bounds, also when this run adds no rows.
    if (m_stored) {
        m_firstSheet = m_stored->value(QStringLiteral("firstSheet")).toDouble();
        m_lastSheet = m_stored->value(QStringLiteral("lastSheet")).toDouble();
        m_lastItem = m_stored->value(QStringLiteral("lastItem")).toDouble();
    }
}

SheetRows::~SheetRows()
{
    // An exception must not leave a destructor: during another failure it would end the program.
    try {
        removeAdded();
    } catch (const std::exception &) {
        // The next run over these rows removes them.
    }
}

QJsonArray SheetRows::array(const QList<double> &keys)
{
    QJsonArray result;
    for (const double key : keys)
        result.append(key);
    return result;
}

QList<double> SheetRows::list(const QJsonValue &array)
{
    // A value that is missing or not an array gives an empty list.
    QList<double> result;
    for (const QJsonValue &key : array.toArray())
        result << key.toDouble();
    return result;
}

double SheetRows::highest(korva::db::Database &db, const QString &sql)
{
    auto cursor = db.openQuery(sql);
    // max() over an empty table still returns one row, holding null, which converts to 0.
    return cursor->next() ? cursor->value(0).toDouble() : 0;
}

QList<QVariant> SheetRows::existingMaterials(int count)
{
    QList<QVariant> codes;
    auto cursor = m_db.openQuery(QStringLiteral("select codigo_material from korva_mat.material order by codigo_material"));
    // May return fewer codes than asked for, but at least one, so callers can wrap around by the
    // size.
    while (codes.size() < count && cursor->next())
        codes << cursor->value(0);
    if (codes.isEmpty())
        throw BenchError(QStringLiteral("the data set has no materials"));
    return codes;
}

double SheetRows::sheet(const QString &tipo, const QString &descricao, const QString &unidade)
{
    const double id = double(m_sheetKeys.next());
    // 0 stands for no sheet yet. The first and last keys become the range that removeAdded()
    // searches.
    if (m_firstSheet == 0)
        m_firstSheet = id;
    m_lastSheet = id;
    // The key serves as the sheet's code as well, hence the two ids.
    m_sheets.push_back({id, id, tipo, descricao, unidade, 1.0});
    return id;
}

double SheetRows::newMaterial(const QString &nome, const QString &unidade)
{
    // The table is read on the first call only, because the new rows are not in it before write().
    // With a highest code of 4300 the calls give 5300, 5301 and so on.
    if (m_nextMaterial == 0)
        m_nextMaterial = highest(m_db, QStringLiteral("select max(codigo_material) from korva_mat.material")) + 1000;
    const double code = m_nextMaterial++;
    m_materials.push_back({code, nome, unidade});
    return code;
}

double SheetRows::material(double sheet, const QVariant &code, int sequence, const QVariant &parent)
{
    // The quantity grows with the position: sequence 4 gives 1.0, and addItem() derives a real
    // consumption of 1.1 from it.
    return addItem(sheet, QStringLiteral("M"), code, QVariant(), QVariant(), 0.25 * sequence, sequence, parent);
}

double SheetRows::component(double sheet, double component, int sequence, const QVariant &parent)
{
    return addItem(sheet, QStringLiteral("C"), QVariant(), component, QVariant(), sequence, sequence, parent);
}

double SheetRows::group(double sheet, const QString &descricao, int sequence, const QVariant &parent)
{
    return addItem(sheet, QStringLiteral("G"), QVariant(), QVariant(), descricao, 0, sequence, parent);
}

double SheetRows::addItem(double sheet, const QString &tipo, const QVariant &material, const QVariant &component,
                          const QVariant &descricao, double quantity, int sequence, const QVariant &parent)
{
    const double id = double(m_itemKeys.next());
    m_lastItem = id;
    m_items.push_back({id, sheet, tipo, material, component, quantity, QStringLiteral("F"), quantity * 1.1,
                       QStringLiteral("F"), QStringLiteral("UN"), sequence, descricao, parent});
    return id;
}

void SheetRows::write(QJsonObject keys)
{
    // The three bounds join the caller's keys and replace entries of the same name.
    keys.insert(QStringLiteral("firstSheet"), m_firstSheet);
    keys.insert(QStringLiteral("lastSheet"), m_lastSheet);
    keys.insert(QStringLiteral("lastItem"), m_lastItem);
    // Inside a caller's transaction the commit and the rollback are left to the caller; otherwise
    // this call does both itself.
    const bool own = !m_db.inTransaction();
    if (own)
        m_db.startTransaction();
    try {
        // Materials and sheets go in before the items that refer to them.
        korva::db::insertRows(m_db, QStringLiteral("korva_mat.material"), materialColumns, m_materials);
        korva::db::insertRows(m_db, QStringLiteral("korva_pcp.ficha_tecnica"), sheetColumns, m_sheets);
        korva::db::insertRows(m_db, QStringLiteral("korva_pcp.ficha_tecnica_item"), itemColumns, m_items);
        m_sheetKeys.finish();
        m_itemKeys.finish();
        // The record is written in the same transaction as the rows, so it cannot remain without
        // them.
        BenchRecord::put(m_db, m_name, keys);
        if (own)
            m_db.commit();
    } catch (...) {
        if (own && m_db.inTransaction())
            m_db.rollback();
        throw;
    }
    // Emptied only after success, so a second write() does not insert the same rows again.
    m_materials.clear();
    m_sheets.clear();
    m_items.clear();
    m_stored = keys;
}

void SheetRows::removeAdded()
{
    // Without a record there are no kept rows to tell the added ones from.
    if (!m_stored)
        return;
    // With sheets 501 to 604 and a last item of 9000, item 9001 of sheet 510 goes, while item 8999
    // and the items of sheet 700 stay.
    m_db.execSql(QStringLiteral("delete from korva_pcp.ficha_tecnica_item where id_ficha_tecnica between :de and :ate "
                                "and id_ficha_tecnica_item > :ultimo"),
                 {{QStringLiteral("de"), m_firstSheet},
                  {QStringLiteral("ate"), m_lastSheet},
                  {QStringLiteral("ultimo"), m_lastItem}});
}

} // namespace korva::bench
