#pragma once

#include "Database.h"
#include "LanguageDispatcher.h"
#include "TextLocalizer.h"

#include <QString>
#include <QStringList>

namespace korva {

// The module's data module: the database session every query names ("Data_Base"),
// the language switch of the module's windows and the grid's own texts. One
// instance, DataModule_Library, created at load and destroyed by LibExit.
class TDataModule_Library {
public:
    // Runs DataModuleCreate with the folder of the host program.
    TDataModule_Library();
    // The same with the grid-texts file looked up in programFolder.
    explicit TDataModule_Library(const QString &programFolder);
    TDataModule_Library(const TDataModule_Library &) = delete;
    TDataModule_Library &operator=(const TDataModule_Library &) = delete;

    korva::db::Database Database1;
    korva::i18n::LanguageDispatcher siLangDispatcher_Main;
    korva::i18n::TextLocalizer cxLocalizer;

    // Makes that company the session's current one.
    void SetEmpresa(double codigo_empresa);

    // Set-up of a connection of Database1's own: role, language settings, company.
    static void Database1AfterConnect(korva::db::Database &database);

    // The parameter list built into Database1; the account comes from the settings
    // (environment) KORVA_SERVER_NAME, KORVA_USER_NAME and KORVA_PASSWORD.
    static QStringList builtInParams();

    static constexpr const char *GridTextsFileName = "traducaodevexpress.ini";

private:
    void DataModuleCreate(const QString &programFolder);
};

// The module-wide instance; owned by the module, null outside load .. LibExit.
extern TDataModule_Library *DataModule_Library;

} // namespace korva
