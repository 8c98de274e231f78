#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korva::sqltool {

// Walks the command line; options take their value as "--opt VALUE" or "--opt=VALUE".
class ArgumentReader {
public:
    explicit ArgumentReader(const QStringList &arguments) : m_arguments(arguments) {}

    bool atEnd() const { return m_index >= m_arguments.size(); }
    QString take() { return m_arguments.at(m_index++); }

    // The option's value; an option name in its place counts as a missing value.
    // Throws UsageError.
    QString valueOf(const QString &option, const std::optional<QString> &inlineValue);

private:
    const QStringList &m_arguments;
    qsizetype m_index = 0;
};

} // namespace korva::sqltool
