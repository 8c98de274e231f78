/*
 * Keeps texts per language for the properties of a window's objects and for free strings, and
 * writes the captions into the window when the language changes. setDispatcher() links the table
 * to a dispatcher, whose signal then runs apply(); that records the language string() reads from
 * and passes each caption to applyCaption(). Where a language has no text, the first language's is
 * used.
 */
#include "TranslationTable.h"

#include "LanguageDispatcher.h"

#include <QMetaProperty>

namespace korva::i18n {

TranslationTable::TranslationTable(QObject *window, int languageCount)
    : QObject(window), m_window(window), m_languageCount(languageCount)
{
}

void TranslationTable::store(QStringList &texts, int language, const QString &text)
{
    // Languages count from 1: storing language 3 in an empty list first adds three empty texts,
    // then fills index 2.
    while (texts.size() < language)
        texts.append(QString());
    texts[language - 1] = text;
}

void TranslationTable::setCaption(const QString &objectName, const QByteArray &property, int language,
                                  const QString &text)
{
    if (language < 1 || language > m_languageCount)
        return;
    store(m_captions[{objectName, property}], language, text);
}

void TranslationTable::setString(const QString &id, int language, const QString &text)
{
    if (language < 1 || language > m_languageCount)
        return;
    store(m_strings[id], language, text);
}

QString TranslationTable::string(const QString &id) const
{
    const QStringList texts = m_strings.value(id);
    const QString text = texts.value(m_language - 1);
    return text.isEmpty() ? texts.value(0) : text;
}

void TranslationTable::setDispatcher(LanguageDispatcher *dispatcher)
{
    // Without this, a dispatcher set earlier would go on changing the window.
    disconnect(m_connection);
    m_dispatcher = dispatcher;
    if (!dispatcher)
        return;
    m_connection = connect(dispatcher, &LanguageDispatcher::languageChanged, this, &TranslationTable::apply);
    // The signal only reports later changes, so the current language is applied here.
    apply(dispatcher->language());
}

void TranslationTable::apply(int language)
{
    // A number outside the table leaves the window and m_language as they were.
    if (language < 1 || language > m_languageCount)
        return;
    m_language = language;
    for (const auto &[key, texts] : m_captions) {
        const QString text = texts.value(language - 1);
        applyCaption(key, text.isEmpty() ? texts.value(0) : text);
    }
}

void TranslationTable::applyCaption(const CaptionKey &key, const QString &text)
{
    // With no text in either language, the property keeps what it shows.
    if (text.isEmpty())
        return;
    QList<QObject *> targets = m_window->findChildren<QObject *>(key.first);
    // findChildren() does not return the window itself, so it is added when its own name matches.
    if (m_window->objectName() == key.first)
        targets.prepend(m_window);
    for (QObject *target : targets) {
        // Only real properties: a misspelt name must not turn into a silent dynamic one.
        const int index = target->metaObject()->indexOfProperty(key.second.constData());
        if (index >= 0)
            target->metaObject()->property(index).write(target, text);
    }
}

} // namespace korva::i18n
