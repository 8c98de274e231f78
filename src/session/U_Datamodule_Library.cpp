/*
 * Prepares the database session and the grid's texts. The constructor names Database1, gives it
 * its parameters and hooks in Database1AfterConnect, then loads the grid texts. The work on the
 * server is left to the hook, which enables the role, sets the language and selects the company,
 * in that order. SetEmpresa can change the company later on the same session.
 */
#include "U_Datamodule_Library.h"

#include "EKorvaError.h"
#include "Query.h"
#include "SessionStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace korva {

// Code that needs the session must allow for null; sessao in U_KORVA.cpp throws in that case.
TDataModule_Library *DataModule_Library = nullptr;

namespace {

QString setting(const char *name)
{
    return qEnvironmentVariable(name);
}

// The role password goes into the statement text, so it must be a plain word:
// anything else could change the statement, and an error would then echo it.
QString rolePassword()
{
    const QString password = setting("KORVA_ROLE_PASSWORD");
    // The pattern below would refuse an empty text as well, but with the message about invalid
    // characters.
    if (password.isEmpty())
        throw EKorvaError(QStringLiteral("A senha do papel KORVA_USER não está configurada (KORVA_ROLE_PASSWORD)."));
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_$#]+$"));
    if (!word.match(password).hasMatch())
        throw EKorvaError(QStringLiteral("A senha do papel KORVA_USER (KORVA_ROLE_PASSWORD) tem caracteres inválidos."));
    return password;
}

double defaultCompany(const korva::db::Database &database)
{
    bool ok = false;
    const double company = QLocale().toDouble(database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed(), &ok);
    // An empty or unreadable parameter gives company 1, the same as the built-in list.
    return ok ? company : 1;
}

} // namespace

TDataModule_Library::TDataModule_Library() : TDataModule_Library(QCoreApplication::applicationDirPath()) {}

TDataModule_Library::TDataModule_Library(const QString &programFolder)
    : siLangDispatcher_Main({QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")})
{
    Database1.setDatabaseName(QStringLiteral("Data_Base"));
    Database1.setParams(builtInParams());
    // The hook must be in place before the first connection, or that session would get no role,
    // language settings or company.
    Database1.afterConnect = &TDataModule_Library::Database1AfterConnect;
    DataModuleCreate(programFolder);
}

QStringList TDataModule_Library::builtInParams()
{
    // The environment is read at this call, and the constructor calls it once, so later changes to
    // the variables do not reach Database1. defaultCompany reads the last entry back.
    return {
        QStringLiteral("SERVER NAME=") + setting("KORVA_SERVER_NAME"),
        QStringLiteral("USER NAME=") + setting("KORVA_USER_NAME"),
        QStringLiteral("PASSWORD=") + setting("KORVA_PASSWORD"),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

void TDataModule_Library::DataModuleCreate(const QString &programFolder)
{
    const QString path = QDir(programFolder).filePath(QString::fromLatin1(GridTextsFileName));
    // An empty folder would make QDir look in the working directory, so it is refused first.
    // Without the file the localizer stays as constructed, and no error is raised.
    if (programFolder.isEmpty() || !QFileInfo::exists(path))
        return;
    cxLocalizer.loadFile(path);
    // The second language of the file, whatever the module's language is.
    const int languages = int(cxLocalizer.languages().size());
    // Indexes count from 0, so a file with a single language has no index 1.
    cxLocalizer.setLanguageIndex(languages == 1 ? 0 : 1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(korva::db::Database &database)
{
    korva::db::Query query(&database);
    // The role comes first so that the two KORVA calls below run with it enabled. If rolePassword
    // throws, nothing has been sent to the server yet.
    query.sql() = QStringList{QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + rolePassword()};
    query.execSql();

    query.sql() = SetNlsParametersSql();
    query.execSql();

    query.sql() = SetEmpresaSql();
    query.params().set(QStringLiteral("empresa"), defaultCompany(database), korva::db::FieldKind::Number);
    query.execSql();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    // The choice lives in the session: when the hook runs for a new connection, it selects the
    // default company again.
    korva::db::Query query(&Database1);
    query.sql() = SetEmpresaSql();
    query.params().set(QStringLiteral("empresa"), codigo_empresa, korva::db::FieldKind::Number);
    query.execSql();
}

} // namespace korva
