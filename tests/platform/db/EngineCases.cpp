/*
 * Holds the table-driven cases that the SQL engine tests share, and the helpers that turn an
 * engine's answer into one comparable text. The add functions declare columns and push rows into
 * the QtTest data table of the test being set up, so they belong in a test's data function, and
 * the test then fetches the columns by name. engineRows runs a query and renders each cell with
 * engineValueText; engineRefusal wraps it for statements that are expected to fail. Where a case
 * names a bind, the running test has to supply it under that same name.
 */
#include "EngineCases.h"

#include "Cursor.h"
#include "Database.h"
#include "DatabaseError.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>

namespace korva::test {

QString engineValueText(const QVariant &value)
{
    // Null has to be tested first: a null variant can still carry a type, and a null double would
    // otherwise be written as 0.
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // QString::number keeps six significant digits by default and drops trailing zeros, so a sum
    // of 5.0 is compared as 5.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble());
    return value.toString();
}

QString engineRows(korva::db::Database &db, const QString &sql, const korva::db::Params &params)
{
    // The separators are not escaped. Two rows of two cells read 2|Azul;3|<null>, and a query
    // without rows gives an empty text.
    auto cursor = db.openQuery(sql, params);
    QStringList out;
    while (cursor->next()) {
        QStringList cells;
        for (int i = 0; i < cursor->columnCount(); ++i)
            cells << engineValueText(cursor->value(i));
        out << cells.join(u'|');
    }
    return out.join(u';');
}

void addCommonExpressionRows()
{
    // Both columns must be declared before the first newRow, in the order in which the values are
    // streamed into the rows.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number joined to text") << "1 || ' KG'" << "1 KG";
    QTest::newRow("fraction joined to text") << "2.5 || ' ' || 'PC'" << "2.5 PC";
    QTest::newRow("null operands are skipped") << "null || ' ' || null" << " ";
    QTest::newRow("empty result is null") << "'' || null" << "<null>";
    QTest::newRow("empty literal is null") << "nvl('', 'vazio')" << "vazio";
    QTest::newRow("decode matches null") << "decode(null, null, 'nulo', 'outro')" << "nulo";
    QTest::newRow("decode default") << "decode('Z', 'P', 'Produto', 'C', 'Componente')" << "<null>";
    // 'F' matches no pair, so decode falls to its default, which is one blank. A blank is not
    // null, so nvl keeps it and the '?' does not appear.
    QTest::newRow("nvl of decode") << "nvl(decode('F', 'U', '1 KG', null || ' ' || null), '?')" << " ";
    QTest::newRow("rpad") << "'[' || rpad(' ', 3) || ']'" << "[   ]";
    // Position 0 counts as position 1, so the two characters are a and b.
    QTest::newRow("substr from zero") << "substr('abcdef', 0, 2)" << "ab";
    // The first four characters are 0002, which convert to 2, and 2 * 3 is 6.
    QTest::newRow("to_number of padded text") << "TO_NUMBER(substr('000215', 1, 4)) * 3" << "6";
    QTest::newRow("upper with accents") << "upper('ação')" << "AÇÃO";
    QTest::newRow("upper of plain letters") << "upper('Tecido azul-9 [x]')" << "TECIDO AZUL-9 [X]";
    QTest::newRow("lower of plain and accented letters") << "lower('AZUL') || '/' || lower('ÇÃO Ñ')" << "azul/ção ñ";
    QTest::newRow("upper of a number") << "upper(2.5) || '|' || lower(10)" << "2.5|10";
    QTest::newRow("upper of empty text is null") << "nvl(upper(''), 'nulo')" << "nulo";
    QTest::newRow("numeric text equals a number column") << "(select nome from k.item where id = '5')" << "Tecido";
    // The count is 0, so decode answers não. An engine whose LIKE ignores case would count 1 and
    // answer sim.
    QTest::newRow("like minds the case") << "decode((select count(*) from dual where 'abc' like 'A%'), 0, 'não', 'sim')" << "não";
    // The asterisks are plain characters to LIKE; the percent sign is the wildcard here and covers
    // USER.
    QTest::newRow("like with wildcard") << "decode((select count(*) from dual where '*BDE*USER' like '*BDE*%'), 1, 'sim', 'não')" << "sim";
    QTest::newRow("bind used twice") << ":v || '-' || :v" << "x-x";
    QTest::newRow("empty bind is null") << "nvl(:vazio, 'nulo')" << "nulo";
    QTest::newRow("scalar subquery") << "(select nome from k.cor where id = 1)" << "Azul";
    // Each bind has its value's type, even where its place says nothing of it.
    QTest::newRow("number bound twice") << ":n + :n" << "5";
    QTest::newRow("decode of a text bind") << "decode(:v, NULL, 'nulo', 'x', 'xis', 'outro')" << "xis";
    QTest::newRow("decode of an empty text bind") << "decode(:vazio, NULL, 'nulo', 'x', 'xis', 'outro')" << "nulo";
    QTest::newRow("null number bound twice") << "nvl(:nulo + :nulo, -1)" << "-1";
}

korva::db::Params commonExpressionBinds()
{
    // The last bind has a type but no value, so an engine can still bind it as a number.
    return {{"v", QStringLiteral("x")}, {"vazio", QString()}, {"n", 2.5}, {"nulo", QVariant(QMetaType::fromType<double>())}};
}

void addCommonStatementRows()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // Items 3 and 4 are the ones without a seq: they come last here and first in the next case,
    // with id settling their tie both times.
    QTest::newRow("nulls last ascending") << "select id from k.item where pai = 1 order by seq, id" << "8;2;3;4";
    QTest::newRow("nulls first descending") << "select id from k.item where pai = 1 order by seq desc, id" << "3;4;2;8";
    QTest::newRow("outer join keeps rows without colour")
        << "select i.id, c.nome from k.cor c, k.item i where c.id (+) = i.cor and i.pai = 1 order by i.id"
        << "2|Azul;3|<null>;4|<null>;8|<null>";
    // Level 1 holds the roots 6 and 1, level 2 the children of 1, and level 3 item 5, which hangs
    // below 4. Rows are ordered across the whole tree, not branch by branch.
    QTest::newRow("item tree by level, type, sequence")
        << "SELECT LEVEL, x.id FROM (SELECT i.* FROM k.item i) x START WITH pai IS NULL "
           "CONNECT BY PRIOR id = pai ORDER BY LEVEL, tipo, seq"
        << "1|6;1|1;2|4;2|8;2|2;2|3;3|5";
    // From the children of 1 the walk reaches 5 through 4, and WHERE then keeps that one row.
    // Filtering first would leave item 5 alone, whose parent is 4, so no row would start the walk
    // and the count would be 0.
    QTest::newRow("start with after connect by; where filters after the walk")
        << "SELECT count(*) n FROM k.item WHERE id = :destino CONNECT BY PRIOR id = pai START WITH pai = :origem"
        << "1";
    // Item 5 starts this walk at level 1, and :p adds 2, hence 3.
    QTest::newRow("level shifted by a parameter")
        << "select (LEVEL + :p) LEVEL#2, x.id from (select * from k.item) x start with pai = 4 connect by prior id = pai"
        << "3|5";
    // The row has the table's six cells and nothing more: LEVEL or a helper column added for the
    // walk must not show up in the star.
    QTest::newRow("bare star of a walk is the source's columns")
        << "select * from k.item where id = 5 start with pai = 4 connect by prior id = pai" << "5|4|M|1|Tecido|2";
    QTest::newRow("quoted alias orders the rows")
        << "select nome \"Descrição\" from k.item where pai = 1 order by \"Descrição\" desc"
        << "Linha;Grupo B;Botão;Agulha";
    QTest::newRow("quoted column names") << "select \"NOME\" from k.item where \"ID\" = 5" << "Tecido";
    QTest::newRow("quoted alias read from a subquery")
        << "select x.\"Nome\", 'NOME' t from (select nome \"Nome\" from k.cor where id = 1) x" << "Azul|NOME";
    QTest::newRow("union all keeps duplicates")
        << "select 0 s, id from k.item where id = :destino union all select 0 s, id from k.item where id = :destino"
        << "0|5;0|5";
}

