#pragma once

#include "NumberLocale.h"
#include "QtTranslation.h"

#include <memory>

namespace korva {

// What the module's language sets beyond its own windows' texts: Qt's standard buttons
// and dialogs in that language, and, where the user has no regional settings (the C
// locale), that language's number format ("2,5" in Portuguese). All of it is undone by
// release(): the library is unloaded after LibExit and nothing of it may stay with Qt.
class ModuleLanguage {
public:
    // 1 Portuguese, 2 Spanish, 3 English; any other number changes nothing.
    void select(int language);
    void release();

private:
    std::unique_ptr<i18n::QtTranslation> m_translation;
    std::unique_ptr<i18n::NumberLocale> m_numbers;
};

} // namespace korva
