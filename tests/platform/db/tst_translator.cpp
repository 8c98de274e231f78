#include "DatabaseError.h"
#include "OracleTranslator.h"

#include <QTest>

using namespace korva::db;

namespace {

// A catalog with the schemas and routines the statements below name.
class TestCatalog : public RoutineCatalog {
public:
    TestCatalog()
    {
        RoutineInfo empresa;
        empresa.name = QStringLiteral("korva.pkg_korva.get_empresa");
        empresa.isFunction = true;
        empresa.body = QStringLiteral("TO_NUMBER(SYS_CONTEXT('KORVA', 'EMPRESA'))");
        m_routines.insert(empresa.name, empresa);
        RoutineInfo twice;
        twice.name = QStringLiteral("korva.pkg_x.dobro");
        twice.isFunction = true;
        twice.parameters = {QStringLiteral("p_valor")};
        twice.body = QStringLiteral(":p_valor + :p_valor");
        m_routines.insert(twice.name, twice);
        RoutineInfo copy;
        copy.name = QStringLiteral("korva_pcp.pkg_ficha_tecnica.copiar");
        copy.parameters = {QStringLiteral("p_origem"), QStringLiteral("p_descricao")};
        copy.body = QStringLiteral("BEGIN NULL; END;");
        m_routines.insert(copy.name, copy);
    }
    const RoutineInfo *findRoutine(const QString &name) const override
    {
        const auto it = m_routines.constFind(name);
        return it == m_routines.constEnd() ? nullptr : &it.value();
    }
    bool isSchema(const QString &name) const override
    {
        return name == QLatin1String("korva") || name == QLatin1String("korva_pcp") || name == QLatin1String("korva_mat");
    }

private:
    QHash<QString, RoutineInfo> m_routines;
};

} // namespace

class TranslatorTest : public QObject {
    Q_OBJECT

private slots:
    void bindVariables_data();
    void bindVariables();
    void outerJoinsKeepEveryOnBehindItsTables();
    void constantConditionOnOptionalTableStaysInOn();
    void decodeMatchesNullWithNull();
    void functionRoutineIsInlinedWithItsArguments();
    void blockBecomesSteps();
    void unsupportedConstructsAreNamed_data();
    void unsupportedConstructsAreNamed();
    void syntaxErrorsAreMarked();
    void translationsAreCachedButPasswordsAreNot();

private:
    TestCatalog m_catalog;
};

void TranslatorTest::bindVariables_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("named twice takes one number")
        << "select :a, :b, :A from dual" << "SELECT ?1 AS \":A\", ?2 AS \":B\", ?1 AS \":A\" FROM dual" << QStringList{"A", "B"};
    QTest::newRow("inside strings and comments nothing is bound")
        << "select ':x' s /* :y */ from dual -- :z\nwhere 1 = :w" << "SELECT ':x' AS s FROM dual WHERE 1 = ?1" << QStringList{"W"};
    QTest::newRow("numeric name")
        << "SELECT nome FROM t WHERE k = :1" << "SELECT nome FROM t WHERE k = ?1" << QStringList{"1"};
    QTest::newRow("empty string literal is null")
        << "select nvl('', 'x') v from dual" << "SELECT coalesce(NULL, 'x') AS v FROM dual" << QStringList{};
    QTest::newRow("quoted display names stay quoted")
        << "SELECT codigo \"Código\" FROM korva_mat.material" << "SELECT codigo AS \"Código\" FROM \"korva_mat.material\" \"material\"" << QStringList{};
    QTest::newRow("null ordering of Oracle")
        << "select a from t order by a, b desc" << "SELECT a FROM t ORDER BY a ASC NULLS LAST, b DESC NULLS FIRST" << QStringList{};
    QTest::newRow("concatenation chain is one call")
        << "select a || ' - ' || b d from t" << "SELECT ora_concat(a, ' - ', b) AS d FROM t" << QStringList{};
    QTest::newRow("delete without FROM")
        << "delete korva.clausula_in where chave = :Chave" << "DELETE FROM \"korva.clausula_in\" WHERE chave = ?1" << QStringList{"CHAVE"};
    QTest::newRow("sequence")
        << "SELECT korva_pcp.sq_ficha_tecnica.NEXTVAL SEQUENCIAL FROM DUAL"
        << "SELECT ora_nextval('korva_pcp.sq_ficha_tecnica') AS SEQUENCIAL FROM DUAL" << QStringList{};
    QTest::newRow("identifier with a hash is quoted")
        << "select (1 + :p) LEVEL#2 from dual" << "SELECT (1 + ?1) AS \"LEVEL#2\" FROM dual" << QStringList{"P"};
}

