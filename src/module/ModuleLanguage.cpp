#include "ModuleLanguage.h"

#include <QDebug>

namespace korva {

namespace {

// The C locale for a number outside 1 to 3.
QLocale localeOf(int language)
{
    switch (language) {
    case 1: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    case 2: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return QLocale::c();
    }
}

} // namespace

void ModuleLanguage::select(int language)
{
    const QLocale locale = localeOf(language);
    if (locale.language() == QLocale::C)
        return;
    // The previous choice goes first, so that the C locale is seen again.
    release();
    m_translation = std::make_unique<i18n::QtTranslation>(locale);
    // English is the language Qt is written in.
    if (!m_translation->installed() && locale.language() != QLocale::English)
        qWarning("Qt's own texts stay in English: no translation of Qt for %s (Debian package qt6-translations-l10n)",
                 qPrintable(locale.name()));
    m_numbers = std::make_unique<i18n::NumberLocale>(locale);
}

void ModuleLanguage::release()
{
    m_numbers.reset();
    m_translation.reset();
}

} // namespace korva
