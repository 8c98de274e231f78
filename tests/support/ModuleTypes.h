#pragma once

#include <QStringList>

// Names of the types registered with Qt's type registry whose description lies in the
// code of the library at libraryPath. Qt keeps those descriptions after the library is
// unloaded; a later load that meets one of the names reads freed memory.
QStringList typesRegisteredFrom(const QString &libraryPath);