void TranslatorTest::bindVariables()
{
    QFETCH(QString, oracle);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    const auto t = translator.translate(oracle);
    QCOMPARE(t->kind, Translation::Kind::Statement);
    QCOMPARE(t->sql.text, expected);
    QCOMPARE(t->sql.paramNames, names);
}

void TranslatorTest::outerJoinsKeepEveryOnBehindItsTables()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    // c hangs on b, which hangs on a: the joins must come in that order whatever FROM says.
    const auto t = translator.translate(
        "select a.x from korva.c c, korva.b b, korva.a a where c.k (+) = b.k and b.k (+) = a.k and a.y = 1");
    QCOMPARE(t->sql.text, QStringLiteral("SELECT a.x FROM \"korva.a\" a LEFT JOIN \"korva.b\" b ON b.k = a.k "
                                         "LEFT JOIN \"korva.c\" c ON c.k = b.k WHERE a.y = 1"));
    OracleTranslator postgres(Dialect::Postgres, &m_catalog);
    QVERIFY(postgres.translate("select 1 from t1 a, t2 b, t3 c where c.k (+) = a.k and b.j = a.j")->sql.text.contains(
        QLatin1String("FROM t1 a CROSS JOIN t2 b LEFT JOIN t3 c ON c.k = a.k")));
}

void TranslatorTest::constantConditionOnOptionalTableStaysInOn()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    const auto t = translator.translate("select 1 from t a, u b where b.k (+) = a.k and b.tipo (+) = 'X' and b.z = 2");
    QCOMPARE(t->sql.text, QStringLiteral("SELECT 1 AS \"1\" FROM t a LEFT JOIN u b ON b.k = a.k AND b.tipo = 'X' WHERE b.z = 2"));
}

void TranslatorTest::decodeMatchesNullWithNull()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    QCOMPARE(translator.translate("select decode(a, null, 'n', 1, 'um', 'outro') d from t")->sql.text,
             QStringLiteral("SELECT CASE WHEN a IS NULL THEN 'n' WHEN a IS 1 THEN 'um' ELSE 'outro' END AS d FROM t"));
    OracleTranslator postgres(Dialect::Postgres, &m_catalog);
    QVERIFY(postgres.translate("select decode(a, b, 1) d from t")->sql.text.contains(QLatin1String("a IS NOT DISTINCT FROM b")));
}

void TranslatorTest::functionRoutineIsInlinedWithItsArguments()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    const auto t = translator.translate("select korva.pkg_x.dobro(:v + 1) d, KORVA.PKG_KORVA.Get_Empresa e from dual");
    QCOMPARE(t->sql.paramNames, QStringList{"V"});
    QVERIFY2(t->sql.text.startsWith(QLatin1String("SELECT ((?1 + 1) + (?1 + 1)) AS d, (ora_to_number((SELECT VALUE")), qPrintable(t->sql.text));
}

