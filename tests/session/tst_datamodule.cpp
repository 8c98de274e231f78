/*
 * Checks how the data module starts up and what opening its connection sets up: the default
 * company, the database role and the failures that must keep it closed. It also checks changing
 * the company and loading the grid texts. Tests of the connect steps let a SessionFixture create
 * the SQLite file, then open a second module on that same file, so that open() runs those steps.
 * Environment variables, the default locale and the global DataModule_Library are shared by the
 * whole process, so tests that change the environment or redirect the global put them back.
 */
#include "Database.h"
#include "DatabaseError.h"
#include "EKorvaError.h"
#include "SessionFixture.h"
#include "SkipOrFail.h"
#include "U_Datamodule_Library.h"
#include "U_KORVA.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace korva;

namespace {

const QByteArray kRolePassword = "KOCBL4571UCKX4T8UC2OF7A4O4B5E8"; // a deployment's setting, here the test's own

// Sets an environment variable for the scope and restores the previous state.
class ScopedEnv {
public:
    // Presence is recorded apart from the value, because qgetenv returns an empty array both for
    // an unset variable and for one set to nothing. The name is kept as a bare pointer and must
    // outlive the object; the tests pass string literals.
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// The QFile closes when it leaves scope, so the content is on disk before the caller constructs a
// module that reads it. A failed open marks the running test as failed and returns from this
// helper only.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The order of the sections matters: Spanish stands second, and the tests expect the second of
// three languages to be taken.
const QByteArray kThreeLanguages = "[Portuguese]\nGridNoData=<Sem dados>\n"
                                   "[Spanish]\nGridNoData=<No hay datos>\n"
                                   "[English]\nGridNoData=<No data>\n";

} // namespace

// A slot ending in _data supplies rows, and the slot of the same name runs once for each of them.
class DataModuleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void createdDetachedWithItsBuiltInList();
    void accountComesFromTheSettings();
    void afterConnectSelectsTheDefaultCompany_data();
    void afterConnectSelectsTheDefaultCompany();
    void afterConnectWithAWrongRolePassword();
    void afterConnectWithoutUsableRolePassword_data();
    void afterConnectWithoutUsableRolePassword();
    void setEmpresa();
    void gridTextsFile_data();
    void gridTextsFile();
    void gridTextsFileNextToTheProgram();
};

