#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "PostgresFixture.h"
#include "SkipOrFail.h"
#include "TestEngine.h"

// Runs the built korva-sql against temporary SQLite databases, and against a
// PostgreSQL database of the test server when there is one (KORVA_TEST_POSTGRES).
class TestKorvaSql : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void createSchemaAloneGivesEmptyTables();
    void createSchemaRefusesDatabaseWithTables();
    void loadDemoFillsTheRequestedNumberOfSheets();

    void queryPrintsHeaderAndTabSeparatedRows();
    void bindsParameters_data();
    void bindsParameters();
    void sessionUserAndCompany_data();
    void sessionUserAndCompany();
    void unknownCompanyFails();
    void updatePrintsRowsAffectedAndPersists();
    void failingStatementLeavesTableUnchanged_data();
    void failingStatementLeavesTableUnchanged();

    void fileRunsStatementsSeparatedBySlash();
    void fileStopsAtFirstError();
    void fileFromStandardInput();

    void badUsage_data();
    void badUsage();
    void helpExplainsEveryOption();

    void postgresCreateLoadAndQuery();

private:
    struct Result {
        QProcess::ExitStatus exitStatus = QProcess::CrashExit;
        int status = -1;
        QString out;
        QString err;
    };

    Result run(const QStringList &arguments, const QByteArray &input = {}) const;
    QString freshDatabase(const QString &name) const;
    QString writeFile(const QString &name, const QString &text) const;
    static QStringList readRows(const QString &path, const QString &sql);
    static QString sqlite(const QString &path) { return QStringLiteral("sqlite:") + path; }

    QTemporaryDir m_dir;
    QString m_template; // schema + 3 demo sheets + the probe table
};

namespace {

const char *const probeRows = "1|one|1|;2|two|2.5|a\tb;3|three||x";

bool execAll(QSqlDatabase &db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            qWarning() << sql << query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

TestKorvaSql::Result TestKorvaSql::run(const QStringList &arguments, const QByteArray &input) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(KORVA_SQL_PROGRAM), arguments);
    process.write(input);
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(300'000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("korva-sql did not finish");
        return result;
    }
    result.exitStatus = process.exitStatus();
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString TestKorvaSql::freshDatabase(const QString &name) const
{
    const QString path = m_dir.filePath(name + QStringLiteral(".sqlite"));
    QFile::remove(path);
    if (!QFile::copy(m_template, path))
        qWarning() << "cannot copy the template database to" << path;
    return path;
}

QString TestKorvaSql::writeFile(const QString &name, const QString &text) const
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        qWarning() << "cannot write" << path;
    return path;
}

// Rows as "a|b|c", NULL empty, read straight from the file without korva-sql.
QStringList TestKorvaSql::readRows(const QString &path, const QString &sql)
{
    const QString name = QStringLiteral("probe-reader");
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (!db.open() || !query.exec(sql))
            return {QStringLiteral("error: ") + query.lastError().text()};
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            rows << fields.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

void TestKorvaSql::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_template = m_dir.filePath(QStringLiteral("template.sqlite"));
    const Result created = run({QStringLiteral("--database"), sqlite(m_template), QStringLiteral("--create-schema"),
                                QStringLiteral("--load-demo"), QStringLiteral("--size"), QStringLiteral("3"),
                                QStringLiteral("--seed"), QStringLiteral("7")});
    QCOMPARE(created.err, QString());
    QCOMPARE(created.status, 0);

    // A table of our own whose every value the tests know.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(m_template);
        QVERIFY(db.open());
        QVERIFY(execAll(db, {
            QStringLiteral("CREATE TABLE tool_probe (id NUMBER(10) NOT NULL PRIMARY KEY, name VARCHAR2(40), "
                           "qty NUMBER, note VARCHAR2(40))"),
            QStringLiteral("INSERT INTO tool_probe VALUES (1, 'one', 1, NULL)"),
            QStringLiteral("INSERT INTO tool_probe VALUES (2, 'two', 2.5, 'a' || char(9) || 'b')"),
            QStringLiteral("INSERT INTO tool_probe VALUES (3, 'three', NULL, 'x')"),
        }));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    QCOMPARE(readRows(m_template, QStringLiteral("SELECT * FROM tool_probe ORDER BY id")).join(QLatin1Char(';')),
             QString::fromUtf8(probeRows));
}

