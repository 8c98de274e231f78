#include "NaiveItemTree.h"

#include "ColumnTree.h"
#include "ComponentSheetRows.h"
#include "SheetStatements.h"
#include "Database.h"
#include "ItemNodes.h"
#include "ItemRowReader.h"
#include "Query.h"

#include <QTreeWidgetItemIterator>

namespace korva::test {

using korva::sheets::ItemNode;
using korva::sheets::TOption;

namespace {

QVariant parentAtCurrentRow(const korva::db::Query &query)
{
    return query.fieldByName(QStringLiteral("ID_FICHA_TECNICA_ITEM_PAI")).value();
}

// The edited sheet and the sheets of the component nodes above the node.
QList<double> sheetsAbove(const korva::ui::ColumnTree &tree, const ItemNode *node, double idFichaTecnica)
{
    QList<double> sheets{idFichaTecnica};
    for (const ItemNode *up = node->parent(); up; up = up->parent()) {
        const TOption option = korva::sheets::optionOf(tree, up);
        if (option.Tipo == QLatin1String("C"))
            sheets << option.IdFichaTecnicaComponente;
    }
    return sheets;
}

void addOwnItems(korva::ui::ColumnTree &tree, korva::db::Database &db, double idFichaTecnica)
{
    korva::db::Query items(&db);
    items.setSql(itemViewSql());
    items.paramByName(QStringLiteral("id_ficha_tecnica")).value = idFichaTecnica;
    items.open();
    for (items.first(); !items.eof(); items.next()) {
        const QVariant parent = parentAtCurrentRow(items);
        ItemNode *parentNode = nullptr;
        if (!parent.isNull()) {
            for (ItemNode *node : tree.nodes())
                if (korva::sheets::optionOf(tree, node).IdFichaTecnicaItem == parent.toDouble()) {
                    parentNode = node;
                    break;
                }
            if (!parentNode)
                continue;
        }
        korva::sheets::create_node(tree, parentNode, optionAtCurrentRow(items, QStringLiteral("LEVEL")));
    }
}

enum class Expanded { Yes, NoRows, PastTheLimit };

// Adds the component sheet's rows under the node.
Expanded expandNode(korva::ui::ColumnTree &tree, korva::db::Database &db, ItemNode *node, const TOption &option,
                    int maxNodes)
{
    korva::db::Query rows(&db);
    rows.setSql(korva::sheets::QItemComponenteSql());
    rows.paramByName(QStringLiteral("id_ficha_tecnica")).value = option.IdFichaTecnicaComponente;
    rows.paramByName(QStringLiteral("parametro_level")).value = double(option.level);
    rows.open();
    if (rows.isEmpty())
        return Expanded::NoRows;
    if (qint64(tree.nodeCount()) + rows.recordCount() > maxNodes)
        return Expanded::PastTheLimit;
    // The statement leaves rows of one level and type unordered; the tree settles them
    // by the item's key.
    const korva::sheets::ItemRowReader reader(rows, QStringLiteral("LEVEL#2"));
    std::vector<korva::sheets::ItemRow> read;
    for (int row = 0; row < reader.rowCount(); ++row)
        read.push_back(reader.read(row));
    korva::sheets::orderComponentRows(read);
    QList<ItemNode *> added;
    for (const korva::sheets::ItemRow &row : read) {
        ItemNode *parentNode = row.hasParent ? nullptr : node;
        for (ItemNode *candidate : added)
            if (!parentNode && korva::sheets::optionOf(tree, candidate).IdFichaTecnicaItem == row.parent)
                parentNode = candidate;
        if (parentNode)
            added << korva::sheets::create_node(tree, parentNode, row.option);
    }
    return Expanded::Yes;
}

// One pass from the top: expands the first childless component; false when there is
// none or the limit ends the walk.
bool expandFirstComponent(korva::ui::ColumnTree &tree, korva::db::Database &db, double idFichaTecnica, int maxNodes)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        ItemNode *node = *it;
        TOption option = korva::sheets::optionOf(tree, node);
        if (option.Tipo != QLatin1String("C") || node->childCount() > 0 || option.cicloCortado)
            continue;
        if (sheetsAbove(tree, node, idFichaTecnica).contains(option.IdFichaTecnicaComponente)) {
            option.cicloCortado = true;
            korva::sheets::setOption(tree, node, option);
            continue;
        }
        switch (expandNode(tree, db, node, option, maxNodes)) {
        case Expanded::Yes:
            return true;
        case Expanded::PastTheLimit:
            return false;
        case Expanded::NoRows:
            break;
        }
    }
    return false;
}

} // namespace