void DataModuleTest::initTestCase()
{
    // Brazilian Portuguese writes decimals with a comma, the form used by the "2,0" row of the
    // default company test.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void DataModuleTest::createdDetachedWithItsBuiltInList()
{
    // The braces are needed: with parentheses this line would declare a function instead of
    // creating a module.
    TDataModule_Library dm{QString()};
    QCOMPARE(dm.Database1.databaseName(), QStringLiteral("Data_Base"));
    QVERIFY(!dm.Database1.isAttached());
    // The lower-case name has to find the parameter that another test writes as DEFAULT COMPANY.
    QCOMPARE(dm.Database1.paramValue(QStringLiteral("default company")), QStringLiteral("1"));
    QCOMPARE(dm.Database1.paramValue(QStringLiteral("SQLPASSTHRU MODE")), QStringLiteral("SHARED AUTOCOMMIT"));
    QCOMPARE(dm.Database1.paramValue(QStringLiteral("BLOBS TO CACHE")), QStringLiteral("6144"));
    QCOMPARE(dm.Database1.params().size(), 21);
    QCOMPARE(dm.siLangDispatcher_Main.language(), 1);
    QCOMPARE(dm.siLangDispatcher_Main.languageNames(),
             (QStringList{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}));
    QVERIFY(!dm.cxLocalizer.isActive());
}

void DataModuleTest::accountComesFromTheSettings()
{
    ScopedEnv server("KORVA_SERVER_NAME", "sqlite:/srv/korva/producao.sqlite");
    ScopedEnv user("KORVA_USER_NAME", "PCP");
    ScopedEnv password("KORVA_PASSWORD", "s3nha");
    // The variables are set before construction, since the parameters are checked right after it
    // with no open() in between.
    TDataModule_Library dm{QString()};
    QCOMPARE(dm.Database1.paramValue(QStringLiteral("SERVER NAME")), QStringLiteral("sqlite:/srv/korva/producao.sqlite"));
    QCOMPARE(dm.Database1.paramValue(QStringLiteral("user name")), QStringLiteral("PCP"));
    QCOMPARE(dm.Database1.paramValue(QStringLiteral("PASSWORD")), QStringLiteral("s3nha"));
}

// A usable value selects that company, and "2,0" counts as 2. A missing parameter and text that is
// no number, such as "abc", both fall back to company 1 instead of failing the connection.
void DataModuleTest::afterConnectSelectsTheDefaultCompany_data()
{
    QTest::addColumn<QString>("defaultCompany"); // "-": no such parameter
    QTest::addColumn<int>("company");
    QTest::newRow("two") << "2" << 2;
    QTest::newRow("module-number-format") << "2,0" << 2;
    QTest::newRow("missing") << "-" << 1;
    QTest::newRow("not-a-number") << "abc" << 1;
}

void DataModuleTest::afterConnectSelectsTheDefaultCompany()
{
    QFETCH(QString, defaultCompany);
    QFETCH(int, company);
    korva::test::SessionFixture f;
    // Gives KORVA_USER the password that the second module must present. The environment variable
    // below holds the same value, so the role can be enabled.
    f.db().engine().setRolePassword(QStringLiteral("KORVA_USER"), QString::fromLatin1(kRolePassword));
    ScopedEnv role("KORVA_ROLE_PASSWORD", kRolePassword);

    // Declared after the fixture and therefore destroyed before it, while the database file is
    // still there.
    TDataModule_Library own{QString()};
    QStringList params{QStringLiteral("SERVER NAME=sqlite:") + f.filePath()};
    if (defaultCompany != QLatin1String("-"))
        params << QStringLiteral("DEFAULT COMPANY=") + defaultCompany;
    own.Database1.setParams(params);
    own.Database1.open();
    // EmpresaAtual works on the global module, so the global points at own just long enough to
    // read the result.
    korva::DataModule_Library = &own;
    const QVariant current = EmpresaAtual();
    const QVariant roleEnabled = own.Database1.engine().context(QStringLiteral("USERENV"), QStringLiteral("ROLE"));
    korva::DataModule_Library = &f.dataModule();
    own.Database1.close();

    // The comparisons wait until the global is restored. A failing QCOMPARE returns at once, and
    // earlier it would have left the global pointing at a destroyed module.
    QCOMPARE(current.toInt(), company);
    QCOMPARE(roleEnabled.toString(), QStringLiteral("KORVA_USER"));
}

void DataModuleTest::afterConnectWithAWrongRolePassword()
{
    korva::test::SessionFixture f;
    f.db().engine().setRolePassword(QStringLiteral("KORVA_USER"), QString::fromLatin1(kRolePassword));
    ScopedEnv role("KORVA_ROLE_PASSWORD", "WRONGPASSWORD42");
    TDataModule_Library own{QString()};
    own.Database1.setParams({QStringLiteral("SERVER NAME=sqlite:") + f.filePath()});
    try {
        own.Database1.open();
        QFAIL("the connection opened with a wrong role password");
    } catch (const korva::db::DatabaseError &error) {
        // The message may reach a user or a log, so it must not repeat the password that was
        // tried.
        QVERIFY2(!error.message().contains(QLatin1String("WRONGPASSWORD42")), qPrintable(error.message()));
    }
    // An error in the steps after connecting must also close the connection, or callers would go
    // on without the role.
    QVERIFY(!own.Database1.connected());
}

void DataModuleTest::afterConnectWithoutUsableRolePassword_data()
{
    QTest::addColumn<QByteArray>("password"); // empty: the setting is missing
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "A senha do papel KORVA_USER não está configurada (KORVA_ROLE_PASSWORD).";
    QTest::newRow("not-a-word") << QByteArray("X; DROP TABLE korva.usuario")
                                << "A senha do papel KORVA_USER (KORVA_ROLE_PASSWORD) tem caracteres inválidos.";
}

void DataModuleTest::afterConnectWithoutUsableRolePassword()
{
    QFETCH(QByteArray, password);
    QFETCH(QString, message);
    korva::test::SessionFixture f;
    // Also used for the "missing" row, because it remembers the state to restore. The variable it
    // has just set to empty is then removed, so the module sees no setting at all.
    ScopedEnv role("KORVA_ROLE_PASSWORD", password);
    if (password.isEmpty())
        qunsetenv("KORVA_ROLE_PASSWORD");
    TDataModule_Library own{QString()};
    own.Database1.setParams({QStringLiteral("SERVER NAME=sqlite:") + f.filePath()});
    try {
        own.Database1.open();
        QFAIL("the connection opened without a usable role password");
    } catch (const EKorvaError &error) {
        QCOMPARE(error.message(), message);
    }
    QVERIFY(!own.Database1.connected());
}

void DataModuleTest::setEmpresa()
{
    korva::test::SessionFixture f;
    f.dataModule().SetEmpresa(2);
    QCOMPARE(EmpresaAtual().toInt(), 2);
    try {
        f.dataModule().SetEmpresa(99);
        QFAIL("an unknown company was accepted");
    } catch (const korva::db::DatabaseError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("Empresa 99 não cadastrada!")), qPrintable(error.message()));
    }
    // The refused company 99 must leave the earlier selection of 2 in force.
    QCOMPARE(EmpresaAtual().toInt(), 2);
}