void TestKorvaSql::createSchemaAloneGivesEmptyTables()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.sqlite"));
    const Result created = run({QStringLiteral("--database"), sqlite(path), QStringLiteral("--create-schema")});
    QCOMPARE(created.err, QString());
    QCOMPARE(created.status, 0);

    const Result counted = run({QStringLiteral("--database"), sqlite(path),
                                QStringLiteral("SELECT COUNT(*) QTD FROM korva_pcp.ficha_tecnica")});
    QCOMPARE(counted.err, QString());
    QCOMPARE(counted.out.split(QLatin1Char('\n')).value(1), QStringLiteral("0"));
}

void TestKorvaSql::createSchemaRefusesDatabaseWithTables()
{
    const QString path = freshDatabase(QStringLiteral("twice"));
    const QStringList before = readRows(path, QStringLiteral("SELECT * FROM tool_probe ORDER BY id"));

    const Result again = run({QStringLiteral("--database"), sqlite(path), QStringLiteral("--create-schema")});

    QCOMPARE(again.status, 1);
    QVERIFY2(again.err.contains(QLatin1String("already holds tables")), qPrintable(again.err));
    QVERIFY(QFile::exists(path));
    QCOMPARE(readRows(path, QStringLiteral("SELECT * FROM tool_probe ORDER BY id")), before);
}

void TestKorvaSql::loadDemoFillsTheRequestedNumberOfSheets()
{
    const Result counted = run({QStringLiteral("--database"), sqlite(m_template),
                                QStringLiteral("SELECT COUNT(*) QTD FROM korva_pcp.ficha_tecnica")});
    QCOMPARE(counted.err, QString());
    QCOMPARE(counted.status, 0);
    QCOMPARE(counted.out.split(QLatin1Char('\n')).value(1), QStringLiteral("3"));
}

void TestKorvaSql::queryPrintsHeaderAndTabSeparatedRows()
{
    const Result result = run({QStringLiteral("--database"), sqlite(m_template),
                               QStringLiteral("SELECT id ID, name \"Descrição\", qty QTY, note NOTE "
                                              "FROM tool_probe ORDER BY id")});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QStringLiteral("ID\tDescrição\tQTY\tNOTE\n"
                                        "1\tone\t1\t\n"
                                        "2\ttwo\t2.5\ta\\tb\n"
                                        "3\tthree\t\tx\n"));
}

void TestKorvaSql::bindsParameters_data()
{
    QTest::addColumn<QStringList>("binds");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("rows"); // without the header

    const QString concatenated = QStringLiteral("SELECT :v || 'x' r FROM dual");
    QTest::newRow("number compares with number column") << QStringList{"--param", "v=2.5"}
        << "SELECT name FROM tool_probe WHERE qty = :v" << "two\n";
    QTest::newRow("text compares with text column") << QStringList{"--param", "v=three"}
        << "SELECT id FROM tool_probe WHERE name = :v" << "3\n";
    QTest::newRow("param reads 007 as the number 7") << QStringList{"--param", "v=007"} << concatenated << "7x\n";
    QTest::newRow("text keeps 007") << QStringList{"--text", "v=007"} << concatenated << "007x\n";
    QTest::newRow("number loses trailing zeros") << QStringList{"--param", "v=2.50"} << concatenated << "2.5x\n";
    QTest::newRow("number arithmetic") << QStringList{"--param", "v=2.5"} << "SELECT :v + 1 r FROM dual" << "3.5\n";
    QTest::newRow("name used twice") << QStringList{"--param", "v=2.5"} << "SELECT :v + :v r FROM dual" << "5\n";
    QTest::newRow("empty value binds null") << QStringList{"--param", "v="}
        << "SELECT nvl(:v, 'null') r FROM dual" << "null\n";
    QTest::newRow("colon before the name") << QStringList{"--param", ":v=3", "--text", "w=three"}
        << "SELECT id FROM tool_probe WHERE id = :v AND name = :w" << "3\n";
    QTest::newRow("names that are numbers") << QStringList{"--text", "1=three", "--param", ":2=3"}
        << "SELECT id FROM tool_probe WHERE name = :1 AND id = :2" << "3\n";
    QTest::newRow("inline option value") << QStringList{"--param=v=1"}
        << "SELECT name FROM tool_probe WHERE id = :v" << "one\n";
}

