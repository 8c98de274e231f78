#include "Params.h"

namespace korva::db {

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &[name, value] : values)
        set(name, value);
}

QString Params::normalized(const QString &name)
{
    QString n = name.trimmed();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    return n.toUpper();
}

void Params::set(const QString &name, const QVariant &value, FieldKind kind)
{
    if (Param *p = find(name)) {
        p->value = value;
        p->kind = kind;
        return;
    }
    m_items.push_back({name.startsWith(u':') ? name.mid(1) : name, value, kind});
    m_keys.push_back(normalized(name));
}

const Param *Params::find(const QString &name) const
{
    const QString key = normalized(name);
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key)
            return &m_items[i];
    return nullptr;
}

Param *Params::find(const QString &name)
{
    return const_cast<Param *>(std::as_const(*this).find(name));
}

QVariant Params::value(const QString &name) const
{
    const Param *p = find(name);
    return p ? p->value : QVariant();
}

} // namespace korva::db
