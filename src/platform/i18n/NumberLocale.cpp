#include "NumberLocale.h"

namespace korva::i18n {

// A locale chosen by the program (QLocale::setDefault) counts as the user's.
NumberLocale::NumberLocale(const QLocale &fallback)
{
    if (m_previous.language() != QLocale::C)
        return;
    QLocale::setDefault(fallback);
    m_replaced = true;
}

NumberLocale::~NumberLocale()
{
    if (m_replaced)
        QLocale::setDefault(m_previous);
}

} // namespace korva::i18n
