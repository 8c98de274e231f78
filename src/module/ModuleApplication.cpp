#include "ModuleApplication.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "ClockCheck.h"
#include "EKorvaError.h"
#include "U_Datamodule_Library.h"
#include "U_KORVA.h"
#include "U_Erro.h"
#include "U_FichaTecnica.h"
#include "MessageService.h"

#include <QApplication>
#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

namespace korva {

namespace {

QStringList parameterLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A missing or non-integer LANGUAGE is Portuguese; any integer is passed on.
int languageNumber(const korva::db::Database &database)
{
    bool ok = false;
    const int number = database.paramValue(QStringLiteral("LANGUAGE")).toInt(&ok);
    return ok ? number : 1;
}

// F_Erro.Translate while the dialog exists. An error of the handler itself is shown
// as it is: nothing else is left to show it.
void translateWithErrorDialog(const std::exception &error)
{
    if (!F_Erro) {
        showPlainErrorBox(error);
        return;
    }
    try {
        F_Erro->Translate(nullptr, error);
    } catch (const std::exception &inner) {
        if (ui::UiServices *services = ui::UiServices::installed())
            services->messages().error(errorText(inner));
        else
            showPlainErrorBox(inner);
    }
}

// A list window owned by the module's window; it creates its sheet editor.
QDialog *createSheetList(QWidget *owner)
{
    auto *list = new sheets::TF_FichaTecnica(owner);
    list->created();
    return list;
}

} // namespace

ModuleApplication::ModuleApplication(ModuleHooks hooks)
    : m_hooks(std::move(hooks)), m_errorHandler(showPlainErrorBox)
{
    if (!m_hooks.unhandledError)
        m_hooks.unhandledError = translateWithErrorDialog;
    if (!m_hooks.createListWindow)
        m_hooks.createListWindow = createSheetList;
    ensureUiServices();
    // The load sequence. No database access happens here.
    // 1. The grid suite's deferred start-up: our grid needs none.
    // 2. The search dialogs, owned by the module until LibExit.
    m_objects.add(std::make_unique<TF_PesquisaGlobal>(), &F_PesquisaGlobal);
    m_objects.add(std::make_unique<TF_PesquisaGlobal2>(), &F_PesquisaGlobal2);
    m_objects.add(std::make_unique<TF_PesquisaGlobal5>(), &F_PesquisaGlobal5);
    m_objects.add(std::make_unique<TF_PesquisaGlobal5Report>(), &F_PesquisaGlobal5Report);
    // 3.
    m_objects.add(std::make_unique<TF_Erro>(), &F_Erro);
    // 4.
    m_objects.add(std::make_unique<TDataModule_Library>(), &DataModule_Library);
    // 5. The short date format "dd/mm/yyyy" is fixed in the database layer (Field::textOf).
}

ModuleApplication::~ModuleApplication()
{
    if (m_routedServices && ui::UiServices::installed() == m_routedServices)
        m_routedServices->resetErrorHandler();
    m_objects.destroyAll();
    // Unloaded after the host's QApplication is gone (the process is ending): widgets
    // can no longer be destroyed safely, and the memory goes with the process anyway.
    if (!QCoreApplication::instance())
        (void)m_ownerWindow.release();
}

TDataModule_Library &ModuleApplication::dataModule() const
{
    if (!DataModule_Library)
        throw EKorvaError(QStringLiteral("O módulo já foi liberado (LibExit)."));
    return *DataModule_Library;
}

void ModuleApplication::ensureOwnerWindow()
{
    if (m_ownerWindow)
        return;
    m_ownerWindow = std::make_unique<QWidget>();
    m_ownerWindow->setObjectName(QStringLiteral("Application"));
}

// The module's windows need the window services; a set installed before the module
// (the host's or a test's) is used as it is.
void ModuleApplication::ensureUiServices()
{
    if (ui::UiServices::installed())
        return;
    m_uiServices = std::make_unique<ui::UiServices>();
    m_uiInstallation = std::make_unique<ui::UiServices::Installation>(*m_uiServices);
}

// Errors caught by the handler guard of the module's windows end where the others do.
void ModuleApplication::routeGuardErrors()
{
    m_routedServices = ui::UiServices::installed();
    if (m_routedServices)
        m_routedServices->setErrorHandler([this](const std::exception &error) { m_errorHandler.handle(error); });
}

void ModuleApplication::DBSync(void *handle)
{
    ensureOwnerWindow();
    m_errorHandler.install(m_hooks.unhandledError);
    routeGuardErrors();

    korva::db::Database &database = dataModule().Database1;
    database.closeDataSets();
    database.close();

    auto *connection = static_cast<QSqlDatabase *>(handle);
    if (!connection)
        throw EKorvaError(QStringLiteral("DBSync: nenhuma conexão com o banco de dados foi informada."));
    database.setHandle(connection);
    const QString parameters = ParametrosSessao();
    database.setHandle(nullptr);
    database.setParams(parameterLines(parameters));
    database.setHandle(connection);

    const int language = languageNumber(database);
    dataModule().siLangDispatcher_Main.setLanguage(language);
    m_language.select(language);
}

void ModuleApplication::Ex_F_FichaTecnica(bool modal)
{
    if (!m_hooks.createListWindow)
        throw EKorvaError(QStringLiteral("A lista de fichas técnicas não está disponível nesta versão do módulo."));
    ensureOwnerWindow();
    QDialog *form = m_hooks.createListWindow(m_ownerWindow.get());
    m_newestList = form;
    sheets::F_FichaTecnica = qobject_cast<sheets::TF_FichaTecnica *>(form);

    // When the clock cannot be read the form stays, unshown, with its owner.
    const QDateTime server = DataHoraServidor();
    const QDateTime local = m_hooks.localClock();
    if (!modal) {
        form->show();
        return;
    }
    const std::unique_ptr<QDialog> destroyOnReturn(form);
    if (clocksDifferTooMuch(server, local))
        m_hooks.warn(m_ownerWindow.get(), serverClockWarning());
    else
        m_hooks.showModal(*form);
}

void ModuleApplication::LibExit()
{
    m_objects.destroyAll();
    m_language.release();
    // The grid suite's shut-down: nothing to undo (see the load sequence).
}

} // namespace korva
