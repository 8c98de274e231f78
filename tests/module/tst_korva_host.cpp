#include "Cursor.h"
#include "Database.h"
#include "DemoGenerator.h"
#include "PostgresConnection.h"
#include "PostgresFixture.h"
#include "SchemaScripts.h"
#include "SkipOrFail.h"
#include "TestEngine.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

// korva-host as an administrator runs it, on a small demo database.
class KorvaHostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void checkPrintsWhatTheModuleTookOver_data();
    void checkPrintsWhatTheModuleTookOver();
    void checkShowsNoSecretValues();
    void failures_data();
    void failures();
    void helpNamesEveryOption();
    void withoutDisplay_data();
    void withoutDisplay();
    void screenshotsPictureTheListAndTheEditor();
    void postgresCheck();

private:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &arguments, const QProcessEnvironment &environment = cleanEnvironment());
    static QProcessEnvironment cleanEnvironment();
    QString databaseArgument() const { return QStringLiteral("sqlite:") + m_path; }
    QVariant firstValue(const QString &sql);

    QTemporaryDir m_dir;
    QString m_path;
    QSqlDatabase m_connection;
    std::unique_ptr<korva::db::Database> m_db;
};

QProcessEnvironment KorvaHostTest::cleanEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("KORVA_PASSWORD"));
    return environment;
}

void KorvaHostTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("demo.sqlite"));
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("korva-host-test"));
    m_connection.setDatabaseName(m_path);
    QVERIFY(m_connection.open());
    m_db = std::make_unique<korva::db::Database>();
    m_db->setHandle(&m_connection);
    korva::schema::createSchema(*m_db);
    korva::demo::loadDemo(*m_db, {5, 7});
    m_db->setHandle(nullptr);
}

void KorvaHostTest::cleanupTestCase()
{
    m_db.reset();
    m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("korva-host-test"));
}

KorvaHostTest::Run KorvaHostTest::run(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KORVA_HOST_PROGRAM), arguments);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QVariant KorvaHostTest::firstValue(const QString &sql)
{
    m_db->setHandle(&m_connection);
    auto cursor = m_db->openQuery(sql);
    const QVariant value = cursor->next() ? cursor->value(0) : QVariant();
    cursor.reset();
    m_db->setHandle(nullptr);
    return value;
}

void KorvaHostTest::checkPrintsWhatTheModuleTookOver_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("parameters");
    QTest::newRow("defaults") << QStringList() << "1 (Portuguese)" << 1 << "SERVER NAME, DEFAULT COMPANY, LANGUAGE";
    QTest::newRow("spanish-company-2")
        << QStringList{QStringLiteral("--language"), QStringLiteral("2"), QStringLiteral("--company"), QStringLiteral("2")}
        << "2 (Spanish)" << 2 << "SERVER NAME, DEFAULT COMPANY, LANGUAGE";
    QTest::newRow("english-with-user")
        << QStringList{QStringLiteral("--language"), QStringLiteral("3"), QStringLiteral("--user"), QStringLiteral("PLANEJADOR")}
        << "3 (English)" << 1 << "SERVER NAME, USER NAME, DEFAULT COMPANY, LANGUAGE";
}

void KorvaHostTest::checkPrintsWhatTheModuleTookOver()
{
    QFETCH(QStringList, options);
    QFETCH(QString, language);
    QFETCH(int, company);
    QFETCH(QString, parameters);
    const QString name =
        firstValue(QStringLiteral("SELECT razao_social FROM korva_fis.empresa WHERE codigo_empresa = %1").arg(company)).toString();
    QVERIFY(!name.isEmpty());

    const Run result = run(QStringList{QStringLiteral("--database"), databaseArgument(), QStringLiteral("--check")} + options);

    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QStringList lines = result.out.split(u'\n');
    QVERIFY2(lines.contains(QStringLiteral("language: ") + language), qPrintable(result.out));
    QVERIFY2(lines.contains(QStringLiteral("company: %1 %2").arg(company).arg(name)), qPrintable(result.out));
    QVERIFY2(lines.contains(QStringLiteral("parameters handed over: ") + parameters), qPrintable(result.out));
    QVERIFY2(lines.contains(QStringLiteral("parameter rows left in korva.korva_session: 0 (the module took them over)")),
             qPrintable(result.out));
    QVERIFY2(result.out.contains(QStringLiteral("\nserver clock: ")), qPrintable(result.out));
    QVERIFY2(result.out.contains(QStringLiteral("\ndifference: ")), qPrintable(result.out));
}