QStringList itemViewSql()
{
    return {QStringLiteral("SELECT /*PRG#7207*/"),
            QStringLiteral("LEVEL,"),
            QStringLiteral("x.*"),
            QStringLiteral("FROM (SELECT fi.*,"),
            QStringLiteral("decode(fi.tipo, 'C', f.descricao, 'M', m.nome, fi.descricao) descricao_item,"),
            QStringLiteral("decode(fi.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,"),
            QStringLiteral("f.descricao descricao_ficha_componente,"),
            QStringLiteral("m.nome descricao_material,"),
            QStringLiteral("c.descricao descricao_cor,"),
            QStringLiteral("p.descricao descricao_processo,"),
            QStringLiteral("decode(fi.codigo_unidade_medida , NULL, '?', fi.codigo_unidade_medida) desc_unidade_medida,"),
            QStringLiteral("decode(f1.codigo_unidade_medida, NULL, '?', f1.codigo_unidade_medida) desc_unidade_medida_ficha_tec,"),
            QStringLiteral("f1.fator,"),
            QStringLiteral("nvl(decode(fi.tipo_consumo_previsto, 'U', '1 KG', f1.fator||' '||f1.codigo_unidade_medida),'?') "
                           "desc_consumo_previsto,"),
            QStringLiteral("nvl(decode(fi.tipo_consumo_real, 'P', '1 KG', 'U', '1 PC', f1.fator||' '||f1.codigo_unidade_medida),'?') "
                           "desc_consumo_real"),
            QStringLiteral("from korva_pcp.ficha_tecnica f,"),
            QStringLiteral("korva_pcp.ficha_tecnica f1,"),
            QStringLiteral("korva_mat.material m,"),
            QStringLiteral("korva_pcp.cor c,"),
            QStringLiteral("korva_pcp.processo p,"),
            QStringLiteral("korva_pcp.ficha_tecnica_item fi"),
            QStringLiteral("where f.id_ficha_tecnica (+)   = fi.id_ficha_tecnica_componente"),
            QStringLiteral("and f1.id_ficha_tecnica (+)  = fi.id_ficha_tecnica"),
            QStringLiteral("and m.codigo_material (+)    = fi.codigo_material"),
            QStringLiteral("and c.id_cor (+)             = fi.id_cor"),
            QStringLiteral("and p.id_processo (+)        = fi.id_processo"),
            QStringLiteral("and fi.id_ficha_tecnica      = :id_ficha_tecnica"),
            QStringLiteral(") x"),
            QStringLiteral("START WITH id_ficha_tecnica_item_pai IS NULL"),
            QStringLiteral("CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai"),
            QStringLiteral("ORDER BY LEVEL, tipo, sequencia")};
}

TOption optionAtCurrentRow(const korva::db::Query &query, const QString &levelField)
{
    const auto field = [&](const char *name) { return query.fieldByName(QString::fromLatin1(name)).value(); };
    TOption option;
    option.IdFichaTecnicaItem = field("ID_FICHA_TECNICA_ITEM").toDouble();
    option.level = query.fieldByName(levelField).value().toInt();
    option.descricao = field("DESCRICAO_ITEM").toString();
    option.IdFichaTecnicaComponente = field("ID_FICHA_TECNICA_COMPONENTE").toDouble();
    option.Tipo = field("TIPO").toString();
    option.IdFichaTecnica = field("ID_FICHA_TECNICA").toDouble();
    option.Quantidade = field("QUANTIDADE").toDouble();
    option.Und_Previsto = field("CODIGO_UNIDADE_MEDIDA").toString();
    option.desc_consumo_previsto = field("DESC_CONSUMO_PREVISTO").toString();
    option.ConsumoReal = field("CONSUMO_REAL").toDouble();
    option.Und_Real = field("CODIGO_UNIDADE_MEDIDA").toString();
    option.desc_consumo_real = field("DESC_CONSUMO_REAL").toString();
    option.Cor = field("DESCRICAO_COR").toString();
    return option;
}

void buildNaively(korva::ui::ColumnTree &tree, korva::db::Database &db, double idFichaTecnica, int maxNodes)
{
    tree.clear();
    addOwnItems(tree, db, idFichaTecnica);
    while (expandFirstComponent(tree, db, idFichaTecnica, maxNodes)) {
    }
}

} // namespace korva::test
