/*
 * Gives Oracle statements to an OracleTranslator and compares the SQL text, bind names or block
 * steps that come back, for SQLite and for PostgreSQL. No database is involved: TestCatalog
 * supplies the schemas and routines, and the translator gets a pointer to it. Most expected texts
 * are exact down to spaces and quotes. Table-driven tests pair an Oracle text with its
 * translation, a fragment of an error or a flag. Each test makes its own translator over the
 * catalog, which does not change after construction.
 */
#include "DatabaseError.h"
#include "OracleTranslator.h"

#include <QTest>

using namespace korva::db;

namespace {

// A catalog with the schemas and routines the statements below name.
class TestCatalog : public RoutineCatalog {
public:
    // The keys are lower case with schema, package and routine joined by dots; lookups are exact,
    // so a name written in capitals has to be lowered before it is asked for.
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
        // Routines the engine has itself (PostgreSQL functions and procedures).
        RoutineInfo value;
        value.name = QStringLiteral("korva.pkg_nativo.valor");
        value.isFunction = true;
        // A nativeName is set in place of a body: the call goes to this name and nothing is
        // inlined.
        value.nativeName = QStringLiteral("korva.pkg_nativo__valor");
        m_routines.insert(value.name, value);
        RoutineInfo store;
        store.name = QStringLiteral("korva.pkg_nativo.grava");
        store.parameters = {QStringLiteral("p_valor")};
        store.nativeName = QStringLiteral("korva.pkg_nativo__grava");
        m_routines.insert(store.name, store);
    }
    // Gives a pointer into the hash, or null for an unknown name. It stays valid because the
    // constructor is the one place that inserts.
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
    void blockUndoneAsWholeWhenAWriteMayBeFollowed_data();
    void blockUndoneAsWholeWhenAWriteMayBeFollowed();
    void unsupportedConstructsAreNamed_data();
    void unsupportedConstructsAreNamed();
    void syntaxErrorsAreMarked();
    void translationsAreCachedButPasswordsAreNot();
    void cacheFollowsTextsChangedInPlace();
    void postgresText_data();
    void postgresText();
    void postgresHierarchyWalksWithItsOwnFunctions();
    void postgresBlockCallsTheProcedure();

private:
    TestCatalog m_catalog;
};

