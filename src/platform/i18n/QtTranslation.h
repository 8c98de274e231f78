#pragma once

#include <QLocale>
#include <QTranslator>

namespace korva::i18n {

// Qt's own texts (standard buttons, file dialogs) in the language of a locale, from the
// translations Qt installs (Debian: qt6-translations-l10n), for as long as the object
// lives. Texts Qt has no translation for stay as Qt writes them (English).
class QtTranslation {
public:
    explicit QtTranslation(const QLocale &locale);
    ~QtTranslation();
    QtTranslation(const QtTranslation &) = delete;
    QtTranslation &operator=(const QtTranslation &) = delete;

    // False when Qt's translation of that language was not found.
    bool installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace korva::i18n
