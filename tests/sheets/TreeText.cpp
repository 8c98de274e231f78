/*
 * Renders an item tree as lines of text that tests compare as a whole, and finds where two such
 * texts part. For the whole tree both renderers walk tree.nodes(); fullText with a node recurses
 * through its children instead. Both take the record behind a node from optionOf, and depth counts
 * from 1 at the top.
 */
#include "TreeText.h"

#include "ItemNodes.h"

#include <QStringList>

namespace korva::test {

using korva::sheets::ItemNode;
using korva::sheets::TOption;

namespace {

// Counts the steps up to a node without a parent: a top node gives 1, its grandchild 3.
int depthOf(const ItemNode *node)
{
    int depth = 1;
    for (const ItemNode *up = node->parent(); up; up = up->parent())
        ++depth;
    return depth;
}

// Fifteen significant digits drop binary noise, so 0.1 + 0.2 reads "0.3" and whole keys show no
// decimals.
QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// The order of the fields is part of the expected texts in the tests; the cut-cycle flag comes
// last as 0 or 1.
QString recordText(const TOption &o)
{
    return QStringList{number(o.IdFichaTecnicaItem), QString::number(o.level), o.descricao,
                       number(o.IdFichaTecnicaComponente), o.Tipo, number(o.IdFichaTecnica), number(o.Quantidade),
                       o.Und_Previsto, o.desc_consumo_previsto, number(o.ConsumoReal), o.Und_Real,
                       o.desc_consumo_real, o.Cor, QString::number(int(o.cicloCortado))}
        .join(u';');
}

QString fullLine(const korva::ui::ColumnTree &tree, const ItemNode *node)
{
    return QStringList{QString::number(depthOf(node)), tree.nodeText(node), QString::number(tree.image(node)),
                       recordText(korva::sheets::optionOf(tree, node))}
        .join(u'|');
}

// Parent first, then its children in order, each with its whole subtree.
void addSubtree(const korva::ui::ColumnTree &tree, const ItemNode *node, QStringList &lines)
{
    lines << fullLine(tree, node);
    for (int i = 0; i < node->childCount(); ++i)
        addSubtree(tree, node->child(i), lines);
}

} // namespace

QString shapeText(const korva::ui::ColumnTree &tree)
{
    QStringList lines;
    for (const ItemNode *node : tree.nodes()) {
        const TOption option = korva::sheets::optionOf(tree, node);
        // A top node gets no blanks, a node at depth 3 gets four.
        QString line = QString(2 * (depthOf(node) - 1), u' ') + tree.cellText(node, 0);
        line += QStringLiteral("|%1|L%2|F%3")
                    .arg(QString::number(tree.image(node)), QString::number(option.level), number(option.IdFichaTecnica));
        if (option.cicloCortado)
            line += QStringLiteral("|ciclo");
        lines << line;
    }
    return lines.join(u'\n');
}

QString fullText(const korva::ui::ColumnTree &tree, const korva::ui::ColumnTree::Node *node)
{
    QStringList lines;
    if (node)
        addSubtree(tree, node, lines);
    else
        for (const ItemNode *each : tree.nodes())
            lines << fullLine(tree, each);
    return lines.join(u'\n');
}

QString firstDifference(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split(u'\n');
    const QStringList e = expected.split(u'\n');
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QString left = i < a.size() ? a[i] : QStringLiteral("<none>");
        const QString right = i < e.size() ? e[i] : QStringLiteral("<none>");
        // Both texts go in through one arg() call, so a "%3" inside the actual line is not taken
        // for a place to fill.
        if (left != right)
            return QStringLiteral("line %1:\n  actual   %2\n  expected %3").arg(i + 1).arg(left, right);
    }
    return QString();
}

} // namespace korva::test