void KorvaHostTest::checkShowsNoSecretValues()
{
    QProcessEnvironment environment = cleanEnvironment();
    environment.insert(QStringLiteral("KORVA_PASSWORD"), QStringLiteral("Segredo-4711"));

    const Run result = run({QStringLiteral("--database"), databaseArgument(), QStringLiteral("--check")}, environment);

    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.out.contains(QStringLiteral("parameters handed over: SERVER NAME, PASSWORD, DEFAULT COMPANY, LANGUAGE")),
             qPrintable(result.out));
    QVERIFY(!result.out.contains(QStringLiteral("Segredo-4711")));
    QVERIFY(!result.err.contains(QStringLiteral("Segredo-4711")));
    // The module took the rows over, the secret with them.
    QCOMPARE(firstValue(QStringLiteral("SELECT count(1) FROM korva.korva_session")).toInt(), 0);
}

void KorvaHostTest::failures_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@db" stands for the demo database
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString db = QStringLiteral("@db");
    QTest::newRow("unknown-company") << QStringList{QStringLiteral("--database"), db, QStringLiteral("--check"),
                                                    QStringLiteral("--company"), QStringLiteral("99")}
                                     << 1 << "Empresa 99 não cadastrada!";
    QTest::newRow("missing-database") << QStringList{QStringLiteral("--database"), QStringLiteral("sqlite:/nonexistent/k.sqlite"),
                                                     QStringLiteral("--check")}
                                      << 1 << "database file /nonexistent/k.sqlite does not exist";
    QTest::newRow("missing-module") << QStringList{QStringLiteral("--database"), db, QStringLiteral("--check"),
                                                   QStringLiteral("--library"), QStringLiteral("/nonexistent/libx.so")}
                                    << 1 << "cannot load the module";
    QTest::newRow("language-out-of-range") << QStringList{QStringLiteral("--language"), QStringLiteral("4")} << 2
                                           << "--language takes 1, 2 or 3";
    QTest::newRow("company-not-a-number") << QStringList{QStringLiteral("--company"), QStringLiteral("abc")} << 2
                                          << "--company takes a whole number, not 'abc'";
    QTest::newRow("postgresql-unreachable")
        << QStringList{QStringLiteral("--database"), QStringLiteral("postgresql://admin:s3cret@127.0.0.1:1/korva"),
                       QStringLiteral("--check")}
        << 1 << "cannot connect to postgresql://admin@127.0.0.1:1/korva";
    QTest::newRow("unknown-engine") << QStringList{QStringLiteral("--database"), QStringLiteral("mysql://u@h/db")} << 2
                                    << "--database must be sqlite:PATH or postgresql://";
    QTest::newRow("modal-and-modeless") << QStringList{QStringLiteral("--modal"), QStringLiteral("--modeless")} << 2
                                        << "--modal and --modeless exclude each other";
    QTest::newRow("screenshots-and-modal") << QStringList{QStringLiteral("--screenshots"), QStringLiteral("x"),
                                                          QStringLiteral("--modal")}
                                           << 2 << "--screenshots and --modal exclude each other";
    QTest::newRow("screenshots-into-a-file") << QStringList{QStringLiteral("--database"), db, QStringLiteral("--screenshots"),
                                                            QStringLiteral("@file")}
                                             << 1 << "cannot create the folder";
    QTest::newRow("unknown-option") << QStringList{QStringLiteral("--colour")} << 2 << "Unknown option 'colour'";
}

void KorvaHostTest::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    arguments.replaceInStrings(QStringLiteral("@db"), databaseArgument());
    arguments.replaceInStrings(QStringLiteral("@file"), m_path);

    const Run result = run(arguments);

    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QStringLiteral("s3cret")), qPrintable(result.err));
}