void TranslatorTest::blockBecomesSteps()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    const auto t = translator.translate(
        "\nbegin\n  if (:flag = 1) then\n    update t set a = :v where id = :id;\n  else\n    delete t where id = :id;\n"
        "  end if;\n  korva_pcp.pkg_ficha_tecnica.copiar(:id, 'x');\nend;    ");
    QCOMPARE(t->kind, Translation::Kind::Block);
    QCOMPARE(t->steps.size(), size_t(2));
    const BlockStep &branch = t->steps[0];
    QCOMPARE(branch.kind, BlockStep::Kind::If);
    QCOMPARE(branch.sql.paramNames, QStringList{"FLAG"});
    QCOMPARE(branch.thenSteps.front().sql.paramNames, (QStringList{"V", "ID"}));
    QCOMPARE(branch.elseSteps.front().sql.text, QStringLiteral("DELETE FROM t WHERE id = ?1"));
    QCOMPARE(t->steps[1].kind, BlockStep::Kind::Call);
    QCOMPARE(t->steps[1].routine, QStringLiteral("korva_pcp.pkg_ficha_tecnica.copiar"));
}

void TranslatorTest::unsupportedConstructsAreNamed_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("named");
    QTest::newRow("model clause") << "select a from t MODEL dimension by (a) measures (b) rules ()" << "MODEL";
    QTest::newRow("pivot") << "select * from t pivot (sum(a) for b in (1))" << "pivot";
    QTest::newRow("connect by without prior") << "select a from t connect by a = b" << "CONNECT BY without PRIOR";
    QTest::newRow("outer join inside or") << "select 1 from t a, u b where b.k (+) = a.k or a.z = 1" << "(+) inside OR";
    QTest::newRow("outer join on both sides") << "select 1 from t a, u b where b.k (+) = a.k (+)" << "(+) on two tables";
    QTest::newRow("outer join on every table") << "select 1 from t a where a.k (+) = 1" << "(+) on every table";
    QTest::newRow("outer join both ways") << "select 1 from t a, u b where b.k (+) = a.k and a.j (+) = b.j" << "both ways";
    QTest::newRow("unqualified outer join") << "select 1 from t a, u b where k (+) = a.k" << "unqualified column k";
    QTest::newRow("rownum") << "select a from t where rownum = 1" << "rownum";
    QTest::newRow("ansi join") << "select a from t join u on t.k = u.k" << "join";
    QTest::newRow("hierarchy over a join") << "select 1 from t a, u b start with a.p is null connect by prior a.k = a.p" << "CONNECT BY over a join";
    QTest::newRow("merge") << "merge into t using u on (1 = 1)" << "merge";
    QTest::newRow("level outside a hierarchy") << "select level from dual" << "LEVEL outside";
    QTest::newRow("unknown package routine") << "select korva.pkg_nada.x(1) from dual" << "unknown routine korva.pkg_nada.x";
}

void TranslatorTest::unsupportedConstructsAreNamed()
{
    QFETCH(QString, oracle);
    QFETCH(QString, named);
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    try {
        translator.translate(oracle);
        QFAIL("translated without error");
    } catch (const TranslationError &e) {
        QVERIFY2(e.message().contains(named, Qt::CaseInsensitive), qPrintable(e.message()));
    }
}

void TranslatorTest::syntaxErrorsAreMarked()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    QVERIFY_THROWS_EXCEPTION(SqlSyntaxError, translator.translate("selec a from t"));
    QVERIFY_THROWS_EXCEPTION(SqlSyntaxError, translator.translate("select a from"));
    QVERIFY_THROWS_EXCEPTION(TranslationError, translator.translate("select 'unterminated from t"));
}

void TranslatorTest::translationsAreCachedButPasswordsAreNot()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    const auto first = translator.translate("select a from t");
    QCOMPARE(translator.translate("select a from t").get(), first.get());
    const auto role = translator.translate("SET ROLE KORVA_USER IDENTIFIED BY 9ABC");
    QCOMPARE(role->kind, Translation::Kind::SetRole);
    QCOMPARE(role->rolePassword, QStringLiteral("9ABC"));
    QVERIFY(translator.translate("SET ROLE KORVA_USER IDENTIFIED BY 9ABC").get() != role.get());
}

QTEST_GUILESS_MAIN(TranslatorTest)
#include "tst_translator.moc"
