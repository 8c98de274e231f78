/*
 * Copies the item id, the level and position key and the cut-cycle flag of every tree node into
 * plain rows, then inserts them for the report. Once constructed it does not go back to the tree.
 */
#include "ItemSelectionRows.h"

#include "ColumnTree.h"
#include "Database.h"
#include "ItemNodes.h"
#include "SheetStatements.h"
#include "Translation.h"
#include "WriteBatch.h"

#include <stdexcept>

namespace korva::sheets {

ItemSelectionRows::ItemSelectionRows(const korva::ui::ColumnTree &tree)
{
    const QList<ItemNode *> nodes = tree.nodes();
    m_rows.reserve(size_t(nodes.size()));
    for (int position = 0; position < nodes.size(); ++position) {
        const TOption option = optionOf(tree, nodes[position]);
        m_rows.push_back({option.IdFichaTecnicaItem, caracter(option.level, position), option.cicloCortado});
    }
}

QString ItemSelectionRows::caracter(int level, int position)
{
    // Only the level is padded, so up to level 9999 the position starts at the fifth character:
    // level 1, position 3 gives "00013".
    return QStringLiteral("%1%2").arg(level, 4, 10, QChar(u'0')).arg(position);
}

bool ItemSelectionRows::isCutCycle(int position) const
{
    // A position outside the rows answers false.
    return position >= 0 && position < count() && m_rows[size_t(position)].cicloCortado;
}

void ItemSelectionRows::insert(korva::db::Database &database) const
{
    const korva::db::TranslationPtr statement = database.prepare(korva::sheets::ReportNodeInsertSql().join(u'\n'));
    const QStringList &names = statement->sql.paramNames;
    const qsizetype numero = names.indexOf(QStringLiteral("NUMERO"));
    const qsizetype caracterAt = names.indexOf(QStringLiteral("CARACTER"));
    // The values are placed by parameter index, so a missing, extra or repeated name must stop the
    // insert here.
    if (numero < 0 || caracterAt < 0 || names.size() != 2)
        throw std::logic_error("the selection row insert binds NUMERO and CARACTER once each");
    // All or none of the rows, without a savepoint per statement.
    korva::db::WriteBatch batch(database.engine());
    std::vector<std::vector<QVariant>> binds(m_rows.size(), std::vector<QVariant>(size_t(names.size())));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        binds[i][size_t(numero)] = m_rows[i].idFichaTecnicaItem;
        binds[i][size_t(caracterAt)] = m_rows[i].caracter;
    }
    database.execPreparedRows(statement, binds);
    // Reached only when every row went in; an exception leaves the batch unkept.
    batch.keep();
}

} // namespace korva::sheets
