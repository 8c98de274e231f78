#pragma once

#include <QString>

namespace korva::sheets {

// What building or expanding the item tree left behind. The tree is usable either
// way; when the size guard stopped the expansion, some components stay without their
// items and the caller shows the message once the tree is on screen.
struct ItemTreeOutcome {
    bool stopped = false; // the size guard ended the expansion
    QString message;      // for the user, when stopped
};

} // namespace korva::sheets
