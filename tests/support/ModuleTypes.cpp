/*
 * Walks Qt's type ids upwards and picks out the types whose interface data lies inside a given
 * library, asking the dynamic loader which file each address belongs to.
 */
#include "ModuleTypes.h"

#include <QFileInfo>
#include <QMetaType>

#include <dlfcn.h>

namespace {

bool liesIn(const void *address, const QString &libraryPath)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return false;
    // Canonical paths make a library reached through a symbolic link or a relative path compare
    // equal.
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath() == QFileInfo(libraryPath).canonicalFilePath();
}

} // namespace

QStringList typesRegisteredFrom(const QString &libraryPath)
{
    QStringList names;
    // Registered types take consecutive ids after QMetaType::User; an unregistered one
    // leaves a gap.
    constexpr int longestGap = 256;
    for (int id = QMetaType::User + 1, gap = 0; gap < longestGap; ++id) {
        QMetaType type(id);
        // Every valid type starts the count again, so the loop ends only after 256 unused ids in a
        // row.
        gap = type.isValid() ? 0 : gap + 1;
        if (type.isValid() && liesIn(type.iface(), libraryPath))
            names << QString::fromLatin1(type.name());
    }
    return names;
}
