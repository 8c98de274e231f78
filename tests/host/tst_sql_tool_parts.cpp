#include <BindOption.h>
#include <DatabaseUri.h>
#include <RowPrinter.h>
#include <SqlScript.h>
#include <SqlToolOptions.h>
#include <UsageError.h>

#include <Cursor.h>
#include <SqlToken.h>

#include <QDateTime>
#include <QtTest>

using namespace korva::sqltool;

// The pieces of korva-sql that work without a database.
class TestSqlToolParts : public QObject {
    Q_OBJECT

private slots:
    void formatsNumbers_data();
    void formatsNumbers();
    void formatsValues_data();
    void formatsValues();
    void printsHeaderAndRows();

    void readsNumbers_data();
    void readsNumbers();

    void splitsScripts_data();
    void splitsScripts();
    void classifiesStatements_data();
    void classifiesStatements();
    void dropsTerminator_data();
    void dropsTerminator();

    void parsesOptions();
    void bindNamesAreTheStatementsNames_data();
    void bindNamesAreTheStatementsNames();
    void postgresUriHidesPassword();
};

namespace {

// A cursor over rows held in memory.
class RowsCursor : public korva::db::Cursor {
public:
    RowsCursor(QStringList names, QList<QVariantList> rows) : m_rows(std::move(rows))
    {
        for (const QString &name : names)
            m_columns.push_back({name, korva::db::FieldKind::Unknown, {}});
    }
    int columnCount() const override { return int(m_columns.size()); }
    const korva::db::ColumnInfo &column(int index) const override { return m_columns[size_t(index)]; }
    bool next() override { return ++m_row < m_rows.size(); }
    QVariant value(int index) const override { return m_rows.at(m_row).at(index); }

private:
    std::vector<korva::db::ColumnInfo> m_columns;
    QList<QVariantList> m_rows;
    qsizetype m_row = -1;
};

} // namespace

void TestSqlToolParts::formatsNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("two and a half") << 2.5 << "2.5";
    QTest::newRow("negative") << -0.125 << "-0.125";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("binary noise rounds away") << 0.1 + 0.2 << "0.3";
    QTest::newRow("fifteen digits") << 123456789.012345 << "123456789.012345";
    QTest::newRow("1e20 in full") << 1e20 << "100000000000000000000";
    QTest::newRow("1e21 as exponent") << 1e21 << "1e+21";
    QTest::newRow("small") << 0.000001 << "0.000001";
    QTest::newRow("smaller as exponent") << 1.5e-7 << "1.5e-7";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
}

void TestSqlToolParts::formatsNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(RowPrinter::formatNumber(value), text);
}

void TestSqlToolParts::formatsValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("null text") << QVariant(QMetaType(QMetaType::QString)) << "";
    QTest::newRow("integer") << QVariant(qlonglong(42)) << "42";
    QTest::newRow("double") << QVariant(2.5) << "2.5";
    QTest::newRow("whole double") << QVariant(3.0) << "3";
    QTest::newRow("text") << QVariant(QStringLiteral("Ficha Técnica")) << "Ficha Técnica";
    QTest::newRow("tab newline return") << QVariant(QStringLiteral("a\tb\nc\rd")) << "a\\tb\\nc\\rd";
    QTest::newRow("backslashes stay") << QVariant(QStringLiteral("\\\\srv\\fichas\\FT-1.pdf"))
                                      << "\\\\srv\\fichas\\FT-1.pdf";
    QTest::newRow("midnight is a date")
        << QVariant(QDateTime(QDate(2026, 12, 15), QTime(0, 0))) << "15/12/2026";
    QTest::newRow("date with time")
        << QVariant(QDateTime(QDate(2026, 1, 2), QTime(8, 5, 9))) << "02/01/2026 08:05:09";
    QTest::newRow("blob") << QVariant(QByteArray("%PDF-1.4", 8)) << "<blob 8 bytes>";
    QTest::newRow("empty blob") << QVariant(QByteArray("", 0)) << "<blob 0 bytes>";
}

void TestSqlToolParts::formatsValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(RowPrinter::formatValue(value), text);
}

void TestSqlToolParts::printsHeaderAndRows()
{
    RowsCursor cursor({"CODIGO", "DESCRICAO", "FATOR"},
                      {{qlonglong(1), QStringLiteral("Mesa"), 1.0},
                       {qlonglong(2), QVariant(), 0.5}});
    QCOMPARE(RowPrinter::print(cursor), QByteArray("CODIGO\tDESCRICAO\tFATOR\n1\tMesa\t1\n2\t\t0.5\n"));
}

