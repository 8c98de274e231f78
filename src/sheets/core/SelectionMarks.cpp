/*
 * Sets, clears, flips and reads the 0/1 mark on the rows of a query. The changing methods pass a
 * step to walk, which visits the rows from first to last and then returns to the starting record;
 * the reading ones use rowValue and do not move the query. Comparisons try whole numbers and plain
 * strings first and build a text only when the two sides need it.
 */
#include "SelectionMarks.h"

#include "Field.h"
#include "Query.h"

#include <cmath>
#include <optional>

namespace korva::sheets {

namespace {

// The whole number a value's text form writes in plain digits, if it is one: the
// integers, and the doubles textOf writes without a decimal point or an exponent.
std::optional<qint64> plainWholeNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Not-a-number fails the first test and infinity the second, so the cast below always
        // fits. 4.0 gives 4, while 4.5 and 1e15 give nothing and are compared as text.
        if (std::floor(d) != d || std::fabs(d) >= 1e15)
            return std::nullopt;
        return qint64(d);
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

const QString *textOfString(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData()) : nullptr;
}

bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

SelectionMarks::SelectionMarks(korva::db::Query &rows, const QString &markField, Progress progress)
    : m_rows(rows), m_markField(markField), m_progress(std::move(progress))
{
}

void SelectionMarks::markAll()
{
    walk([this](korva::db::Field &mark, int row) { setMark(mark, row, true); });
}

void SelectionMarks::unmarkAll()
{
    walk([this](korva::db::Field &mark, int row) { setMark(mark, row, false); });
}

// The key is compared as the stored value, not as a text made for every row.
void SelectionMarks::invert(const QString &keyField)
{
    // Keys 7, 7, 9, 7 flip the first, third and fourth rows: only the key flipped last is
    // remembered, so a key that returns after another one flips again. A leading row with key 0
    // matches the starting value and is left alone.
    const int keyIndex = m_rows.fieldByName(keyField).index();
    QVariant remembered = qlonglong(0);
    walk([&](korva::db::Field &mark, int row) {
        QVariant key = m_rows.rowValue(row, keyIndex);
        if (sameKey(key, remembered))
            return;
        // Reads the mark by row index, since the query only moves to this row inside setMark.
        setMark(mark, row, !isMark(m_rows.rowValue(row, mark.index())));
        remembered = std::move(key);
    });
}

std::vector<int> SelectionMarks::markedRows() const
{
    std::vector<int> rows;
    if (!m_rows.isActive() || m_rows.isEmpty())
        return rows;
    const int index = markField().index();
    for (int row = 0; row < m_rows.recordCount(); ++row)
        if (isMark(m_rows.rowValue(row, index)))
            rows.push_back(row);
    return rows;
}

void SelectionMarks::walk(const std::function<void(korva::db::Field &mark, int row)> &step)
{
    if (!m_rows.isActive() || m_rows.isEmpty())
        return;
    korva::db::Field &mark = markField();
    // Kept because setMark moves the query to every row it changes.
    const int current = m_rows.recNo();
    for (int row = 0; row < m_rows.recordCount(); ++row) {
        step(mark, row);
        if (m_progress)
            m_progress(row);
    }
    m_rows.moveTo(current);
}

void SelectionMarks::setMark(korva::db::Field &mark, int row, bool marked)
{
    // Rows count from 0 here but records from 1, so row 0 is record 1.
    m_rows.moveTo(row + 1);
    m_rows.edit();
    mark.setValue(marked ? 1 : 0);
    m_rows.post();
}

korva::db::Field &SelectionMarks::markField() const
{
    return m_rows.fieldByName(m_markField);
}

bool SelectionMarks::isMarked(int row) const
{
    return isMark(m_rows.rowValue(row, markField().index()));
}

bool SelectionMarks::sameKey(const QVariant &a, const QVariant &b)
{
    const std::optional<qint64> wholeA = plainWholeNumber(a);
    const std::optional<qint64> wholeB = plainWholeNumber(b);
    // Both sides must be whole numbers; 4 against the string "4" falls through to the text
    // comparison at the end.
    if (wholeA && wholeB)
        return *wholeA == *wholeB;
    const QString *textA = textOfString(a);
    const QString *textB = textOfString(b);
    if (textA && textB)
        return *textA == *textB;
    if (isNullValue(a) && isNullValue(b))
        return true;
    return korva::db::Field::textOf(a) == korva::db::Field::textOf(b);
}

bool SelectionMarks::isMark(const QVariant &value)
{
    // 1 and 1.0 are settled here, and any other whole number is unmarked.
    if (const std::optional<qint64> whole = plainWholeNumber(value))
        return *whole == 1;
    if (const QString *text = textOfString(value))
        return *text == QLatin1String("1");
    return korva::db::Field::textOf(value) == QLatin1String("1");
}

} // namespace korva::sheets