// Each row gives the Oracle text, the exact SQLite text and the bind names in number order, where
// the first name belongs to ?1.
void TranslatorTest::bindVariables_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");

    // Bind names are compared without case and listed in capitals, so :a and :A share ?1. A bind
    // selected without an alias gets its own text as column name.
    QTest::newRow("named twice takes one number")
        << "select :a, :b, :A from dual" << "SELECT ?1 AS \":A\", ?2 AS \":B\", ?1 AS \":A\" FROM dual" << QStringList{"A", "B"};
    QTest::newRow("inside strings and comments nothing is bound")
        << "select ':x' s /* :y */ from dual -- :z\nwhere 1 = :w" << "SELECT ':x' AS s FROM dual WHERE 1 = ?1" << QStringList{"W"};
    QTest::newRow("numeric name")
        << "SELECT nome FROM t WHERE k = :1" << "SELECT nome FROM t WHERE k = ?1" << QStringList{"1"};
    // Oracle treats an empty string as null, so '' is written as NULL and nvl yields 'x'.
    QTest::newRow("empty string literal is null")
        << "select nvl('', 'x') v from dual" << "SELECT coalesce(NULL, 'x') AS v FROM dual" << QStringList{};
    // Schema and table become one quoted SQLite name with a dot. The table's own name is added as
    // alias, so columns qualified with it still resolve.
    QTest::newRow("quoted display names stay quoted")
        << "SELECT codigo \"Código\" FROM korva_mat.material" << "SELECT codigo AS \"Código\" FROM \"korva_mat.material\" \"material\"" << QStringList{};
    // The engine, not the translator, knows the columns: a quoted name goes on as a name.
    QTest::newRow("quoted names in a filter and an order stay names")
        << "select id from t where \"NOPE\" = 'NOPE' order by \"Nome\""
        << "SELECT id FROM t WHERE \"NOPE\" = 'NOPE' ORDER BY \"Nome\" ASC NULLS LAST" << QStringList{};
    // Oracle sorts nulls as the largest value and SQLite as the smallest, so the place of nulls is
    // spelled out for each direction.
    QTest::newRow("null ordering of Oracle")
        << "select a from t order by a, b desc" << "SELECT a FROM t ORDER BY a ASC NULLS LAST, b DESC NULLS FIRST" << QStringList{};
    // Oracle's || skips nulls where SQLite's gives null for the whole chain; one function call
    // takes the three parts together.
    QTest::newRow("concatenation chain is one call")
        << "select a || ' - ' || b d from t" << "SELECT ora_concat(a, ' - ', b) AS d FROM t" << QStringList{};
    QTest::newRow("delete without FROM")
        << "delete korva.clausula_in where chave = :Chave" << "DELETE FROM \"korva.clausula_in\" WHERE chave = ?1" << QStringList{"CHAVE"};
    QTest::newRow("sequence")
        << "SELECT korva_pcp.sq_ficha_tecnica.NEXTVAL SEQUENCIAL FROM DUAL"
        << "SELECT ora_nextval('korva_pcp.sq_ficha_tecnica') AS SEQUENCIAL FROM DUAL" << QStringList{};
    // A # cannot stand in a plain SQLite name, so the quotes are needed for the alias to parse.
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
    // An ON may refer only to tables already joined on its left, so a comes first although FROM
    // lists it last. The filter on a has no (+) and stays in WHERE.
    QCOMPARE(t->sql.text, QStringLiteral("SELECT a.x FROM \"korva.a\" a LEFT JOIN \"korva.b\" b ON b.k = a.k "
                                         "LEFT JOIN \"korva.c\" c ON c.k = b.k WHERE a.y = 1"));
    OracleTranslator postgres(Dialect::Postgres, &m_catalog);
    // PostgreSQL binds JOIN tighter than a comma: with t1 a, t2 b LEFT JOIN t3 c, the ON could not
    // see a. CROSS JOIN puts a and b on the left of the join together.
    QVERIFY(postgres.translate("select 1 from t1 a, t2 b, t3 c where c.k (+) = a.k and b.j = a.j")->sql.text.contains(
        QLatin1String("FROM t1 a CROSS JOIN t2 b LEFT JOIN t3 c ON c.k = a.k")));
}

void TranslatorTest::constantConditionOnOptionalTableStaysInOn()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    const auto t = translator.translate("select 1 from t a, u b where b.k (+) = a.k and b.tipo (+) = 'X' and b.z = 2");
    // The condition b.tipo (+) = 'X' decides which rows of b match and goes to ON; in WHERE it
    // would drop the rows of a that found no b. The one on b.z carries no (+) and filters after
    // the join.
    QCOMPARE(t->sql.text, QStringLiteral("SELECT 1 AS \"1\" FROM t a LEFT JOIN u b ON b.k = a.k AND b.tipo = 'X' WHERE b.z = 2"));
}

void TranslatorTest::decodeMatchesNullWithNull()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    // DECODE takes null as equal to null, which = never does. SQLite's IS compares that way, so a
    // IS 1 is false, not null, when a is null.
    QCOMPARE(translator.translate("select decode(a, null, 'n', 1, 'um', 'outro') d from t")->sql.text,
             QStringLiteral("SELECT CASE WHEN a IS NULL THEN 'n' WHEN a IS 1 THEN 'um' ELSE 'outro' END AS d FROM t"));
    OracleTranslator postgres(Dialect::Postgres, &m_catalog);
    // PostgreSQL has no IS between two arbitrary values; IS NOT DISTINCT FROM is its null-matching
    // comparison.
    QVERIFY(postgres.translate("select decode(a, b, 1) d from t")->sql.text.contains(QLatin1String("a IS NOT DISTINCT FROM b")));
}

