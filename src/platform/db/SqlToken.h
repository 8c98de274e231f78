#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace korva::db {

struct SqlToken {
    enum class Kind {
        Word,        // identifier or keyword, as written
        QuotedName,  // "name" (text holds the name without quotes)
        String,      // 'text' (text holds the value, quotes undone)
        Number,
        Bind,        // :name (text holds the name without the colon)
        OuterJoin,   // (+)
        Symbol,      // operators and punctuation: ( ) , . ; + - * / || = <> != ^= < > <= >= =>
        End
    };
    Kind kind = Kind::End;
    QString text;
    int offset = 0; // position in the statement, for messages

    bool isWord(const char *upperCaseWord) const;
    bool isSymbol(const char *symbol) const;
};

// Splits Oracle-dialect text into tokens; comments and blanks are dropped.
// Throws TranslationError for an unterminated string, name or comment.
std::vector<SqlToken> tokenizeSql(const QString &text);

// Whether ":" followed by name is read as one bind variable named name.
bool isBindName(const QString &name);

// The bind variables of a statement in order of appearance (repeats included);
// empty when the text does not tokenize.
QStringList bindVariableNames(const QString &text);

} // namespace korva::db
