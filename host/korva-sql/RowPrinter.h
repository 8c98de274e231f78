#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace korva::db {
class Cursor;
}

namespace korva::sqltool {

// Turns query rows into tab-separated lines, one per row, after a header line.
class RowPrinter {
public:
    // Reads every row of the cursor; the text is UTF-8 with "\n" line ends.
    static QByteArray print(korva::db::Cursor &cursor);

    static QString headerLine(const korva::db::Cursor &cursor);
    static QString rowLine(const korva::db::Cursor &cursor);

    // One field: NULL empty, numbers without trailing zeros, dates dd/mm/yyyy[ hh:mm:ss].
    static QString formatValue(const QVariant &value);
    // 15 significant digits, like SQLite's own number-to-text; positional up to
    // 21 integer digits and down to 6 leading zeros, exponent form beyond.
    static QString formatNumber(double value);
    // Tab, newline and carriage return as \t \n \r, so that a row stays one line.
    // Backslashes stay as they are: Windows paths read as users typed them.
    static QString escapeText(const QString &text);
};

} // namespace korva::sqltool
