/*
 * Builds the item tree of one sheet in memory and writes it as text for comparison. The
 * constructor does all the reading: names first, since nodes are built from them, then the sheet's
 * own items as nested nodes, then expandFirst again and again until a pass expands nothing or the
 * node limit stops it. text and textFrom only format the finished nodes, so later changes in the
 * database do not show. settled works on a text from elsewhere, reads depth and key back out of
 * each line and finds ties through ownItems.
 */
#include "NaiveItemTree.h"

#include "Database.h"
#include "Query.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace korva::test {

namespace {

// A row of korva_pcp.ficha_tecnica_item as stored.
struct StoredItem {
    double id = 0;
    // The QVariant fields keep null apart from zero: a null parent makes a top item, a null
    // sequencia sorts last, and a null material or cor is not looked up.
    QVariant parent;
    QString tipo;
    QVariant sequencia;
    QString descricao;
    double componente = 0;
    QVariant material;
    QString unidade;
    double quantidade = 0;
    QString previsto;
    double consumoReal = 0;
    QString real;
    QVariant cor;
};

struct StoredSheet {
    QString descricao;
    QVariant fator;
    QString unidade;
};

struct Node {
    double id = 0;
    int level = 0;
    QString descricao{};
    double componente = 0;
    QString tipo{};
    double sheet = 0;
    double quantidade = 0;
    QString unidade{};
    QString descPrevisto{};
    double consumoReal = 0;
    QString descReal{};
    QString cor{};
    bool cut = false;
    std::vector<Node> children{};
};

using Order = bool (*)(const StoredItem &, const StoredItem &);

// With sequencia 20, null and 10 under one tipo this gives 10, 20, null. The key decides between
// equal ones, so std::sort has only one possible result.
bool ownOrder(const StoredItem &a, const StoredItem &b)
{
    if (a.tipo != b.tipo)
        return a.tipo < b.tipo;
    if (a.sequencia.isNull() != b.sequencia.isNull())
        return b.sequencia.isNull();
    if (!a.sequencia.isNull() && a.sequencia.toDouble() != b.sequencia.toDouble())
        return a.sequencia.toDouble() < b.sequencia.toDouble();
    return a.id < b.id;
}

bool componentOrder(const StoredItem &a, const StoredItem &b)
{
    return a.tipo != b.tipo ? a.tipo < b.tipo : a.id < b.id;
}

// Calls take once for each row while the query stands on it. The parameter is set only for a valid
// idFichaTecnica; statements without a parameter pass an empty QVariant.
void eachRow(korva::db::Database &db, const QStringList &sql, const QVariant &idFichaTecnica,
             const std::function<void(const korva::db::Query &)> &take)
{
    korva::db::Query query(&db);
    query.setSql(sql);
    if (idFichaTecnica.isValid())
        query.paramByName(QStringLiteral("id_ficha_tecnica")).value = idFichaTecnica;
    query.open();
    for (query.first(); !query.eof(); query.next())
        take(query);
}

QVariant value(const korva::db::Query &query, const char *name)
{
    return query.fieldByName(QString::fromLatin1(name)).value();
}

QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// The consumption columns: zero is a blank, else the locale's general format with 15
// significant digits and no grouping.
QString consumo(double value)
{
    if (value == 0)
        return QStringLiteral(" ");
    // The option is set on a local copy, so the application's default locale stays as it is.
    // 1234.5 gets no separator after the 1.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

// The position in the list is the image index: C is 0, G is 1, M is 2 and any other tipo is -1.
int imageOf(const QString &tipo)
{
    return QStringList{QStringLiteral("C"), QStringLiteral("G"), QStringLiteral("M")}.indexOf(tipo);
}

// The seven cells joined by ";"; a ";" inside one of the first six becomes ",".
QString nodeText(const Node &node)
{
    QStringList cells{node.descricao + (node.cut ? QStringLiteral(" (ciclo)") : QString()),
                      consumo(node.quantidade),
                      node.unidade,
                      node.descPrevisto,
                      consumo(node.consumoReal),
                      node.unidade};
    for (QString &cell : cells)
        cell.replace(u';', u',');
    cells << node.descReal;
    return cells.join(u';');
}

// Four parts joined by "|": depth, node text, image and record. The key has to stay the first
// field of the record, because idOf reads it there.
QString line(const Node &node, int depth)
{
    const QString record = QStringList{number(node.id), QString::number(node.level), node.descricao,
                                       number(node.componente), node.tipo, number(node.sheet),
                                       number(node.quantidade), node.unidade, node.descPrevisto,
                                       number(node.consumoReal), node.unidade, node.descReal, node.cor,
                                       QString::number(int(node.cut))}
                               .join(u';');
    return QStringList{QString::number(depth), nodeText(node), QString::number(imageOf(node.tipo)), record}.join(u'|');
}

void writeLines(const Node &node, int depth, QStringList &lines)
{
    lines << line(node, depth);
    for (const Node &child : node.children)
        writeLines(child, depth + 1, lines);
}

// The lines of a node and of what lies below it.
struct Block {
    double id = 0;
    QStringList lines{};
};

int depthOf(const QString &line)
{
    return line.section(u'|', 0, 0).toInt();
}

double idOf(const QString &line)
{
    return line.section(u'|', 3).section(u';', 0, 0).toDouble();
}

int countOf(const std::vector<Node> &nodes)
{
    int count = int(nodes.size());
    for (const Node &node : nodes)
        count += countOf(node.children);
    return count;
}

} // namespace

struct NaiveItemTree::Walk {
    // expandFirst returns Go when it found nothing to expand, Expanded after giving one component
    // its children, and Stop when the next expansion would pass maxNodes.
    enum class Step { Go, Expanded, Stop };

