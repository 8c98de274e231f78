/*
 * Supplies awkward texts for tests of bound values, and a LIKE matcher written in plain C++ to
 * work out which of them a pattern should find. The three functions are independent and keep no
 * state.
 */
#include "HostileText.h"

#include <algorithm>
#include <iterator>

namespace korva::test {

std::vector<HostileValue> hostileValuesWith(std::vector<HostileValue> ownValues)
{
    std::vector<HostileValue> values{
        {"single quote", QStringLiteral("x' OR '1'='1")},
        {"double quote", QStringLiteral("Aspas \"duplas\"")},
        {"block comment", QStringLiteral("/* c */")},
        {"filter parameter name", QStringLiteral(":KORVA_FILTRO_1")},
        {"search parameter name", QStringLiteral(":WordSearch")},
        {"backslash", QStringLiteral("C:\\temp\\")},
    };
    values.insert(values.end(), std::make_move_iterator(ownValues.begin()), std::make_move_iterator(ownValues.end()));
    return values;
}

QString repeatedText(const QString &unit, qsizetype size)
{
    QString text;
    // The unit must not be empty when size is above 0, or the text never grows. "ab" to size 5
    // grows to "ababab" and is cut to "ababa".
    while (text.size() < size)
        text += unit;
    return text.left(size);
}

bool sqlLike(const QString &text, const QString &pattern)
{
    // match[i]: the pattern read so far matches the first i characters of the text.
    std::vector<char> match(size_t(text.size()) + 1, 0), next(match.size(), 0);
    // Before any pattern character is read, only the empty prefix matches.
    match[0] = 1;
    for (const QChar p : pattern) {
        std::fill(next.begin(), next.end(), 0);
        if (p == u'%') {
            bool any = false;
            // Once a prefix matches, % lets every longer one match too. For "abc" and "a%", the
            // flags go from 1000 to 0100 after the a, then to 0111; the last flag is the answer.
            for (size_t i = 0; i < match.size(); ++i)
                next[i] = any = any || match[i];
        } else {
            for (size_t i = 0; i < size_t(text.size()); ++i)
                next[i + 1] = match[i] && (p == u'_' || text[qsizetype(i)] == p);
        }
        match.swap(next);
    }
    return match.back();
}

} // namespace korva::test
