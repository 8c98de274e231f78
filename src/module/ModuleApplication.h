#pragma once

#include "ErrorHandler.h"
#include "ModuleHooks.h"
#include "ModuleLanguage.h"
#include "ModuleObjects.h"
#include "UiServices.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QWidget;

namespace korva {

class TDataModule_Library;

// The module's application object: created when the library is loaded (the load
// sequence), it owns the module-wide objects until LibExit and the windows that
// stay open until the library is unloaded. The exports call its operations.
class ModuleApplication {
public:
    explicit ModuleApplication(ModuleHooks hooks = {});
    ~ModuleApplication();
    ModuleApplication(const ModuleApplication &) = delete;
    ModuleApplication &operator=(const ModuleApplication &) = delete;

    // handle: the host's QSqlDatabase (an open connection).
    void DBSync(void *handle);
    void Ex_F_FichaTecnica(bool modal);
    void LibExit();

    ModuleHooks &hooks() { return m_hooks; }
    const ErrorHandler &errorHandler() const { return m_errorHandler; }
    const ModuleObjects &objects() const { return m_objects; }
    // The hidden window that owns the module's windows; made by the first DBSync.
    QWidget *ownerWindow() const { return m_ownerWindow.get(); }
    // F_FichaTecnica: the newest list window (null once it was destroyed).
    QDialog *newestListWindow() const { return m_newestList; }

private:
    TDataModule_Library &dataModule() const;
    void ensureOwnerWindow();

    void ensureUiServices();
    void routeGuardErrors();

    ModuleHooks m_hooks;
    ErrorHandler m_errorHandler;
    // The window services, when the host (or a test) installed none of its own.
    std::unique_ptr<ui::UiServices> m_uiServices;
    std::unique_ptr<ui::UiServices::Installation> m_uiInstallation;
    // The set whose error handler DBSync pointed at m_errorHandler.
    ui::UiServices *m_routedServices = nullptr;
    std::unique_ptr<QWidget> m_ownerWindow;
    QPointer<QDialog> m_newestList;
    ModuleObjects m_objects;
    ModuleLanguage m_language;
};

} // namespace korva