void TestKorvaSql::bindsParameters()
{
    QFETCH(QStringList, binds);
    QFETCH(QString, statement);
    QFETCH(QString, rows);

    const Result result = run(QStringList{QStringLiteral("--database"), sqlite(m_template)} + binds + QStringList{statement});

    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out.section(QLatin1Char('\n'), 1), rows);
}

void TestKorvaSql::sessionUserAndCompany_data()
{
    QTest::addColumn<QStringList>("session");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("rows");

    const QString rights = QStringLiteral("SELECT korva.pkg_korva.get_NO_INSERT i, korva.pkg_korva.get_NO_DELETE d FROM dual");
    const QString company = QStringLiteral("SELECT KORVA.PKG_KORVA.Get_Empresa e FROM DUAL");
    QTest::newRow("no user: rights unknown") << QStringList{} << rights << "\t\n";
    QTest::newRow("user with one restriction") << QStringList{"--user", "TOOL_ANA"} << rights << "1\t0\n";
    QTest::newRow("user without restriction") << QStringList{"--user", "TOOL_BIA"} << rights << "0\t0\n";
    QTest::newRow("no company chosen") << QStringList{} << company << "\n";
    QTest::newRow("company chosen") << QStringList{"--company", "77"} << company << "77\n";
    QTest::newRow("user and company") << QStringList{"--company=77", "--user=TOOL_ANA"}
        << "SELECT KORVA.PKG_KORVA.Get_Empresa e, korva.pkg_korva.get_NO_INSERT i FROM DUAL" << "77\t1\n";
}

void TestKorvaSql::sessionUserAndCompany()
{
    QFETCH(QStringList, session);
    QFETCH(QString, statement);
    QFETCH(QString, rows);
    const QString path = freshDatabase(QStringLiteral("session"));
    const QString setUp = writeFile(QStringLiteral("session.sql"), QStringLiteral(
        "INSERT INTO korva.usuario (login, no_insert, no_update, no_delete) VALUES ('TOOL_ANA', 1, 0, 0)\n/\n"
        "INSERT INTO korva.usuario (login, no_insert, no_update, no_delete) VALUES ('TOOL_BIA', 0, 0, 0)\n/\n"
        "INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (77, 'Tool Test Ltda')\n/\n"));
    const Result prepared = run({QStringLiteral("--database"), sqlite(path), QStringLiteral("--file"), setUp});
    QCOMPARE(prepared.err, QString());

    const Result result = run(QStringList{QStringLiteral("--database"), sqlite(path)} + session + QStringList{statement});

    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out.section(QLatin1Char('\n'), 1), rows);
}

void TestKorvaSql::unknownCompanyFails()
{
    const Result result = run({QStringLiteral("--database"), sqlite(m_template), QStringLiteral("--company"),
                               QStringLiteral("987654"), QStringLiteral("SELECT 1 x FROM dual")});

    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(QLatin1String("korva-sql: ")) && result.err.contains(QLatin1String("987654")),
             qPrintable(result.err));
    QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
}