void TranslatorTest::functionRoutineIsInlinedWithItsArguments()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    const auto t = translator.translate("select korva.pkg_x.dobro(:v + 1) d, KORVA.PKG_KORVA.Get_Empresa e from dual");
    QCOMPARE(t->sql.paramNames, QStringList{"V"});
    // The argument ?1 + 1 replaces p_valor at both places, in parentheses so that operators around
    // it cannot regroup it: with v = 2 the result is 6. The second call is found despite its
    // capitals and missing parentheses, and the compare stops inside its text.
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
    // Each step has its own bind list and starts numbering at 1: id is second here, after V, but
    // ?1 in the delete of the other branch.
    QCOMPARE(branch.thenSteps.front().sql.paramNames, (QStringList{"V", "ID"}));
    QCOMPARE(branch.elseSteps.front().sql.text, QStringLiteral("DELETE FROM t WHERE id = ?1"));
    QCOMPARE(t->steps[1].kind, BlockStep::Kind::Call);
    QCOMPARE(t->steps[1].routine, QStringLiteral("korva_pcp.pkg_ficha_tecnica.copiar"));
}

void TranslatorTest::blockUndoneAsWholeWhenAWriteMayBeFollowed_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("undoAsWhole");

    const QString update = QStringLiteral(" update t set a = :v where id = :id; ");
    QTest::newRow("one update") << update << false;
    // One branch runs, not both, so the two writes count as one.
    QTest::newRow("an update in each branch of an IF on binds")
        << "if (:flag = 1) then" + update + "else delete t where id = :id; end if;" << false;
    QTest::newRow("an IF the engine decides, then one update")
        << "if exists (select 1 from t where id = :id) then" + update + "end if;" << false;
    QTest::newRow("a SELECT INTO, then one update") << "select a into :v from t where id = :id;" + update << false;
    QTest::newRow("an update, then NULL") << update + "null;" << false;
    QTest::newRow("an update in one branch, NULL in the other") << "if (:flag = 1) then" + update + "else null; end if;" << false;
    QTest::newRow("two updates") << update + update << true;
    // A bind condition after a write is enough for undoing as a whole, even with a branch that
    // does nothing.
    QTest::newRow("an update, then an IF on binds") << update + "if (:flag = 1) then null; end if;" << true;
    QTest::newRow("an update in a branch, then another after the IF")
        << "if (:flag = 1) then" + update + "end if;" + update << true;
    QTest::newRow("an update, then a SELECT INTO") << update + "select a into :v from t where id = :id;" << true;
    QTest::newRow("an update, then raise_application_error") << update + "raise_application_error(-20001, 'x');" << true;
    // A routine counts as a write that may be followed by a failure, whatever its body holds: that
    // of copiar is just NULL.
    QTest::newRow("a routine of the catalog") << QStringLiteral("korva_pcp.pkg_ficha_tecnica.copiar(:id, 'x');") << true;
}

// A block that may fail after it wrote runs behind a savepoint; one whose only write is
// its last statement is left as it is (a failing statement leaves nothing of itself).
void TranslatorTest::blockUndoneAsWholeWhenAWriteMayBeFollowed()
{
    QFETCH(QString, body);
    QFETCH(bool, undoAsWhole);
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    const auto t = translator.translate(QStringLiteral("begin ") + body + QStringLiteral(" end;"));
    QCOMPARE(t->kind, Translation::Kind::Block);
    QCOMPARE(t->undoAsWhole, undoAsWhole);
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
    // With each table marked optional to the other, there is none to start the joins from.
    QTest::newRow("outer join both ways") << "select 1 from t a, u b where b.k (+) = a.k and a.j (+) = b.j" << "both ways";
    // Without a prefix, k might belong to either table, and the translator has no column list to
    // decide by.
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
    // A password may start with a digit; 9ABC must be read whole, not as the number 9 and a name.
    QCOMPARE(role->rolePassword, QStringLiteral("9ABC"));
    // The first result is still held, so its address cannot be reused; a different one means the
    // text with the password was translated anew and not kept.
    QVERIFY(translator.translate("SET ROLE KORVA_USER IDENTIFIED BY 9ABC").get() != role.get());
}