void addCommonMisspeltColumnRows()
{
    // None of these statements has a bind, because engineRefusal passes no parameters.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column");
    QTest::newRow("order by") << "select id from k.cor order by \"NOPE\"" << "NOPE";
    QTest::newRow("order by, descending") << "select id from k.cor order by \"NOME_X\" desc" << "NOME_X";
    QTest::newRow("filter") << "select id from k.cor where \"NOPE\" = 'Azul'" << "NOPE";
    QTest::newRow("search") << "select id from k.cor where Upper(\"DESCRICAO\") LIKE 'AZ%'" << "DESCRICAO";
    QTest::newRow("selected") << "select \"NOPE\" from k.cor" << "NOPE";
    QTest::newRow("in a subquery") << "select id from k.cor where id in (select cor from k.item where \"NOPE\" = 1)"
                                   << "NOPE";
    QTest::newRow("order of an outer join")
        << "select i.id from k.cor c, k.item i where c.id (+) = i.cor order by \"NOPE\"" << "NOPE";
    QTest::newRow("order of a walk") << "select id from k.item start with pai is null connect by prior id = pai "
                                        "order by \"NOPE\""
                                     << "NOPE";
    QTest::newRow("update") << "update k.cor set nome = 'x' where \"NOPE\" = 1" << "NOPE";
    // A text is not null for each row, so an engine that took the name for a text would empty the
    // table here.
    QTest::newRow("delete of every row the name is not null for")
        << "delete from k.cor where \"NOPE\" is not null" << "NOPE";
}

