#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>
#include <vector>

namespace korva::db {

// Parameters as libpq takes them: text or a null pointer.
class ParameterTexts {
public:
    explicit ParameterTexts(const std::vector<QVariant> &binds);
    int count() const { return int(m_pointers.size()); }
    const char *const *values() const { return m_pointers.empty() ? nullptr : m_pointers.data(); }

private:
    std::vector<std::optional<QByteArray>> m_texts;
    std::vector<const char *> m_pointers;
};

} // namespace korva::db