void TestKorvaSql::updatePrintsRowsAffectedAndPersists()
{
    const QString path = freshDatabase(QStringLiteral("update"));

    const Result updated = run({QStringLiteral("--database"), sqlite(path), QStringLiteral("--param"),
                                QStringLiteral("q=7.25"), QStringLiteral("--text"), QStringLiteral("n=two"),
                                QStringLiteral("UPDATE tool_probe SET qty = :q WHERE name = :n")});
    QCOMPARE(updated.err, QString());
    QCOMPARE(updated.status, 0);
    QCOMPARE(updated.out, QStringLiteral("rows affected: 1\n"));

    const Result none = run({QStringLiteral("--database"), sqlite(path),
                             QStringLiteral("DELETE FROM tool_probe WHERE id = 99")});
    QCOMPARE(none.out, QStringLiteral("rows affected: 0\n"));

    QCOMPARE(readRows(path, QStringLiteral("SELECT id, qty FROM tool_probe ORDER BY id")),
             (QStringList{"1|1", "2|7.25", "3|"}));
}

void TestKorvaSql::failingStatementLeavesTableUnchanged_data()
{
    QTest::addColumn<QString>("statement");

    QTest::newRow("malformed") << "UPDATE tool_probe SET qty = WHERE id = 1";
    QTest::newRow("unknown column") << "UPDATE tool_probe SET amount = 1";
    QTest::newRow("unknown table") << "SELECT * FROM no_such_table";
    QTest::newRow("unbound parameter") << "UPDATE tool_probe SET qty = :missing";
    // The first two rows go in before the third hits id 3.
    QTest::newRow("unique violation in insert-select")
        << "INSERT INTO tool_probe (id, name) SELECT id + 10 * (3 - id), name FROM tool_probe ORDER BY id";
    QTest::newRow("block failing in its second statement")
        << "BEGIN UPDATE tool_probe SET qty = 9 WHERE id = 1; UPDATE tool_probe SET id = 2 WHERE id = 1; END;";
}

void TestKorvaSql::failingStatementLeavesTableUnchanged()
{
    QFETCH(QString, statement);
    const QString path = freshDatabase(QStringLiteral("failing"));

    const Result result = run({QStringLiteral("--database"), sqlite(path), statement});

    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(QLatin1String("korva-sql: ")), qPrintable(result.err));
    QVERIFY2(result.err.endsWith(QLatin1Char('\n')) && result.err.count(QLatin1Char('\n')) == 1, qPrintable(result.err));
    QCOMPARE(readRows(path, QStringLiteral("SELECT * FROM tool_probe ORDER BY id")).join(QLatin1Char(';')),
             QString::fromUtf8(probeRows));
}

void TestKorvaSql::fileRunsStatementsSeparatedBySlash()
{
    const QString path = freshDatabase(QStringLiteral("file"));
    const QString script = writeFile(QStringLiteral("ok.sql"), QStringLiteral(
        "-- raise the first quantity\n"
        "UPDATE tool_probe\n"
        "   SET qty = qty + :step\n"
        " WHERE id = 1;\n"
        "/\n"
        "BEGIN\n"
        "  UPDATE tool_probe SET note = 'b' WHERE id = 3;\n"
        "END;\n"
        "/\n"
        "\n"
        "/* the result */\n"
        "SELECT id ID, qty QTY, note NOTE FROM tool_probe WHERE id IN (1, 3) ORDER BY id\n"
        "/\n"));

    const Result result = run({QStringLiteral("--database"), sqlite(path), QStringLiteral("--param"),
                               QStringLiteral("step=1.5"), QStringLiteral("--file"), script});

    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QStringLiteral("rows affected: 1\n"
                                        "rows affected: 1\n"
                                        "ID\tQTY\tNOTE\n"
                                        "1\t2.5\t\n"
                                        "3\t\tb\n"));
}

void TestKorvaSql::fileStopsAtFirstError()
{
    const QString path = freshDatabase(QStringLiteral("file-error"));
    const QString script = writeFile(QStringLiteral("error.sql"), QStringLiteral(
        "UPDATE tool_probe SET qty = 10 WHERE id = 1\n"
        "/\n"
        "UPDATE tool_probe SET qty = 20 WHERE id = 2\n"
        "/\n"
        "\n"
        "INSERT INTO tool_probe (id, name) VALUES (1, 'again')\n"
        "/\n"
        "UPDATE tool_probe SET qty = 30 WHERE id = 3\n"
        "/\n"));

    const Result result = run({QStringLiteral("--database"), sqlite(path), QStringLiteral("--file"), script});

    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QStringLiteral("rows affected: 1\nrows affected: 1\n"));
    QVERIFY2(result.err.startsWith(QStringLiteral("korva-sql: ") + script + QStringLiteral(":6: ")), qPrintable(result.err));
    QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(readRows(path, QStringLiteral("SELECT id, name, qty FROM tool_probe ORDER BY id")),
             (QStringList{"1|one|10", "2|two|20", "3|three|"}));
}

