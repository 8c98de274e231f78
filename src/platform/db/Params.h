#pragma once

#include "FieldKind.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace korva::db {

struct Param {
    QString name;
    QVariant value;
    FieldKind kind = FieldKind::Unknown; // Unknown: taken from the value
};

// Named bind values; names compare without regard to case, ":" prefix optional.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> values);

    void set(const QString &name, const QVariant &value, FieldKind kind = FieldKind::Unknown);
    const Param *find(const QString &name) const;
    Param *find(const QString &name);
    bool contains(const QString &name) const { return find(name) != nullptr; }
    QVariant value(const QString &name) const;
    void clear()
    {
        m_items.clear();
        m_keys.clear();
    }
    int count() const { return int(m_items.size()); }
    const Param &at(int i) const { return m_items[size_t(i)]; }
    Param &at(int i) { return m_items[size_t(i)]; }

    static QString normalized(const QString &name);

private:
    std::vector<Param> m_items;
    std::vector<QString> m_keys; // normalized names, beside m_items
};

} // namespace korva::db
