/*
 * Parses INI text into one table of texts per language and looks texts up in the selected one.
 * Loading drops the earlier tables and the selection, so a language has to be selected after each
 * load; the active flag stays as it was. Until both are set, text() returns the fallback.
 */
#include "TextLocalizer.h"

#include <QFile>
#include <algorithm>

namespace korva::i18n {

bool TextLocalizer::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loadText(QString());
        return false;
    }
    loadText(QString::fromUtf8(file.readAll()));
    return true;
}

void TextLocalizer::loadText(const QString &content)
{
    m_languages.clear();
    m_index = -1;
    Language *current = nullptr;
    for (QString line : content.split(u'\n')) {
        line = line.trimmed();
        // trimmed() does not count the byte order mark as a blank; left in place, it would hide a
        // "[" at the start of the file.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            const auto found = std::find_if(m_languages.begin(), m_languages.end(),
                                            [&](const Language &l) { return l.name == name; });
            if (found != m_languages.end()) {
                current = &*found;
            } else {
                // push_back may move the sections, so current is taken anew from the vector.
                m_languages.push_back({name, {}});
                current = &m_languages.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // 0 means an empty key, -1 no "=" at all.
        if (!current || eq <= 0)
            continue;
        // "A=b=c" gives key A the text "b=c"; a key repeated within a language keeps its last
        // text.
        current->texts.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

QStringList TextLocalizer::languages() const
{
    QStringList names;
    for (const Language &l : m_languages)
        names << l.name;
    return names;
}

QString TextLocalizer::languageName() const
{
    return m_index >= 0 ? m_languages[size_t(m_index)].name : QString();
}

void TextLocalizer::setLanguageIndex(int index)
{
    m_index = index >= 0 && index < int(m_languages.size()) ? index : -1;
}

QString TextLocalizer::text(const QString &key, const QString &fallback) const
{
    if (!m_active || m_index < 0)
        return fallback;
    const auto &texts = m_languages[size_t(m_index)].texts;
    const auto it = texts.constFind(key);
    // A key present with an empty text returns that empty text, not the fallback.
    return it == texts.constEnd() ? fallback : it.value();
}

} // namespace korva::i18n