void TestSqlToolParts::readsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("number"); // invalid: not a number

    QTest::newRow("integer") << "42" << QVariant(qlonglong(42));
    QTest::newRow("leading zeros") << "007" << QVariant(qlonglong(7));
    QTest::newRow("negative") << "-3" << QVariant(qlonglong(-3));
    QTest::newRow("decimal") << "2.5" << QVariant(2.5);
    QTest::newRow("whole decimal") << "2.0" << QVariant(qlonglong(2));
    QTest::newRow("exponent") << "1e3" << QVariant(qlonglong(1000));
    QTest::newRow("point first") << ".5" << QVariant(0.5);
    QTest::newRow("beyond 2^53 stays double") << "1e20" << QVariant(1e20);
    QTest::newRow("comma decimal is text") << "2,5" << QVariant();
    QTest::newRow("group separator is text") << "1,000" << QVariant();
    QTest::newRow("spaces are text") << " 1" << QVariant();
    QTest::newRow("word") << "abc" << QVariant();
    QTest::newRow("inf") << "inf" << QVariant();
    QTest::newRow("nan") << "nan" << QVariant();
    QTest::newRow("overflow") << "1e400" << QVariant();
    QTest::newRow("empty") << "" << QVariant();
    QTest::newRow("hex") << "0x10" << QVariant();
}

void TestSqlToolParts::readsNumbers()
{
    QFETCH(QString, text);
    QFETCH(QVariant, number);

    const std::optional<QVariant> read = BindOption::readNumber(text);
    QCOMPARE(read.has_value(), number.isValid());
    if (read) {
        QCOMPARE(read->typeId(), number.typeId());
        QCOMPARE(*read, number);
    }
    BindOption asText{QStringLiteral("v"), text, true};
    QCOMPARE(asText.boundValue(), QVariant(text));
}

void TestSqlToolParts::splitsScripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QList<int>>("lines");

    QTest::newRow("two statements") << "SELECT 1 FROM dual\n/\nSELECT 2 FROM dual\n/\n"
        << QStringList{"SELECT 1 FROM dual", "SELECT 2 FROM dual"} << QList<int>{1, 3};
    QTest::newRow("last without slash") << "DELETE FROM t\n/\n\nUPDATE t SET a = 1\n"
        << QStringList{"DELETE FROM t", "\nUPDATE t SET a = 1\n"} << QList<int>{1, 4};
    QTest::newRow("blank and comment-only skipped") << "\n/\n-- nothing\n/\n/* x */\n/\nSELECT 1 FROM dual"
        << QStringList{"SELECT 1 FROM dual"} << QList<int>{7};
    QTest::newRow("slash with blanks and CRLF") << "SELECT 1 FROM dual\r\n  /  \r\nSELECT 2 FROM dual\r\n"
        << QStringList{"SELECT 1 FROM dual\r", "SELECT 2 FROM dual\r\n"} << QList<int>{1, 3};
    QTest::newRow("division stays") << "SELECT 4\n/ 2 FROM dual\n/\n"
        << QStringList{"SELECT 4\n/ 2 FROM dual"} << QList<int>{1};
    QTest::newRow("block keeps its lines") << "BEGIN\n  NULL;\nEND;\n/\n"
        << QStringList{"BEGIN\n  NULL;\nEND;"} << QList<int>{1};
}

void TestSqlToolParts::splitsScripts()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QFETCH(QList<int>, lines);

    QStringList texts;
    QList<int> starts;
    for (const SqlScript::Statement &statement : SqlScript::split(script)) {
        texts << statement.text;
        starts << statement.line;
    }
    QCOMPARE(texts, statements);
    QCOMPARE(starts, lines);
}

void TestSqlToolParts::classifiesStatements_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("query");

    QTest::newRow("select") << "select 1 from dual" << "SELECT" << true;
    QTest::newRow("tag comment") << "/*PRG#7206*/ SELECT * FROM t" << "SELECT" << true;
    QTest::newRow("line comment") << "-- list\nWITH x AS (SELECT 1 FROM dual) SELECT * FROM x" << "WITH" << true;
    QTest::newRow("parenthesis") << "( (SELECT 1 FROM dual) )" << "SELECT" << true;
    QTest::newRow("update") << "UPDATE t SET a = 1" << "UPDATE" << false;
    QTest::newRow("block") << "  begin korva.pkg_korva.set_empresa(1); end;" << "BEGIN" << false;
    QTest::newRow("selection is not select") << "SELECTION" << "SELECTION" << false;
    QTest::newRow("nothing") << "/* only */" << "" << false;
}

void TestSqlToolParts::classifiesStatements()
{
    QFETCH(QString, statement);
    QFETCH(QString, keyword);
    QFETCH(bool, query);
    QCOMPARE(SqlScript::firstKeyword(statement), keyword);
    QCOMPARE(SqlScript::isQuery(statement), query);
}

void TestSqlToolParts::dropsTerminator_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("sent");

    QTest::newRow("select") << "SELECT 1 FROM dual;  \n" << "SELECT 1 FROM dual";
    QTest::newRow("no terminator") << "SELECT 1 FROM dual" << "SELECT 1 FROM dual";
    QTest::newRow("only one dropped") << "DELETE FROM t;;" << "DELETE FROM t;";
    QTest::newRow("block keeps END;") << "BEGIN NULL; END;" << "BEGIN NULL; END;";
    QTest::newRow("declare block") << "DECLARE x NUMBER; BEGIN NULL; END;" << "DECLARE x NUMBER; BEGIN NULL; END;";
}