// With three sections the second is taken, with a single section that one. Without a file the
// localizer stays inactive, its language name is empty, and text() hands back the caller's own
// text.
void DataModuleTest::gridTextsFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("noData");
    QTest::newRow("three-languages-takes-the-second") << kThreeLanguages << true << "Spanish" << "<No hay datos>";
    QTest::newRow("single-language") << QByteArray("[English]\nGridNoData=<No data>\n") << true << "English"
                                     << "<No data>";
    QTest::newRow("no-file") << QByteArray() << false << "" << "own text";
}

void DataModuleTest::gridTextsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, active);
    QFETCH(QString, language);
    QFETCH(QString, noData);
    QTemporaryDir program;
    if (!content.isEmpty())
        writeFile(program.filePath(QStringLiteral("traducaodevexpress.ini")), content);

    // The file has to be in place first, because the texts are checked right after construction.
    TDataModule_Library dm(program.path());
    dm.siLangDispatcher_Main.setLanguage(3); // the grid's language does not follow the module's

    QCOMPARE(dm.cxLocalizer.isActive(), active);
    QCOMPARE(dm.cxLocalizer.languageName(), language);
    QCOMPARE(dm.cxLocalizer.text(QStringLiteral("GridNoData"), QStringLiteral("own text")), noData);
}

void DataModuleTest::gridTextsFileNextToTheProgram()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    // Skipping protects a file that was there before, since this test would overwrite it and then
    // delete it.
    if (QFile::exists(path))
        KORVA_SKIP("a grid-texts file already lies next to the test program");
    writeFile(path, kThreeLanguages);
    // A destructor does the removal so that the file also goes when a check below returns early.
    // Left behind, it would make the next run skip this test.
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{path};

    // Without an argument the module looks in the directory of the running program, where the file
    // was just written.
    TDataModule_Library dm;

    QCOMPARE(dm.cxLocalizer.languageName(), QStringLiteral("Spanish"));
}

QTEST_MAIN(DataModuleTest)
#include "tst_datamodule.moc"
