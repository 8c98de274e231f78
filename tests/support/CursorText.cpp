/*
 * Turns query results into one line of text that a test can compare with a literal. rowsText()
 * first resolves the requested columns to positions, then runs the cursor to its end and formats
 * each value with cellText(). sortedRows() works on that finished text, not on the cursor.
 */
#include "CursorText.h"

#include "Cursor.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <stdexcept>

namespace korva::test {

namespace {

QString numberText(double value)
{
    // Whole values go through an integer, so 2.0 gives "2" while 2.5 falls through to the 'g'
    // format and gives "2.5". The finite check and the bound keep the cast within the range of
    // qlonglong.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qlonglong(value));
    return QString::number(value, 'g', 15);
}

std::vector<int> columnPositions(const korva::db::Cursor &cursor, const QString &columns)
{
    std::vector<int> positions;
    const QStringList names = columns.split(QLatin1Char('|'));
    for (const QString &name : names) {
        int index = -1;
        if (name.startsWith(QLatin1Char('#')))
            index = name.mid(1).toInt();
        else
            index = cursor.indexOf(name);
        // Catches both a name that was not found and a "#n" past the last column; the message
        // lists the columns there are.
        if (index < 0 || index >= cursor.columnCount()) {
            QStringList present;
            for (int i = 0; i < cursor.columnCount(); ++i)
                present << cursor.column(i).name;
            throw std::runtime_error(QStringLiteral("no column %1 (the statement returns: %2)")
                                         .arg(name, present.join(QLatin1Char(',')))
                                         .toStdString());
        }
        positions.push_back(index);
    }
    return positions;
}

} // namespace

QString cellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        // A date without a time reads as midnight, so the same expected text fits a column whether
        // it arrives as a date or as a date-time.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QByteArray:
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

QString rowsText(korva::db::Cursor &cursor, const QString &columns)
{
    // Resolved before the first next(), which is why a wrong name throws even on an empty result.
    const std::vector<int> positions = columnPositions(cursor, columns);
    QStringList rows;
    while (cursor.next()) {
        QStringList cells;
        for (int position : positions)
            cells << cellText(cursor.value(position));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

QString sortedRows(const QString &rows)
{
    QStringList list = rows.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The order is that of the text, not of numbers: "10|a" comes before "9|b".
    list.sort();
    return list.join(QLatin1Char(';'));
}

} // namespace korva::test
