#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace korva::test {

// A text a user may type to break out of a bound value, with its name for a data tag.
using HostileValue = std::pair<const char *, QString>;

// The hostile values that name nothing of any table (quotes, a block comment, the
// parameter names the module binds, a backslash), then the test's own: those that
// name its columns and tables or must meet its rows as data.
std::vector<HostileValue> hostileValuesWith(std::vector<HostileValue> ownValues);

// The unit over and over, cut to exactly size characters.
QString repeatedText(const QString &unit, qsizetype size);

// SQL LIKE with % and _ as wildcards and no escape character, minding the case: what
// a bound pattern must match in the database.
bool sqlLike(const QString &text, const QString &pattern);

} // namespace korva::test
