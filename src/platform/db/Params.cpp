/*
 * Keeps bind values in the order they were first set, with a second list of normalized names
 * beside them that lookups scan in sequence. Both lists must grow and shrink together, as a
 * position in one is used in the other. ASCII names are compared without building a new string;
 * others go through normalized().
 */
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
    // Setting a name again keeps its position and first spelling; value and kind are both
    // replaced, so leaving out the kind resets it to Unknown.
    if (Param *p = find(name)) {
        p->value = value;
        p->kind = kind;
        return;
    }
    m_items.push_back({name.startsWith(u':') ? name.mid(1) : name, value, kind});
    m_keys.push_back(normalized(name));
}

namespace {

// The name as normalized() would give it, when that is plain ASCII (every name the
// statements use): compared in place, as a lookup runs for each bind of each statement.
bool sameAsciiName(const QString &key, QStringView name)
{
    if (key.size() != name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        if (key[i].unicode() != c)
            return false;
    }
    return true;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

// The pointer leads into m_items, so adding another parameter or clearing may invalidate it.
const Param *Params::find(const QString &name) const
{
    QStringView bare = QStringView(name).trimmed();
    if (bare.startsWith(u':'))
        bare = bare.sliced(1);
    if (isAscii(bare)) {
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (sameAsciiName(m_keys[i], bare))
                return &m_items[i];
        return nullptr;
    }
    const QString key = normalized(name);
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key)
            return &m_items[i];
    return nullptr;
}

Param *Params::find(const QString &name)
{
    // Casting const away is sound because this overload runs only on a non-const object.
    return const_cast<Param *>(std::as_const(*this).find(name));
}

QVariant Params::value(const QString &name) const
{
    const Param *p = find(name);
    // An absent name and one holding an invalid QVariant look alike here; contains() tells them
    // apart.
    return p ? p->value : QVariant();
}

} // namespace korva::db
