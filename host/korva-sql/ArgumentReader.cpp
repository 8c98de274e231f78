/*
 * Resolves an option's value: inline text wins, even when empty, and otherwise the next argument
 * is consumed.
 */
#include "ArgumentReader.h"

#include "UsageError.h"

namespace korva::sqltool {

QString ArgumentReader::valueOf(const QString &option, const std::optional<QString> &inlineValue)
{
    if (inlineValue)
        return *inlineValue;
    // Only a double dash is refused, so -3 passes as a value.
    if (atEnd() || m_arguments.at(m_index).startsWith(QLatin1String("--")))
        throw UsageError(option + QStringLiteral(" needs a value"));
    return take();
}

} // namespace korva::sqltool
