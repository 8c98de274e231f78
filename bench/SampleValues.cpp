/*
 * Picks one technical sheet with items out of the data set and turns its rows into values for the
 * bind variables of SQL statements. The constructor does the reading: takeRows fills m_rows with
 * one row per table, then takeCommonValues derives m_common from those rows and some further
 * lookups. paramsFor later answers from these two maps alone. Their keys are upper-case names, so
 * a bind name is found only if Params::normalized brings it to that same form.
 */
#include "SampleValues.h"

#include "BenchError.h"
#include "Database.h"
#include "Field.h"
#include "SqlToken.h"

namespace korva::bench {

using korva::db::Params;

namespace {

// Keys far above the demo data's, for rows the statements insert.
constexpr qint64 freshKeyBase = 900000000;

} // namespace

SampleValues::SampleValues(korva::db::Database &db) : m_db(db)
{
    takeRows();
    // Has to follow takeRows: it reads the sheet, item and colour rows through m_rows[], which
    // would quietly create empty rows if they were not filled yet.
    takeCommonValues();
}

// The first column of the first row, or an invalid QVariant when there is no row. An invalid
// QVariant also answers true to isNull, so callers need one test for both "no row" and a null
// minimum.
QVariant SampleValues::single(const QString &sql, const Params &params) const
{
    auto cursor = m_db.openQuery(sql, params);
    return cursor->next() ? cursor->value(0) : QVariant();
}

// Stores each column under two keys: ID_COR gives ID_COR and OLD_ID_COR with the same value, so a
// statement that tells old values from new ones finds both. Without a row the hash is empty, which
// the detail lambda in takeRows tests for.
QHash<QString, QVariant> SampleValues::firstRow(const QString &sql, const Params &params) const
{
    QHash<QString, QVariant> row;
    auto cursor = m_db.openQuery(sql, params);
    if (!cursor->next())
        return row;
    for (int i = 0; i < cursor->columnCount(); ++i) {
        const QString name = cursor->column(i).name.toUpper();
        row.insert(name, cursor->value(i));
        row.insert(QStringLiteral("OLD_") + name, cursor->value(i));
    }
    return row;
}

void SampleValues::takeRows()
{
    // An item with substitutes when there is one: its sheet has the richest detail.
    QVariant item = single(QStringLiteral("select min(id_ficha_tecnica_item) from korva_pcp.ficha_tecnica_item_sub"));
    if (item.isNull())
        item = single(QStringLiteral("select min(id_ficha_tecnica_item) from korva_pcp.ficha_tecnica_item"));
    // min() over an empty table still returns one row, holding null, so this is where a data set
    // without items shows up.
    if (item.isNull())
        throw BenchError(QStringLiteral("the data set has no sheet with items"));
    const Params byItem{{QStringLiteral("i"), item}};
    m_rows[Row::Item] = firstRow(QStringLiteral("select * from korva_pcp.ficha_tecnica_item where id_ficha_tecnica_item = :i"), byItem);
    const QVariant sheet = m_rows[Row::Item].value(QStringLiteral("ID_FICHA_TECNICA"));
    const Params bySheet{{QStringLiteral("s"), sheet}};
    m_rows[Row::Sheet] = firstRow(QStringLiteral("select * from korva_pcp.ficha_tecnica where id_ficha_tecnica = :s"), bySheet);
    // Stays empty when the item came from the fallback above; paramsFor then goes on to the common
    // values.
    m_rows[Row::Substitute] =
        firstRow(QStringLiteral("select * from korva_pcp.ficha_tecnica_item_sub where id_ficha_tecnica_item = :i"), byItem);
    // Prefers a row of the chosen sheet. Otherwise it takes whichever row the table returns first,
    // which may belong to another sheet, so its ID_FICHA_TECNICA can differ from the common one.
    // An empty table leaves an empty row.
    const auto detail = [&](Row row, const QString &table) {
        m_rows[row] = firstRow(QStringLiteral("select * from korva_pcp.%1 where id_ficha_tecnica = :s").arg(table), bySheet);
        if (m_rows[row].isEmpty())
            m_rows[row] = firstRow(QStringLiteral("select * from korva_pcp.%1").arg(table), {});
    };
    detail(Row::Process, QStringLiteral("ficha_tecnica_processo"));
    detail(Row::Unit, QStringLiteral("ficha_tecnica_unidade"));
    detail(Row::Colour, QStringLiteral("ficha_tecnica_cor"));
}

void SampleValues::takeCommonValues()
{
    // The reference stays valid while m_rows[] is used below, since a std::map does not move its
    // elements.
    const QHash<QString, QVariant> &sheetRow = m_rows[Row::Sheet];
    const QVariant sheet = sheetRow.value(QStringLiteral("ID_FICHA_TECNICA"));
    const QVariant item = m_rows[Row::Item].value(QStringLiteral("ID_FICHA_TECNICA_ITEM"));
    const Params bySheet{{QStringLiteral("s"), sheet}};
    const Params byItem{{QStringLiteral("i"), item}};
    auto set = [this](const char *name, const QVariant &value) { m_common.insert(QString::fromLatin1(name), value); };

    set("ID_FICHA_TECNICA", sheet);
    set("CODIGO_FICHA_TECNICA", sheetRow.value(QStringLiteral("CODIGO_FICHA_TECNICA")));
    set("CODIGO_UNIDADE_MEDIDA", sheetRow.value(QStringLiteral("CODIGO_UNIDADE_MEDIDA")));
    set("ID_FICHA_TECNICA_ITEM", item);
    set("ORIGEM", item);
    set("NUMERO", item);
    // The destination is a row of type G on the same sheet; a sheet with none uses the item
    // itself.
    const QVariant group = single(QStringLiteral("select min(id_ficha_tecnica_item) from korva_pcp.ficha_tecnica_item "
                                                 "where id_ficha_tecnica = :s and tipo = 'G'"), bySheet);
    set("DESTINO", group.isNull() ? item : group);
    QVariant material = m_rows[Row::Item].value(QStringLiteral("CODIGO_MATERIAL"));
    if (material.isNull())
        material = single(QStringLiteral("select min(codigo_material) from korva_mat.material"));
    set("CODIGO_MATERIAL", material);
    set("ID_COR", m_rows[Row::Colour].value(QStringLiteral("ID_COR")));
    // min() skips nulls, so this is null only if no item of the sheet refers to a component. A
    // value that is still null after the fallback is stored under its name all the same, and
    // paramsFor then binds null instead of throwing.
    QVariant component = single(QStringLiteral("select min(id_ficha_tecnica_componente) from korva_pcp.ficha_tecnica_item "
                                               "where id_ficha_tecnica = :s"), bySheet);
    if (component.isNull())
        component = single(QStringLiteral("select min(id_ficha_tecnica) from korva_pcp.ficha_tecnica where tipo = 'C'"));
    set("COMPONENTE", component);
    set("CODIGO_ORIGEM", component);
    set("CODIGO_DESTINO", single(QStringLiteral("select max(id_ficha_tecnica) from korva_pcp.ficha_tecnica where tipo = 'C'")));
    set("ATUALIZAR_COMPONENTE", 1);
    set("PARAMETRO_LEVEL", 1);
    set("CARACTER", QStringLiteral("0001000000001"));
    set("CHAVE", 1);
    set("DADOS", 1);
    set("EMPRESA", single(QStringLiteral("select min(codigo_empresa) from korva_fis.empresa")));
    set("P_ID_FICHA_TECNICA_ORIGEM", sheet);
    set("P_DESCRICAO_NOVA_FICHA", QStringLiteral("Cópia de bancada"));
    set("ARQUIVO_PDF", QByteArray("%PDF-1.4\n% korva-bench\n%%EOF\n"));
    set("WORDSEARCH", QStringLiteral("%PARAFUSO%"));
    set("FILTRO_1", QStringLiteral("%a%"));
    set("FRESH_KEY", freshKeyBase);
    // Rows that a delete may remove, and values that an insert may add, without a
    // constraint refusing them.
    set("FREE_SHEET", single(QStringLiteral(
        "select min(f.id_ficha_tecnica) from korva_pcp.ficha_tecnica f "
        "where not exists (select 1 from korva_ven.produto p where p.id_ficha_tecnica = f.id_ficha_tecnica) "
        "and not exists (select 1 from korva_pcp.ficha_tecnica_item i where i.id_ficha_tecnica_componente = f.id_ficha_tecnica)")));
    set("FREE_COLOUR", single(QStringLiteral("select min(c.id_cor) from korva_pcp.cor c where not exists (select 1 from "
                                             "korva_pcp.ficha_tecnica_cor x where x.id_cor = c.id_cor and x.id_ficha_tecnica = :s)"),
                              bySheet));
    set("FREE_SUBSTITUTE", single(QStringLiteral("select min(m.codigo_material) from korva_mat.material m where not exists "
                                                 "(select 1 from korva_pcp.ficha_tecnica_item_sub s where s.codigo_material = "
                                                 "m.codigo_material and s.id_ficha_tecnica_item = :i)"),
                                  byItem));
}

// An override wins over the sample row, and the sample row over the common values. For :ID_COR
// with Row::Colour the colour row answers; with Row::None, which has no entry in m_rows, m_common
// does. Overrides are looked up by the normalized name, so their keys must be written in that
// form.
Params SampleValues::paramsFor(const QString &oracleSql, Row row, const QVariantMap &overrides) const
{
    // Static, so that the reference below has something lasting to refer to when the row has no
    // entry.
    static const QHash<QString, QVariant> noRow;
    const auto found = m_rows.find(row);
    const QHash<QString, QVariant> &rowValues = found == m_rows.end() ? noRow : found->second;
    Params params;
    for (const QString &name : korva::db::bindVariableNames(oracleSql)) {
        const QString key = Params::normalized(name);
        // A variable that occurs more than once in the statement is resolved once.
        if (params.contains(key))
            continue;
        const auto overridden = overrides.constFind(key);
        if (overridden != overrides.constEnd())
            params.set(key, overridden.value());
        else if (rowValues.contains(key))
            params.set(key, rowValues.value(key));
        else if (m_common.contains(key))
            params.set(key, m_common.value(key));
        else
            throw BenchError(QStringLiteral("no sample value for the bind variable :%1").arg(name));
    }
    return params;
}

} // namespace korva::bench
