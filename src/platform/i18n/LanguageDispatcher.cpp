/*
 * Keeps the current language number and signals languageChanged only when it really changes, after
 * storing it, so that slots already read the new number.
 */
#include "LanguageDispatcher.h"

namespace korva::i18n {

LanguageDispatcher::LanguageDispatcher(const QStringList &languageNames, QObject *parent)
    : QObject(parent), m_names(languageNames)
{
}

void LanguageDispatcher::setLanguage(int number)
{
    if (number == m_language)
        return;
    m_language = number;
    emit languageChanged(number);
}

QString LanguageDispatcher::languageName() const
{
    return m_language >= 1 && m_language <= m_names.size() ? m_names.at(m_language - 1) : QString();
}

} // namespace korva::i18n