// The cache finds a text by its shared data first: a caller's text changed in place
// after a lookup is a text of its own.
void TranslatorTest::cacheFollowsTextsChangedInPlace()
{
    OracleTranslator translator(Dialect::Sqlite, &m_catalog);
    QString text = QStringLiteral("select a from t where b = :b");
    // Gives the text its own writable data; a string literal's data is static and read-only.
    text.detach();
    const auto first = translator.translate(text);
    QCOMPARE(translator.translate(text).get(), first.get());
    text[7] = u'c'; // the cache still holds the old data: this detaches
    const auto changed = translator.translate(text);
    QVERIFY(changed.get() != first.get());
    QVERIFY2(changed->sql.text.contains(QLatin1String(" c "), Qt::CaseInsensitive), qPrintable(changed->sql.text));
    QVERIFY(!changed->sql.text.contains(QLatin1String(" a "), Qt::CaseInsensitive));
    const QString copy = QStringLiteral("select a from t where b = :b") + QString();
    QCOMPARE(translator.translate(copy).get(), first.get()); // equal text, other data
    const QString lines = QStringList{QStringLiteral("select a from t"), QStringLiteral("where b = :b")}.join(u' ');
    // Built from two pieces at run time, so only the content can match; the lookup has to fall
    // back on comparing text.
    QCOMPARE(translator.translate(lines).get(), first.get());
    QCOMPARE(first->sql.paramNames, QStringList{QStringLiteral("B")});
}

void TranslatorTest::postgresText_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");

    // Columns are wrapped in ora_text before joining; the literal ' ' is text already and is left
    // as it is. Only the table part is quoted, as the schema stays a real schema.
    QTest::newRow("values joined to text become text first")
        << "select f.fator || ' ' || f.unidade d from korva.f f"
        << "SELECT ora_concat(ora_text(f.fator), ' ', ora_text(f.unidade)) AS d FROM korva.\"f\" f" << QStringList{};
    // Unlike the SQLite text, a repeated bind takes a new number each time, and its name is listed
    // again, so A has to be supplied for $1 and $2.
    QTest::newRow("a name used twice takes a number at each place")
        << "select :a r from t where k = :a" << "SELECT $1 AS r FROM t WHERE k = $2" << QStringList{"A", "A"};
    // PostgreSQL divides integers to an integer: with a = 2, 3 / 2 would give 1. The cast to
    // numeric gives 1.5, as Oracle does.
    QTest::newRow("numbers divide as numbers")
        << "select (a + 1) / 2 q from t" << "SELECT ((a + 1))::numeric / 2 AS q FROM t" << QStringList{};
    // Oracle stores plain names in capitals and PostgreSQL in lower case, so a quoted name in
    // capitals is lowered; Código has mixed case and keeps its spelling.
    QTest::newRow("quoted upper-case names are the plain names")
        << "select \"DESCRICAO\", \"LEVEL#2\" from t order by \"Código\""
        << "SELECT \"descricao\", \"level#2\" FROM t ORDER BY \"Código\" ASC NULLS LAST" << QStringList{};
    QTest::newRow("unnamed expression")
        << "select count(1) from t" << "SELECT count(1) AS \"count(1)\" FROM t" << QStringList{};
    QTest::newRow("schema, table and column")
        << "select korva_mat.material.nome from korva_mat.material"
        << "SELECT \"material\".nome FROM korva_mat.\"material\" \"material\"" << QStringList{};
    QTest::newRow("a subquery is given a name")
        << "select * from (select a from t)" << "SELECT * FROM (SELECT a FROM t) ora_q1" << QStringList{};
    QTest::newRow("functions with Oracle's behaviour")
        << "select to_number(a) n, upper(b) u, rpad(c, 2) r, trunc(d) t, instr(e, 'x') i, greatest(1, 2) g from t"
        << "SELECT ora_to_number(a) AS n, ora_upper(b) AS u, ora_rpad(c, 2) AS r, ora_trunc(d) AS t, "
           "ora_instr(e, 'x') AS i, ora_greatest(1, 2) AS g FROM t"
        << QStringList{};
    // Oracle allows a call without parentheses; PostgreSQL would read the name as a column, so ()
    // is added.
    QTest::newRow("package function of the engine, without parentheses")
        << "select korva.pkg_nativo.valor v from dual" << "SELECT korva.pkg_nativo__valor() AS v FROM dual"
        << QStringList{};
    // LOCALTIMESTAMP(0) has no fractions of a second, like an Oracle DATE.
    QTest::newRow("sequence, clock and context")
        << "select korva_pcp.sq_x.nextval s, sysdate d, sys_context('KORVA', 'EMPRESA') e from dual"
        << "SELECT nextval('korva_pcp.sq_x') AS s, LOCALTIMESTAMP(0) AS d, ora_sys_context('KORVA', 'EMPRESA') AS e "
           "FROM dual"
        << QStringList{};
}

