#pragma once

#include <QString>
#include <vector>

namespace korva::sqltool {

// The statements of a script file and what the tool needs to know of each.
class SqlScript {
public:
    struct Statement {
        QString text;
        int line = 0; // line of the file where the statement starts (from 1)
    };

    // Statements end at a line holding only "/"; text after the last "/" is a
    // statement too. Statements of blanks and comments alone are skipped.
    static std::vector<Statement> split(const QString &script);

    // The first word of a statement, upper case, after blanks, comments and "(".
    static QString firstKeyword(const QString &statement);
    // SELECT and WITH return rows; everything else is executed.
    static bool isQuery(const QString &statement);
    // Drops one trailing ";" unless the statement is a BEGIN/DECLARE block.
    static QString withoutTerminator(const QString &statement);
};

} // namespace korva::sqltool
