/*
 * Cuts SQL text into tokens in one pass from left to right, and answers questions about bind names
 * by the same character rules. Tokenizer::run() alternates between skipping blanks or comments and
 * calling next(), which picks a reader by the first character. The readers share m_pos and leave
 * it just past their token, so the next round can start there. bindVariableNames() filters that
 * token list, which is why a colon inside a string or comment does not count as a bind.
 */
#include "SqlToken.h"

#include "DatabaseError.h"

#include <algorithm>

namespace korva::db {

// Compares without regard to case, but a QuotedName does not match: "select" in double quotes
// stays a name and cannot pass for the keyword.
bool SqlToken::isWord(const char *upperCaseWord) const
{
    return kind == Kind::Word && text.compare(QLatin1String(upperCaseWord), Qt::CaseInsensitive) == 0;
}

bool SqlToken::isSymbol(const char *symbol) const
{
    return kind == Kind::Symbol && text == QLatin1String(symbol);
}

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$'; }
bool isBindStart(QChar c) { return isWordStart(c) || c.isDigit(); } // :1 as well as :name

class Tokenizer {
public:
    explicit Tokenizer(const QString &text) : m_text(text) {}

    // Good for one call per object, since it moves the token list out and leaves m_pos at the end
    // of the text.
    std::vector<SqlToken> run()
    {
        while (skipBlanksAndComments())
            m_tokens.push_back(next());
        // The End token carries the text length as its offset, so a message about a statement that
        // stops too early points behind its last character.
        m_tokens.push_back({SqlToken::Kind::End, QString(), int(m_text.size())});
        return std::move(m_tokens);
    }

private:
    // Gives a null character past the end, which matches none of the tests here, so lookahead
    // needs no bounds check of its own.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    // Returns true with m_pos on the first character of a token, and false when the text is used
    // up; next() relies on that and reads m_text[m_pos] unchecked.
    bool skipBlanksAndComments()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c.isSpace()) {
                ++m_pos;
            } else if (c == u'-' && at(m_pos + 1) == u'-') {
                while (m_pos < m_text.size() && m_text[m_pos] != u'\n')
                    ++m_pos;
            } else if (c == u'/' && at(m_pos + 1) == u'*') {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
                if (end < 0)
                    throw TranslationError(QStringLiteral("unterminated comment in SQL at offset %1").arg(m_pos));
                m_pos = end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    SqlToken next()
    {
        const int start = int(m_pos);
        const QChar c = m_text[m_pos];
        if (c == u'\'')
            return quoted(u'\'', SqlToken::Kind::String, start, "string");
        if (c == u'"')
            return quoted(u'"', SqlToken::Kind::QuotedName, start, "quoted name");
        // Has to come before symbol(): ".5" is a number, while the dot in "a.b" has no digit after
        // it and becomes a symbol.
        if (c.isDigit() || (c == u'.' && at(m_pos + 1).isDigit()))
            return number(start);
        if (isWordStart(c)) {
            while (m_pos < m_text.size() && isWordPart(m_text[m_pos]))
                ++m_pos;
            return {SqlToken::Kind::Word, m_text.mid(start, m_pos - start), start};
        }
        // ":=" is not caught here because "=" cannot start a bind name; it falls through to
        // symbol().
        if (c == u':' && isBindStart(at(m_pos + 1))) {
            ++m_pos;
            while (m_pos < m_text.size() && (isWordPart(m_text[m_pos])))
                ++m_pos;
            return {SqlToken::Kind::Bind, m_text.mid(start + 1, m_pos - start - 1), start};
        }
        return symbol(start);
    }

    SqlToken quoted(QChar quote, SqlToken::Kind kind, int start, const char *what)
    {
        QString value;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                throw TranslationError(QStringLiteral("unterminated %1 in SQL at offset %2").arg(QLatin1String(what)).arg(start));
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                // A doubled quote stands for one quote in the value: 'it''s' gives it's. A quote
                // followed by anything else ends the token, so '' gives an empty value.
                if (at(m_pos) == quote) {
                    value += quote;
                    ++m_pos;
                    continue;
                }
                return {kind, value, start};
            }
            value += c;
        }
    }

    SqlToken number(int start)
    {
        // For ".5" this loop takes nothing, and the branch for the dot reads the rest.
        while (at(m_pos).isDigit())
            ++m_pos;
        if (at(m_pos) == u'.' && at(m_pos + 1) != u'.') {
            ++m_pos;
            while (at(m_pos).isDigit())
                ++m_pos;
        }
        // The exponent is taken when a digit really follows: "2e-3" is one number, but "2e" gives
        // the number 2 and then the word e.
        if ((at(m_pos) == u'e' || at(m_pos) == u'E')
            && (at(m_pos + 1).isDigit() || ((at(m_pos + 1) == u'+' || at(m_pos + 1) == u'-') && at(m_pos + 2).isDigit()))) {
            m_pos += 2;
            while (at(m_pos).isDigit())
                ++m_pos;
        }
        return {SqlToken::Kind::Number, m_text.mid(start, m_pos - start), start};
    }

    SqlToken symbol(int start)
    {
        // "(+)" may carry blanks inside: "( + )".
        if (m_text[m_pos] == u'(') {
            // Looks ahead with i and moves m_pos after the closing parenthesis is found, so "(+5)"
            // still yields a plain "(" first.
            qsizetype i = m_pos + 1;
            while (at(i).isSpace())
                ++i;
            if (at(i) == u'+') {
                ++i;
                while (at(i).isSpace())
                    ++i;
                if (at(i) == u')') {
                    m_pos = i + 1;
                    return {SqlToken::Kind::OuterJoin, QStringLiteral("(+)"), start};
                }
            }
        }
        // Tried before the single characters, otherwise "<=" would fall apart into "<" and "=".
        static const char *const twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", "=>", ":="};
        const QString two = m_text.mid(m_pos, 2);
        for (const char *s : twoChar) {
            if (two == QLatin1String(s)) {
                m_pos += 2;
                return {SqlToken::Kind::Symbol, two, start};
            }
        }
        // Any other character is a symbol of its own: the parser names what it cannot take.
        const QChar c = m_text[m_pos];
        ++m_pos;
        return {SqlToken::Kind::Symbol, QString(c), start};
    }

    // A reference, not a copy: the text must outlive the Tokenizer. In tokenizeSql() it does, as
    // the object is gone when the call returns.
    const QString &m_text;
    qsizetype m_pos = 0;
    std::vector<SqlToken> m_tokens;
};

} // namespace

std::vector<SqlToken> tokenizeSql(const QString &text)
{
    return Tokenizer(text).run();
}

bool isBindName(const QString &name)
{
    if (name.isEmpty() || !isBindStart(name.front()))
        return false;
    // Uses the tokenizer's own character tests, so the two must change together. "1a" passes, as a
    // digit may start a bind name; "a-b" does not.
    return std::all_of(name.begin() + 1, name.end(), isWordPart);
}

QStringList bindVariableNames(const QString &text)
{
    QStringList names;
    try {
        for (const SqlToken &t : tokenizeSql(text))
            if (t.kind == SqlToken::Kind::Bind)
                names << t.text;
    } catch (const TranslationError &) {
        return {};
    }
    return names;
}

} // namespace korva::db