// The statements for PostgreSQL: what differs from the SQLite text.
void TranslatorTest::postgresText()
{
    QFETCH(QString, oracle);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    OracleTranslator translator(Dialect::Postgres, &m_catalog);
    const auto t = translator.translate(oracle);
    QCOMPARE(t->sql.text, expected);
    QCOMPARE(t->sql.paramNames, names);
}

void TranslatorTest::postgresHierarchyWalksWithItsOwnFunctions()
{
    OracleTranslator translator(Dialect::Postgres, &m_catalog);
    const QString text = translator.translate("select level, id from t start with pai is null connect by prior id = pai")
                             ->sql.text;
    // The path lists the visited ids between slashes, so a search for /1/ cannot match inside
    // /11/; quote_nullable keeps a null id from making the path null.
    QVERIFY2(text.contains(QLatin1String("'/' || quote_nullable(\"t\".id) || '/'")), qPrintable(text));
    // Without NOCYCLE the check function must give 1 for the walk to go on; with NOCYCLE below,
    // strpos = 0 simply skips a row whose id is already on the path.
    QVERIFY2(text.contains(QLatin1String("ora_connect_by_check(ora_h1.ora_path, '/' || quote_nullable(\"t\".id) || '/') = 1")),
             qPrintable(text));
    const QString noCycle = translator.translate("select id from t start with pai is null connect by nocycle prior id = pai")
                                ->sql.text;
    QVERIFY2(noCycle.contains(QLatin1String("strpos(ora_h1.ora_path, '/' || quote_nullable(\"t\".id) || '/') = 0")),
             qPrintable(noCycle));
}

void TranslatorTest::postgresBlockCallsTheProcedure()
{
    OracleTranslator translator(Dialect::Postgres, &m_catalog);
    const auto t = translator.translate("BEGIN korva.pkg_nativo.grava(:v * 2); END;");
    QCOMPARE(t->steps.size(), size_t(1));
    // The engine has this routine itself, so the step is a statement to execute and not a Call
    // step as for copiar in the SQLite block; the argument expression stays inside it.
    QCOMPARE(t->steps[0].kind, BlockStep::Kind::Exec);
    QCOMPARE(t->steps[0].sql.text, QStringLiteral("CALL korva.pkg_nativo__grava($1 * 2)"));
    QCOMPARE(t->steps[0].sql.paramNames, QStringList{"V"});
}

QTEST_GUILESS_MAIN(TranslatorTest)
#include "tst_translator.moc"
