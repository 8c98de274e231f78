/*
 * Builds the tree from the bottom up, because a component row needs the key of the sheet it uses.
 * The nodes multiply through reuse: five sheets are written in all, and each use of a sheet shows
 * its whole content again. Whether the rows were just written or found from before, the keys are
 * read from the stored record.
 */
#include "DeepTreeData.h"

#include "BenchError.h"

#include "Database.h"

#include <QList>
#include <QVariant>

namespace korva::bench {

DeepTreeData::DeepTreeData(korva::db::Database &db, int nodes)
    : m_rows(db, QStringLiteral("deep tree of %1 nodes").arg(nodes))
{
    // 10000 nodes make 5 uses; 3000 is refused because it is no whole number of uses.
    if (nodes <= 0 || nodes % nodesPerUse != 0)
        throw BenchError(QStringLiteral("deep tree: nodes come in uses of %1").arg(nodesPerUse));
    if (!m_rows.stored())
        write(nodes / nodesPerUse);
    m_product = m_rows.stored()->value(QStringLiteral("product")).toDouble();
    m_someMaterial = m_rows.stored()->value(QStringLiteral("someMaterial")).toDouble();
}

void DeepTreeData::write(int uses)
{
    const QList<QVariant> codes = m_rows.existingMaterials(20);
    int next = 0;
    // Codes are taken in turn and start over when they run out: the sheets ask for 23 materials,
    // so with 20 codes the last three repeat the first three.
    const auto material = [&] { return codes[next++ % codes.size()]; };

    const double sheet4 = m_rows.sheet(QStringLiteral("C"), QStringLiteral("Dobradiça montada"));
    const double fixacao = m_rows.group(sheet4, QStringLiteral("Fixação"), 1);
    for (int i = 1; i <= 4; ++i)
        m_rows.material(sheet4, material(), i, fixacao);
    for (int i = 2; i <= 10; ++i)
        m_rows.material(sheet4, material(), i);

    // Each level: five uses of the level below and some materials of its own.
    double below = sheet4;
    const QStringList names{QStringLiteral("Porta com dobradiças"), QStringLiteral("Módulo de portas"),
                            QStringLiteral("Armário de parede")};
    const int ownMaterials[] = {3, 3, 4};
    for (int level = 0; level < 3; ++level) {
        const double sheet = m_rows.sheet(QStringLiteral("C"), names[level]);
        for (int use = 1; use <= 5; ++use)
            m_rows.component(sheet, below, use);
        // Sequences start at 6, after the five uses. The first level shows 1 + 5 * 15 + 3 = 79
        // nodes per use.
        for (int i = 1; i <= ownMaterials[level]; ++i)
            m_rows.material(sheet, material(), 5 + i);
        below = sheet;
    }

    const double product = m_rows.sheet(QStringLiteral("P"), QStringLiteral("Cozinha planejada completa"), QStringLiteral("PC"));
    for (int use = 1; use <= uses; ++use)
        m_rows.component(product, below, use);
    m_rows.write({{QStringLiteral("product"), product}, {QStringLiteral("someMaterial"), codes.last().toDouble()}});
}

} // namespace korva::bench