void TestKorvaSql::fileFromStandardInput()
{
    const QString path = freshDatabase(QStringLiteral("stdin"));

    const Result result = run({QStringLiteral("--database"), sqlite(path), QStringLiteral("--file"), QStringLiteral("-")},
                              "DELETE FROM tool_probe WHERE id = 3\n/\nSELECT COUNT(*) N FROM tool_probe\n/\n"
                              "SELECT * FROM missing_table\n/\n");

    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, QStringLiteral("rows affected: 1\nN\n2\n"));
    QVERIFY2(result.err.startsWith(QLatin1String("korva-sql: standard input:5: ")), qPrintable(result.err));
}

void TestKorvaSql::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    const QString db = QStringLiteral("--database=sqlite:") + m_template;
    const QString select = QStringLiteral("SELECT 1 FROM dual");
    QTest::newRow("no arguments") << QStringList{} << 2 << "--database is required";
    QTest::newRow("no database") << QStringList{select} << 2 << "--database is required";
    QTest::newRow("unknown option") << QStringList{db, "--frobnicate", select} << 2 << "unknown option --frobnicate";
    QTest::newRow("missing value at the end") << QStringList{select, "--database"} << 2 << "--database needs a value";
    QTest::newRow("missing value before an option") << QStringList{db, "--user", "--company", "1", select}
        << 2 << "--user needs a value";
    QTest::newRow("param without equals") << QStringList{db, "--param", "v", select} << 2 << "NAME=VALUE";
    QTest::newRow("param with bad name") << QStringList{db, "--param", "v-1=2", select} << 2 << "not a parameter name";
    QTest::newRow("statement and file") << QStringList{db, "--file", "x.sql", select} << 2 << "not both";
    QTest::newRow("two statements") << QStringList{db, select, select} << 2 << "only one STATEMENT";
    QTest::newRow("empty statement") << QStringList{db, "  "} << 2 << "STATEMENT is empty";
    QTest::newRow("nothing to do") << QStringList{db} << 2 << "nothing to do";
    QTest::newRow("size without load-demo") << QStringList{db, "--size", "5", select} << 2 << "only go with --load-demo";
    QTest::newRow("size not a number") << QStringList{db, "--load-demo", "--size", "many"} << 2 << "whole number";
    QTest::newRow("negative seed") << QStringList{db, "--load-demo", "--seed", "-1"} << 2 << "--seed needs a whole number";
    QTest::newRow("company not a number") << QStringList{db, "--company", "acme", select} << 2 << "--company needs a number";
    QTest::newRow("create-schema with a value") << QStringList{db, "--create-schema=yes"} << 2 << "takes no value";
    QTest::newRow("param without statement") << QStringList{db, "--param", "v=1", "--create-schema"}
        << 2 << "need a STATEMENT or --file";
    QTest::newRow("unknown engine") << QStringList{"--database", "mysql://localhost/x", select} << 2 << "sqlite:PATH";
    QTest::newRow("bare path") << QStringList{"--database", "demo.sqlite", select} << 2 << "sqlite:PATH";
    QTest::newRow("empty sqlite path") << QStringList{"--database", "sqlite:", select} << 2 << "needs a file path";
    QTest::newRow("file does not exist") << QStringList{db, "--file", "missing.sql"} << 1 << "does not exist";
    QTest::newRow("database does not exist") << QStringList{"--database", "sqlite:nothing.sqlite", select}
        << 1 << "does not exist (create it with --create-schema)";
    QTest::newRow("folder does not exist") << QStringList{"--database", "sqlite:no/such/dir/x.sqlite", "--create-schema"}
        << 1 << "does not exist";
    QTest::newRow("database is a folder") << QStringList{"--database", "sqlite:.", select} << 1 << "is a folder";
    QTest::newRow("postgresql server not reachable")
        << QStringList{"--database", "postgresql://admin:s3cret@127.0.0.1:1/korva", select}
        << 1 << "cannot connect to postgresql://admin@127.0.0.1:1/korva";
}

