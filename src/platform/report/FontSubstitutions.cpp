/*
 * Registers substitute families in Qt's font table, which is shared by the whole application.
 */
#include "FontSubstitutions.h"

#include <QFont>
#include <QStringList>

namespace korva::report {

void FontSubstitutions::install()
{
    const QStringList pairs[] = {
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    // insertSubstitution() appends to a family's list, so the check keeps repeated calls from
    // adding the same substitute again.
    for (const QStringList &pair : pairs)
        if (!QFont::substitutes(pair[0]).contains(pair[1]))
            QFont::insertSubstitution(pair[0], pair[1]);
}

} // namespace korva::report