    korva::db::Database &db;
    double idFichaTecnica;
    int maxNodes;
    QHash<double, StoredSheet> sheets;
    QHash<double, QString> materials;
    QHash<double, QString> colours;
    std::vector<Node> top;
    QHash<double, StoredItem> ownItems;
    int nodeCount = 0;

    Walk(korva::db::Database &database, double sheet, int limit);
    void readNames();
    std::vector<StoredItem> itemsOf(double sheet);
    std::vector<Node> nodesOf(double sheet, int level, Order order);
    std::vector<Node> children(const std::vector<StoredItem> &items, double sheet, const QVariant &parent, int level,
                               Order order) const;
    Node nodeOf(const StoredItem &item, double sheet, int level) const;
    QString perUnitOf(double sheet) const;
    Step expandFirst(std::vector<Node> &nodes, const QList<double> &above);
    bool find(const std::vector<Node> &nodes, double item, int depth, QStringList &lines) const;
    bool tied(double a, double b) const;
    QStringList settle(const QStringList &lines, qsizetype &at, int depth) const;
};

NaiveItemTree::Walk::Walk(korva::db::Database &database, double sheet, int limit)
    : db(database), idFichaTecnica(sheet), maxNodes(limit)
{
    readNames();
    const std::vector<StoredItem> own = itemsOf(sheet);
    for (const StoredItem &item : own)
        ownItems.insert(item.id, item);
    top = children(own, sheet, QVariant(), 1, ownOrder);
    nodeCount = countOf(top);
    // The edited sheet is in the list from the start, so a component that refers back to it is
    // cut. The loop ends even without a limit, because no sheet is expanded twice along one
    // branch.
    while (expandFirst(top, {idFichaTecnica}) == Step::Expanded) {
    }
}

void NaiveItemTree::Walk::readNames()
{
    eachRow(db, {QStringLiteral("select id_ficha_tecnica, descricao, fator, codigo_unidade_medida"),
                 QStringLiteral("from korva_pcp.ficha_tecnica")},
            {}, [this](const korva::db::Query &q) {
                sheets.insert(value(q, "ID_FICHA_TECNICA").toDouble(),
                              {value(q, "DESCRICAO").toString(), value(q, "FATOR"),
                               value(q, "CODIGO_UNIDADE_MEDIDA").toString()});
            });
    eachRow(db, {QStringLiteral("select codigo_material, nome from korva_mat.material")}, {},
            [this](const korva::db::Query &q) {
                materials.insert(value(q, "CODIGO_MATERIAL").toDouble(), value(q, "NOME").toString());
            });
    eachRow(db, {QStringLiteral("select id_cor, descricao from korva_pcp.cor")}, {}, [this](const korva::db::Query &q) {
        colours.insert(value(q, "ID_COR").toDouble(), value(q, "DESCRICAO").toString());
    });
}

std::vector<StoredItem> NaiveItemTree::Walk::itemsOf(double sheet)
{
    std::vector<StoredItem> items;
    eachRow(db,
            {QStringLiteral("select id_ficha_tecnica_item, id_ficha_tecnica_item_pai, tipo, sequencia, descricao,"),
             QStringLiteral("id_ficha_tecnica_componente, codigo_material, codigo_unidade_medida, quantidade,"),
             QStringLiteral("tipo_consumo_previsto, consumo_real, tipo_consumo_real, id_cor"),
             QStringLiteral("from korva_pcp.ficha_tecnica_item"), QStringLiteral("where id_ficha_tecnica = :id_ficha_tecnica")},
            sheet, [&items](const korva::db::Query &q) {
                items.push_back({.id = value(q, "ID_FICHA_TECNICA_ITEM").toDouble(),
                                 .parent = value(q, "ID_FICHA_TECNICA_ITEM_PAI"),
                                 .tipo = value(q, "TIPO").toString(),
                                 .sequencia = value(q, "SEQUENCIA"),
                                 .descricao = value(q, "DESCRICAO").toString(),
                                 .componente = value(q, "ID_FICHA_TECNICA_COMPONENTE").toDouble(),
                                 .material = value(q, "CODIGO_MATERIAL"),
                                 .unidade = value(q, "CODIGO_UNIDADE_MEDIDA").toString(),
                                 .quantidade = value(q, "QUANTIDADE").toDouble(),
                                 .previsto = value(q, "TIPO_CONSUMO_PREVISTO").toString(),
                                 .consumoReal = value(q, "CONSUMO_REAL").toDouble(),
                                 .real = value(q, "TIPO_CONSUMO_REAL").toString(),
                                 .cor = value(q, "ID_COR")});
            });
    return items;
}

// The sheet's items that hang from a top item, as nodes; the top ones at level.
std::vector<Node> NaiveItemTree::Walk::nodesOf(double sheet, int level, Order order)
{
    return children(itemsOf(sheet), sheet, QVariant(), level, order);
}

// Follows the parent links downwards: first the items without a parent, then for each of them the
// items that name its key. An item whose parent is not among items is never reached and gets no
// node.
std::vector<Node> NaiveItemTree::Walk::children(const std::vector<StoredItem> &items, double sheet,
                                                const QVariant &parent, int level, Order order) const
{
    std::vector<StoredItem> below;
    for (const StoredItem &item : items)
        if (parent.isNull() ? item.parent.isNull()
                            : !item.parent.isNull() && item.parent.toDouble() == parent.toDouble())
            below.push_back(item);
    std::sort(below.begin(), below.end(), order);
    std::vector<Node> nodes;
    for (const StoredItem &item : below) {
        nodes.push_back(nodeOf(item, sheet, level));
        nodes.back().children = children(items, sheet, item.id, level + 1, order);
    }
    return nodes;
}

// A component shows the description of the sheet it refers to and a material its name from the
// material table; other types keep the item's own descricao.
Node NaiveItemTree::Walk::nodeOf(const StoredItem &item, double sheet, int level) const
{
    Node node{.id = item.id, .level = level, .descricao = item.descricao, .componente = item.componente,
              .tipo = item.tipo, .sheet = sheet, .quantidade = item.quantidade, .unidade = item.unidade,
              .consumoReal = item.consumoReal};
    if (item.tipo == QLatin1String("C"))
        node.descricao = sheets.value(item.componente).descricao;
    else if (item.tipo == QLatin1String("M"))
        node.descricao = item.material.isNull() ? QString() : materials.value(item.material.toDouble());
    // The same letter differs between the columns: U gives 1 KG in previsto but 1 PC in real,
    // where P gives 1 KG. Anything else falls back to the factor and unit of the sheet the item
    // was read from, not of its component.
    node.descPrevisto = item.previsto == QLatin1String("U") ? QStringLiteral("1 KG") : perUnitOf(sheet);
    node.descReal = item.real == QLatin1String("P")   ? QStringLiteral("1 KG")
                    : item.real == QLatin1String("U") ? QStringLiteral("1 PC")
                                                      : perUnitOf(sheet);
    if (!item.cor.isNull())
        node.cor = colours.value(item.cor.toDouble());
    return node;
}

// "FATOR UNIT" of the sheet the item belongs to: what a consumption is given for.
QString NaiveItemTree::Walk::perUnitOf(double sheet) const
{
    // A fator of 10 and the unit PC give "10 PC"; a null fator gives " PC", with the space still
    // in front.
    const StoredSheet stored = sheets.value(sheet);
    const QString fator = stored.fator.isNull() ? QString() : number(stored.fator.toDouble());
    return fator + u' ' + stored.unidade;
}

// Searches depth first in display order and returns right after one expansion, so the new children
// are first looked at on the next pass. above holds the edited sheet and the sheets of the
// components over these nodes.
NaiveItemTree::Walk::Step NaiveItemTree::Walk::expandFirst(std::vector<Node> &nodes, const QList<double> &above)
{
    for (Node &node : nodes) {
        const bool component = node.tipo == QLatin1String("C");
        if (component && node.children.empty() && !node.cut) {
            // If sheet 1 has component 2 and sheet 2 has component 1, the inner node finds 1 in
            // above and is cut. The flag also keeps later passes from testing it again.
            if (above.contains(node.componente)) {
                node.cut = true;
                continue;
            }
            std::vector<Node> rows = nodesOf(node.componente, node.level + 1, componentOrder);
            if (rows.empty())
                continue;
            // The rows may bring nested children, so all levels count. With 8 nodes, 3 more and a
            // limit of 10, nothing is added and the walk ends. The sum is made in 64 bits because
            // maxNodes may be the largest int.
            const int added = countOf(rows);
            if (qint64(nodeCount) + added > maxNodes)
                return Step::Stop;
            node.children = std::move(rows);
            nodeCount += added;
            return Step::Expanded;
        }
        // Only a component adds its sheet to the list, and only for the nodes below it, so one
        // sheet may still be expanded under several siblings.
        const Step below = expandFirst(node.children, component ? above + QList<double>{node.componente} : above);
        if (below != Step::Go)
            return below;
    }
    return Step::Go;
}

// The sheet is compared as well as the key, so only an item read from the edited sheet matches.
// depth grows with each level, so the lines carry the depth they have in the full text.
bool NaiveItemTree::Walk::find(const std::vector<Node> &nodes, double item, int depth, QStringList &lines) const
{
    for (const Node &node : nodes) {
        if (node.id == item && node.sheet == idFichaTecnica) {
            writeLines(node, depth, lines);
            return true;
        }
        if (find(node.children, item, depth + 1, lines))
            return true;
    }
    return false;
}

// A key that is not one of the sheet's own items is never tied, which leaves the items of expanded
// components in the order they came.
bool NaiveItemTree::Walk::tied(double a, double b) const
{
    if (!ownItems.contains(a) || !ownItems.contains(b))
        return false;
    const StoredItem &x = ownItems[a];
    const StoredItem &y = ownItems[b];
    return x.parent == y.parent && x.tipo == y.tipo && x.sequencia == y.sequencia;
}

// The sibling nodes from line `at` on at this depth, each run of tied ones in key order.
QStringList NaiveItemTree::Walk::settle(const QStringList &lines, qsizetype &at, int depth) const
{
    std::vector<Block> siblings;
    // Each sibling takes along the deeper lines that follow it, so a subtree moves as one block. A
    // line that skips a level fits no loop, and at stays on it.
    while (at < lines.size() && depthOf(lines[at]) == depth) {
        Block block{idOf(lines[at]), {lines[at]}};
        ++at;
        block.lines += settle(lines, at, depth + 1);
        siblings.push_back(block);
    }
    // Only neighbours are put in key order: 9, 7, 4 with 9 and 7 tied becomes 7, 9, 4. Other
    // differences in order stay visible.
    for (auto run = siblings.begin(); run != siblings.end();) {
        auto end = std::next(run);
        while (end != siblings.end() && tied(run->id, end->id))
            ++end;
        std::sort(run, end, [](const Block &a, const Block &b) { return a.id < b.id; });
        run = end;
    }
    QStringList settled;
    for (const Block &block : siblings)
        settled += block.lines;
    return settled;
}

NaiveItemTree::NaiveItemTree(korva::db::Database &db, double idFichaTecnica, int maxNodes)
    : m_walk(std::make_unique<Walk>(db, idFichaTecnica, maxNodes))
{
}

NaiveItemTree::~NaiveItemTree() = default;

QString NaiveItemTree::text() const
{
    QStringList lines;
    for (const Node &node : m_walk->top)
        writeLines(node, 1, lines);
    return lines.join(u'\n');
}

QString NaiveItemTree::textFrom(double ownItem) const
{
    QStringList lines;
    if (!m_walk->find(m_walk->top, ownItem, 1, lines))
        return QStringLiteral("<no node %1>").arg(ownItem);
    return lines.join(u'\n');
}

QString NaiveItemTree::settled(const QString &treeText) const
{
    if (treeText.isEmpty())
        return treeText;
    const QStringList lines = treeText.split(u'\n');
    qsizetype at = 0;
    // The first line sets the starting depth, so a text from textFrom that begins at depth 3 works
    // like a whole tree.
    QStringList result = m_walk->settle(lines, at, depthOf(lines.front()));
    result += lines.mid(at); // lines out of shape stay as they are, for the comparison to show
    return result.join(u'\n');
}

} // namespace korva::test
