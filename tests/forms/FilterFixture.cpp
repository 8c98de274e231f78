/*
 * Fills an accounting table with six known rows, opens a query over the five of company 1, and
 * enters filter criteria by mouse and key events. The constructor builds the statement from the
 * base lines plus an order section, then sets the company parameter and opens the query. For the
 * window, typeCriteria picks the three lists through chooseItem and types the values through
 * typeInto, which hands the characters to typeText.
 */
#include "FilterFixture.h"

#include "C_FiltroGlobal2.h"
#include "Database.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbNavigator.h"
#include "StatementSections.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

namespace korva::test {

namespace {

void addRow(korva::db::Database &db, int company, int key, const QString &especie, const QVariant &documento,
            const QDate &date)
{
    korva::db::Params params{{QStringLiteral("e"), company}, {QStringLiteral("k"), key}, {QStringLiteral("s"), especie}};
    // The kind is named because row 4 passes an empty QVariant, which has no type of its own to
    // bind by.
    params.set(QStringLiteral("doc"), documento, korva::db::FieldKind::Text);
    params.set(QStringLiteral("d"), QDateTime(date, QTime(0, 0)), korva::db::FieldKind::DateTime);
    db.execSql(QStringLiteral("insert into korva_fis.inconsistencia_contabilizacao"
                              " (codigo_empresa, chave, especie, documento, data) values (:e, :k, :s, :doc, :d)"),
               params);
}

} // namespace

FilterFixture::FilterFixture()
{
    korva::db::Database &db = session.db();
    addRow(db, 1, 1, QStringLiteral("NF"), QStringLiteral("Camisa azul"), QDate(2020, 1, 10));
    addRow(db, 1, 2, QStringLiteral("NF"), QStringLiteral("Camisa verde"), QDate(2020, 2, 15));
    addRow(db, 1, 3, QStringLiteral("CT"), QStringLiteral("Calça"), QDate(2020, 3, 20));
    addRow(db, 1, 4, QStringLiteral("CT"), QVariant(), QDate(2020, 4, 25));
    addRow(db, 1, 5, QStringLiteral("RC"), hostileDocument(), QDate(2020, 5, 30));
    addRow(db, 2, 6, QStringLiteral("NF"), QStringLiteral("Camisa azul"), QDate(2020, 1, 10));

    MainTable.setObjectName(QStringLiteral("MainTable"));
    MainTable.setDatabase(&db);
    MainTable.setSql(orderedSql());
    // The parameter comes from the statement, so setSql has to run first, and the value must be in
    // place when open runs the query.
    MainTable.paramByName(QStringLiteral("CODIGO_EMPRESA")).value = 1;
    MainTable.open();
}

QStringList FilterFixture::baseSql()
{
    // The inner select applies the company and gives the columns their names, so lines added after
    // the last one see CHAVE, ESPECIE, DOCUMENTO and DATA of one company.
    return {QStringLiteral("select /*PRG#9999*/ v.*"),
            QStringLiteral("  from (select i.chave CHAVE, i.especie ESPECIE, i.documento DOCUMENTO, i.data DATA"),
            QStringLiteral("          from korva_fis.inconsistencia_contabilizacao i"),
            QStringLiteral("         where i.codigo_empresa = :CODIGO_EMPRESA) v")};
}

QStringList FilterFixture::orderedSql()
{
    QStringList sql = baseSql();
    korva::StatementSections::orderBy(sql, QStringLiteral("CHAVE"), korva::StatementSections::Orderer::Browse,
                                      QStringLiteral("DESC"));
    return sql;
}

QString FilterFixture::hostileDocument()
{
    // Plain data with a quote, a condition that is true for any row, both comment forms and a
    // semicolon. Pasted into a statement as it is, it would change the statement's meaning; as a
    // bound value it stays one text.
    return QStringLiteral("x' OR '1'='1 -- /* c */ ;");
}

QString FilterFixture::shownKeys() const
{
    // The marker lets a test tell a closed query from an open one without rows, which gives an
    // empty string.
    if (!MainTable.isActive())
        return QStringLiteral("<closed>");
    const int chave = MainTable.fieldByName(QStringLiteral("CHAVE")).index();
    QStringList keys;
    for (int row = 0; row < MainTable.recordCount(); ++row)
        keys << QString::number(MainTable.rowValue(row, chave).toInt());
    return keys.join(u',');
}

QString FilterFixture::tableRows()
{
    return session.rows(QStringLiteral("select chave, especie from korva_fis.inconsistencia_contabilizacao order by chave"),
                        QStringLiteral("CHAVE|ESPECIE"));
}

void chooseItem(QWidget *comboBox, const QString &text)
{
    auto *combo = qobject_cast<korva::ui::DbComboBox *>(comboBox);
    // A widget of another class and a text that is not in the list both end as -1 and throw.
    const int target = combo ? combo->findText(text) : -1;
    if (target < 0)
        throw std::logic_error("no item " + text.toStdString());
    combo->setFocus();
    // The index is read again after each key, so from item 0 to item 2 Down is pressed twice. The
    // guard stops after twice the item count, so a list that does not react to the keys cannot
    // hang the test.
    for (int guard = 0; combo->currentIndex() != target && guard < 2 * combo->count(); ++guard)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

void typeText(QWidget *widget, const QString &text)
{
    // QTest::keyClicks takes Latin-1 only; other characters go as key events with text.
    for (const QChar ch : text) {
        // In "Calça" only the ç, code 231, is not below 128 and goes the other way.
        if (ch.unicode() < 128)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void typeInto(QWidget *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    typeText(edit, text);
}

void typeCriteria(korva::forms::TF_FiltroGlobal2 &window, const QList<TypedCriterion> &criteria)
{
    // For criteria A and B, B is entered first and A is then inserted before it. value() gives an
    // empty string past the end of a list, so a criterion of three entries leaves both value boxes
    // untouched.
    for (auto c = criteria.crbegin(); c != criteria.crend(); ++c) {
        QTest::mouseClick(window.DBNavigator1->insertButton(), Qt::LeftButton);
        chooseItem(window.DBComboBox3, c->value(0));
        chooseItem(window.DBComboBox1, c->value(1));
        chooseItem(window.DBComboBox2, c->value(2));
        if (!c->value(3).isEmpty())
            typeInto(window.DBEdit1, c->value(3));
        if (!c->value(4).isEmpty())
            typeInto(window.DBEdit2, c->value(4));
    }
}

} // namespace korva::test
