/*
 * Cuts a script into statements and classifies them by their first word. split() gathers lines
 * until one holds only "/", and firstKeyword(), which looks past comments and opening parentheses,
 * drives both the query test and the treatment of a final ";". Beyond that the SQL is not parsed,
 * so the separator is recognised by its line alone, whatever surrounds it.
 */
#include "SqlScript.h"

#include <QStringList>

namespace korva::sqltool {

namespace {

// Index of the first character from `from` on that is not a blank or inside a comment.
qsizetype skipBlanksAndComments(const QString &text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            // A comment without its end runs to the end of the text, so the result can equal the
            // size, which isBlankOrComment() takes as nothing left to run.
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? text.size() : end + 1;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

bool isBlankOrComment(const QString &text)
{
    return skipBlanksAndComments(text, 0) >= text.size();
}

} // namespace

std::vector<SqlScript::Statement> SqlScript::split(const QString &script)
{
    std::vector<Statement> statements;
    QStringList lines;
    int startLine = 1;
    const QStringList fileLines = script.split(QLatin1Char('\n'));
    // The text keeps its leading blank lines, but the reported line skips them: after two empty
    // lines at the top of the file, the statement's line is 3. A leading comment counts as its
    // start.
    auto flush = [&](int nextLine) {
        const QString text = lines.join(QLatin1Char('\n'));
        if (!isBlankOrComment(text)) {
            int firstLine = startLine;
            for (const QString &line : lines) {
                if (!line.trimmed().isEmpty())
                    break;
                ++firstLine;
            }
            statements.push_back({text, firstLine});
        }
        lines.clear();
        startLine = nextLine;
    };
    for (int i = 0; i < fileLines.size(); ++i) {
        if (fileLines.at(i).trimmed() == QLatin1String("/"))
            flush(i + 2);
        else
            lines << fileLines.at(i);
    }
    flush(int(fileLines.size()) + 1);
    return statements;
}

QString SqlScript::firstKeyword(const QString &statement)
{
    qsizetype i = skipBlanksAndComments(statement, 0);
    while (i < statement.size() && statement.at(i) == QLatin1Char('('))
        i = skipBlanksAndComments(statement, i + 1);
    // Anything other than a letter, digit or underscore here gives an empty keyword, which counts
    // as neither a query nor a block.
    const qsizetype start = i;
    while (i < statement.size() && (statement.at(i).isLetterOrNumber() || statement.at(i) == QLatin1Char('_')))
        ++i;
    return statement.mid(start, i - start).toUpper();
}

bool SqlScript::isQuery(const QString &statement)
{
    const QString keyword = firstKeyword(statement);
    return keyword == QLatin1String("SELECT") || keyword == QLatin1String("WITH");
}

QString SqlScript::withoutTerminator(const QString &statement)
{
    const QString keyword = firstKeyword(statement);
    // The semicolon after END belongs to the block itself, so blocks are returned unchanged.
    if (keyword == QLatin1String("BEGIN") || keyword == QLatin1String("DECLARE"))
        return statement;
    QString text = statement;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text;
}

} // namespace korva::sqltool
