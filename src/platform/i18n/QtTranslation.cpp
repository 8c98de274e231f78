#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace korva::i18n {

QtTranslation::QtTranslation(const QLocale &locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (m_translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

// Removed before whoever made it goes away: a translator left installed would be
// consulted after its owner (a library, say) is gone.
QtTranslation::~QtTranslation()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace korva::i18n