QString engineRefusal(korva::db::Database &db, const QString &sql)
{
    try {
        // Only a statement that begins with the word select is read as a query; one that begins
        // with a blank or a comment would go to execSql instead.
        if (sql.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            return QStringLiteral("answered: ") + engineRows(db, sql);
        return QStringLiteral("changed %1 row(s)").arg(db.execSql(sql));
    } catch (const korva::db::TranslationError &e) {
        // This handler stands before the general one so that a translator's refusal keeps its
        // prefix even if its type derives from DatabaseError.
        return QStringLiteral("refused by the translator: ") + e.message();
    } catch (const korva::db::DatabaseError &e) {
        return e.message();
    }
}

void addCommonLoopRows()
{
    QTest::addColumn<QString>("sql");
    const QString dropCheck = QStringLiteral(
        "SELECT count(*) n FROM k.item WHERE id = :destino CONNECT BY PRIOR id = pai START WITH pai = :origem");
    QTest::newRow("every column read") << "select id, nome from k.item start with id = 1 connect by prior id = pai";
    QTest::newRow("count of an item outside the walk") << dropCheck;
    // QString::replace changes the string it is called on, so it works on a copy and dropCheck
    // keeps its bind. The id matches no row, yet the walk must still run into the loop.
    QTest::newRow("count of an item that does not exist") << QString(dropCheck).replace(QLatin1String(":destino"), QLatin1String("99"));
    QTest::newRow("deepest level only") << "select max(level) from k.item start with id = 1 connect by prior id = pai";
    QTest::newRow("walk of a subquery, nothing kept")
        << "select x.nome from (select * from k.item) x where x.id = 99 start with id = 1 connect by prior id = pai";
    // The walk goes 4, 5, 1 and back to 4. EXISTS must pass that failure on rather than report
    // that nothing matched.
    QTest::newRow("walk inside EXISTS")
        << "select 1 from dual where exists (select 1 from k.item where id = 99 start with id = 4 connect by prior id = pai)";
}

} // namespace korva::test