void TestKorvaSql::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const Result result = run(arguments);

    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith(QLatin1String("korva-sql: ")), qPrintable(result.err));
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(!result.err.contains(QLatin1String("s3cret")), qPrintable(result.err));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
}

void TestKorvaSql::helpExplainsEveryOption()
{
    const Result result = run({QStringLiteral("--help")});

    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    for (const char *option : {"--database", "--create-schema", "--load-demo", "--size", "--seed", "--user",
                               "--company", "--param", "--text", "--file", "--help", "STATEMENT"})
        QVERIFY2(result.out.contains(QLatin1String(option)), option);
}

// The same tool on a PostgreSQL database: schema, demo data, session and queries.
void TestKorvaSql::postgresCreateLoadAndQuery()
{
    KORVA_REQUIRE_ENGINE(korva::test::TestEngine::Postgres);
    korva::test::PostgresFixture empty;
    try {
        empty.open(false);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    const QString db = empty.uri();

    const Result created = run({QStringLiteral("--database"), db, QStringLiteral("--create-schema"),
                                QStringLiteral("--load-demo"), QStringLiteral("--size"), QStringLiteral("3")});
    QCOMPARE(created.err, QString());
    QCOMPARE(created.status, 0);
    QVERIFY2(created.out.contains(QLatin1String("demo data loaded: 3 sheets")), qPrintable(created.out));

    const Result again = run({QStringLiteral("--database"), db, QStringLiteral("--create-schema")});
    QCOMPARE(again.status, 1);
    QVERIFY2(again.err.contains(QLatin1String("already holds tables")), qPrintable(again.err));

    const Result counted = run({QStringLiteral("--database"), db,
                                QStringLiteral("SELECT COUNT(*) QTD, 2.5 || ' KG' \"Peso\" FROM korva_pcp.ficha_tecnica")});
    QCOMPARE(counted.err, QString());
    QCOMPARE(counted.out, QStringLiteral("QTD\tPeso\n3\t2.5 KG\n"));

    const Result session = run({QStringLiteral("--database"), db, QStringLiteral("--user"), QStringLiteral("ana"),
                                QStringLiteral("--company"), QStringLiteral("1"),
                                QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA, "
                                               "SYS_CONTEXT('KORVA', 'USUARIO') USUARIO from dual")});
    QCOMPARE(session.err, QString());
    QCOMPARE(session.out, QStringLiteral("EMPRESA\tUSUARIO\n1\tana\n"));

    // Each bind goes with its value's type, where its place says nothing of it too.
    const Result typed = run({QStringLiteral("--database"), db, QStringLiteral("--param"), QStringLiteral("a=2"),
                              QStringLiteral("--text"), QStringLiteral("1=x"),
                              QStringLiteral("select :a + :a s, decode(:1, NULL, 'nulo', 'x', 'xis', 'outro') d from dual")});
    QCOMPARE(typed.err, QString());
    QCOMPARE(typed.out, QStringLiteral("S\tD\n4\txis\n"));

    const Result failing = run({QStringLiteral("--database"), db,
                                QStringLiteral("insert into korva_pcp.ficha_tecnica (id_ficha_tecnica, tipo) values (1, 'X')")});
    QCOMPARE(failing.status, 1);
    QVERIFY2(failing.err.contains(QLatin1String("ck_ficha_tecnica_tipo"), Qt::CaseInsensitive), qPrintable(failing.err));
}

QTEST_GUILESS_MAIN(TestKorvaSql)
#include "tst_korva_sql.moc"