// The same hand-over on a PostgreSQL database: the module takes the session's own
// parameter rows, and the server is named without the URI's password.
void KorvaHostTest::postgresCheck()
{
    KORVA_REQUIRE_ENGINE(korva::test::TestEngine::Postgres);
    korva::test::PostgresFixture server;
    try {
        server.open();
        korva::demo::loadDemo(server.db(), {3, 7});
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    QUrl uri(server.uri());
    uri.setPassword(QStringLiteral("Segredo-4711")); // the socket's trust login ignores it
    const QString database = uri.toString();

    const Run result = run({QStringLiteral("--database"), database, QStringLiteral("--check"), QStringLiteral("--company"),
                            QStringLiteral("2"), QStringLiteral("--user"), QStringLiteral("PLANEJADOR")});

    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QStringList lines = result.out.split(u'\n');
    QVERIFY2(lines.contains(QStringLiteral("database: ") + korva::db::postgresUriForDisplay(database)), qPrintable(result.out));
    QVERIFY2(lines.contains(QStringLiteral("parameters handed over: SERVER NAME, USER NAME, DEFAULT COMPANY, LANGUAGE")),
             qPrintable(result.out));
    QVERIFY2(lines.contains(QStringLiteral("parameter rows left in korva.korva_session: 0 (the module took them over)")),
             qPrintable(result.out));
    QVERIFY2(result.out.contains(QStringLiteral("\ncompany: 2 ")), qPrintable(result.out));
    QVERIFY(!result.out.contains(QStringLiteral("Segredo-4711")));
    QVERIFY(!result.err.contains(QStringLiteral("Segredo-4711")));
    // No parameter row of that session outlives it.
    auto cursor = server.db().openQuery(QStringLiteral("SELECT count(1) FROM korva.korva_session_por_sessao"));
    QVERIFY(cursor->next());
    QCOMPARE(cursor->value(0).toInt(), 0);
}

void KorvaHostTest::helpNamesEveryOption()
{
    const Run result = run({QStringLiteral("--help")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.startsWith(QLatin1String("Usage: korva-host [options]")), qPrintable(result.out));
    for (const char *option : {"--database", "--user", "--company", "--language", "--modal", "--modeless", "--check",
                               "--screenshots", "--library", "--help", "KORVA_PASSWORD"})
        QVERIFY2(result.out.contains(QLatin1String(option)), option);
}

void KorvaHostTest::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@db" stands for the demo database
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString db = QStringLiteral("@db");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << "--database" << "";
    QTest::newRow("check") << QStringList{QStringLiteral("--database"), db, QStringLiteral("--check")} << 0
                           << "parameter rows left in korva.korva_session: 0 (the module took them over)" << "";
    QTest::newRow("usage-error") << QStringList{QStringLiteral("--colour")} << 2 << "" << "Unknown option 'colour'";
    QTest::newRow("the-list-needs-one") << QStringList{QStringLiteral("--database"), db} << 1 << ""
                                        << "no display to show the module on";
}

// Where no display is set (a server, a script, a CI job), only showing windows needs one.
void KorvaHostTest::withoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    arguments.replaceInStrings(QStringLiteral("@db"), databaseArgument());
    QProcessEnvironment environment = cleanEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));

    const Run result = run(arguments, environment);

    QVERIFY2(result.exitCode == exitCode, qPrintable(QStringLiteral("exit %1: %2").arg(result.exitCode).arg(result.err)));
    QVERIFY2(result.out.contains(out), qPrintable(result.out));
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
}

// The README's pictures: the list as shown, then the editor of its current sheet with
// the sheet's own description; the program ends by itself with both windows closed.
void KorvaHostTest::screenshotsPictureTheListAndTheEditor()
{
    const QString folder = m_dir.filePath(QStringLiteral("pictures"));
    const Run result = run({QStringLiteral("--database"), databaseArgument(), QStringLiteral("--screenshots"), folder});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QImage list(QDir(folder).filePath(QStringLiteral("lista.png")));
    const QImage editor(QDir(folder).filePath(QStringLiteral("editor.png")));
    QVERIFY(!list.isNull());
    QVERIFY(!editor.isNull());
    QVERIFY(list.width() > 300 && list.height() > 200);
    QVERIFY(editor.width() > 300 && editor.height() > 200);
    // Not a blank window: the pictures hold more than one colour.
    for (const QImage *image : {&list, &editor}) {
        const QRgb first = image->pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image->height() && !varied; y += 7)
            for (int x = 0; x < image->width() && !varied; x += 7)
                varied = image->pixel(x, y) != first;
        QVERIFY(varied);
    }
}

QTEST_GUILESS_MAIN(KorvaHostTest)
#include "tst_korva_host.moc"
