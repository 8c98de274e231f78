/*
 * Sets, turns and reads the mark of a query's rows. The methods that change marks pass a step to
 * walk, which visits the rows, reports progress and then goes back to the row that was current.
 * Rows are counted from 0 here but from 1 in the query, hence the + 1 in setMark.
 */
#include "SelectionMarks.h"

#include "Field.h"
#include "Query.h"

namespace korva::sheets {

SelectionMarks::SelectionMarks(korva::db::Query &rows, const QString &markField, Progress progress)
    : m_rows(rows), m_markField(markField), m_progress(std::move(progress))
{
}

void SelectionMarks::markAll()
{
    walk([this](int row) { setMark(row, true); });
}

void SelectionMarks::unmarkAll()
{
    walk([this](int row) { setMark(row, false); });
}

// Keys 7, 7, 9 turn the first 7 and the 9, while the second 7 keeps its mark. Only neighbours are
// compared, so rows of one key have to stand together to count once.
void SelectionMarks::invert(const QString &keyField)
{
    const int keyIndex = m_rows.fieldByName(keyField).index();
    QString remembered = QStringLiteral("0");
    walk([&](int row) {
        const QString key = korva::db::Field::textOf(m_rows.rowValue(row, keyIndex));
        if (key == remembered)
            return;
        setMark(row, !isMarked(row));
        remembered = key;
    });
}

std::vector<int> SelectionMarks::markedRows() const
{
    std::vector<int> rows;
    if (!m_rows.isActive())
        return rows;
    for (int row = 0; row < m_rows.recordCount(); ++row)
        if (isMarked(row))
            rows.push_back(row);
    return rows;
}

void SelectionMarks::walk(const std::function<void(int row)> &step)
{
    if (!m_rows.isActive() || m_rows.isEmpty())
        return;
    // Taken before the loop, because setMark moves the query to the row it changes.
    const int current = m_rows.recNo();
    for (int row = 0; row < m_rows.recordCount(); ++row) {
        step(row);
        if (m_progress)
            m_progress(row);
    }
    m_rows.moveTo(current);
}

void SelectionMarks::setMark(int row, bool marked)
{
    m_rows.moveTo(row + 1);
    m_rows.edit();
    m_rows.fieldByName(m_markField).setValue(marked ? 1 : 0);
    m_rows.post();
}

bool SelectionMarks::isMarked(int row) const
{
    const int index = m_rows.fieldByName(m_markField).index();
    return korva::db::Field::textOf(m_rows.rowValue(row, index)) == QLatin1String("1");
}

} // namespace korva::sheets