void TestSqlToolParts::dropsTerminator()
{
    QFETCH(QString, statement);
    QFETCH(QString, sent);
    QCOMPARE(SqlScript::withoutTerminator(statement), sent);
}

void TestSqlToolParts::parsesOptions()
{
    const SqlToolOptions options = SqlToolOptions::parse(
        {"--database=sqlite:/tmp/a.sqlite", "--user", "ANA", "--company=2", "--param", "id=10",
         "--text", "code=007", "--param", "note=", "--", "-- comment\nSELECT 1 FROM dual"});

    QCOMPARE(options.database.engine(), DatabaseUri::Engine::Sqlite);
    QCOMPARE(options.database.sqlitePath(), QStringLiteral("/tmp/a.sqlite"));
    QCOMPARE(options.user, QStringLiteral("ANA"));
    QCOMPARE(options.company.value(), QVariant(qlonglong(2)));
    QCOMPARE(options.binds.size(), size_t(3));
    QCOMPARE(options.binds[0].boundValue(), QVariant(qlonglong(10)));
    QCOMPARE(options.binds[1].boundValue(), QVariant(QStringLiteral("007")));
    QCOMPARE(options.binds[2].boundValue(), QVariant(QString()));
    QCOMPARE(options.statement, QStringLiteral("-- comment\nSELECT 1 FROM dual"));
    QVERIFY(!options.createSchema && !options.loadDemo && !options.help);

    const SqlToolOptions demo = SqlToolOptions::parse(
        {"--database", "sqlite:x", "--create-schema", "--load-demo", "--size", "12", "--seed", "99"});
    QVERIFY(demo.createSchema && demo.loadDemo && !demo.runsStatements());
    QCOMPARE(demo.demo.sheets, 12);
    QCOMPARE(demo.demo.seed, quint32(99));

    // --help wins over what follows it, not over an error before it.
    QVERIFY(SqlToolOptions::parse({"-h", "--unknown"}).help);
    QVERIFY_THROWS_EXCEPTION(UsageError, SqlToolOptions::parse({"--unknown", "-h"}));
}

void TestSqlToolParts::bindNamesAreTheStatementsNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("word") << "codigo" << true;
    QTest::newRow("number, as the error dialog binds") << "1" << true;
    QTest::newRow("number after a colon") << ":12" << true;
    QTest::newRow("accented letters") << "ação" << true;
    QTest::newRow("hash and dollar inside") << "_level#2$" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("colon alone") << ":" << false;
    QTest::newRow("two colons") << "::v" << false;
    QTest::newRow("hash first") << "#v" << false;
    QTest::newRow("minus inside") << "v-1" << false;
    QTest::newRow("blank inside") << "a b" << false;
}

// A name is taken exactly when a statement reads ":name" as that one bind variable.
void TestSqlToolParts::bindNamesAreTheStatementsNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const QString bare = name.startsWith(u':') ? name.mid(1) : name;
    const QStringList inStatement = korva::db::bindVariableNames(QStringLiteral("SELECT :") + bare + QStringLiteral(" FROM dual"));
    QCOMPARE(inStatement == QStringList{bare}, accepted);

    const QStringList arguments{"--database=sqlite:x", "--text", name + QStringLiteral("=v"), "SELECT 1 FROM dual"};
    if (!accepted) {
        QVERIFY_THROWS_EXCEPTION(UsageError, SqlToolOptions::parse(arguments));
        return;
    }
    const SqlToolOptions options = SqlToolOptions::parse(arguments);
    QCOMPARE(options.binds.size(), size_t(1));
    QCOMPARE(options.binds[0].name, bare);
}

void TestSqlToolParts::postgresUriHidesPassword()
{
    const DatabaseUri uri = DatabaseUri::parse(QStringLiteral("postgresql://korva:s3cret@db.local:5433/erp"));
    QCOMPARE(uri.engine(), DatabaseUri::Engine::Postgres);
    QCOMPARE(uri.userName(), QStringLiteral("korva"));
    QCOMPARE(uri.password(), QStringLiteral("s3cret"));
    QCOMPARE(uri.host(), QStringLiteral("db.local"));
    QCOMPARE(uri.port(), 5433);
    QCOMPARE(uri.databaseName(), QStringLiteral("erp"));
    QCOMPARE(uri.displayText(), QStringLiteral("postgresql://korva@db.local:5433/erp"));

    const DatabaseUri socket = DatabaseUri::parse(QStringLiteral("postgresql://postgres@/korva?host=/tmp/pg"));
    QCOMPARE(socket.host(), QStringLiteral("/tmp/pg"));
    QCOMPARE(socket.displayText(), QStringLiteral("postgresql://postgres@/korva?host=/tmp/pg"));
}

QTEST_GUILESS_MAIN(TestSqlToolParts)
#include "tst_sql_tool_parts.moc"
