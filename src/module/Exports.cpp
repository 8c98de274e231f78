// The three functions the host calls; nothing else of the library is visible.
#include "ModuleApplication.h"
#include "TOption.h"

#include <QMetaType>
#include <QtGlobal>

namespace {

// The load sequence runs at the host's first call, once the library is loaded: not
// while it loads, when constants of the library's other files (the search dialogs'
// keys among them) may not be built yet. The windows still open go when it is unloaded.
korva::ModuleApplication &loadedModule()
{
    static korva::ModuleApplication module;
    return module;
}

} // namespace

extern "C" {

// handle: the host's QSqlDatabase*, open. Errors reach the host as exceptions.
Q_DECL_EXPORT void DBSync(void * /*unused*/, void *handle, void * /*unused*/)
{
    loadedModule().DBSync(handle);
}

Q_DECL_EXPORT void Ex_F_FichaTecnica(void * /*unused*/, bool modal)
{
    loadedModule().Ex_F_FichaTecnica(modal);
}

// Qt's type registry keeps the description of the tree's node record, which lies in this
// library's code, after the library is unloaded; a later load of the library would
// register the same name and read the freed description.
Q_DECL_EXPORT void LibExit()
{
    loadedModule().LibExit();
    QMetaType::unregisterMetaType(QMetaType::fromType<korva::sheets::TOption>());
}

} // extern "C"
