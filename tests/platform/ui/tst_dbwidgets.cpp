/*
 * Checks that edit boxes, memos, radio groups, check boxes and combo boxes show the current row's
 * field and write the user's input back to it. Text controls put the query into Edit at the first
 * key but hold the text themselves until the focus leaves or commitPendingEdits() is called; the
 * choice controls write at once. From there post() keeps the row in the query's cache and the
 * fixture's save() brings it to the table, which table() reads back. Every run starts from the
 * same four rows, and the expected values throughout depend on them.
 */
#include "DataSource.h"
#include "Database.h"
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "Field.h"
#include "PendingEdits.h"
#include "ProductQueryFixture.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "ScriptedUiServices.h"
#include "ShowActive.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace korva;
using namespace korva::ui;
using korva::test::showActive;

namespace {

// A window with a data-aware control over one field and, after it, a plain edit box
// for the focus to leave to.
template <typename Control>
struct FieldWindow : QWidget {
    // The control is created before the plain edit box, and Qt builds the tab order from the order
    // of creation, so Tab in the control leads to the edit box. Both have the window as parent and
    // are deleted with it.
    FieldWindow(db::DataSource *source, const QString &field)
    {
        auto *layout = new QVBoxLayout(this);
        control = new Control(this);
        next = new QLineEdit(this);
        layout->addWidget(control);
        layout->addWidget(next);
        control->setDataSource(source);
        control->setFieldName(field);
    }

    // Plain pointers to children of this window, valid as long as the window is.
    Control *control;
    QLineEdit *next;
};

// A radio group over TIPO with two of its values: raw material (M) and group (G).
void offerTwoKinds(DbRadioGroup &group, db::DataSource *source)
{
    group.addItem(QStringLiteral("Matéria-Prima"), QStringLiteral("M"));
    group.addItem(QStringLiteral("Grupo"), QStringLiteral("G"));
    group.setDataSource(source);
    group.setFieldName(QStringLiteral("tipo"));
}

} // namespace

// Data-aware controls on a real query over a real SQLite table.
class DbWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typingEditsAndLeavingWritesTheField();
    void exitHandlerRunsAfterTheFieldHoldsTheText_data();
    void exitHandlerRunsAfterTheFieldHoldsTheText();
    void numbersShowDisplayTextUnlessFocused_data();
    void numbersShowDisplayTextUnlessFocused();
    void invalidNumberKeepsTheFocusAndReportsIt();
    void editIsReadOnlyWhileTheFieldCannotChange_data();
    void editIsReadOnlyWhileTheFieldCannotChange();
    void commitPendingEditsWritesWithoutMovingTheFocus();
    void anotherRowShowsItsValue();
    void editFollowsWorkDoneWithTheControlsDisabled();
    void radioGroupWritesTheChosenItemsValue();
    void radioGroupShowsNoItemForAnUnknownValue();
    void readOnlyRadioGroupKeepsTheField();
    void checkBoxStoresOneAndZero_data();
    void checkBoxStoresOneAndZero();
    void comboBoxWritesTheItemValue();
    void memoWritesWhenTheFocusLeaves();

private:
    QString table();

    std::unique_ptr<test::ProductQueryFixture> m_fx;
};

// The display texts, the typed numbers and the error text for a bad number are all expected in
// Brazilian Portuguese form, with a decimal comma, so the default locale is fixed before any
// control is made.
void DbWidgetsTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void DbWidgetsTest::init()
{
    m_fx = std::make_unique<test::ProductQueryFixture>();
    // Each row serves a case: the first has every field filled, the second has no note, the third
    // has neither price nor active flag, and the fourth has a type that no radio or combo item
    // offers. Changing a value here changes the expected texts of several tests.
    m_fx->data.run(QStringLiteral("INSERT INTO produto VALUES (1, 'Parafuso', 1234.5, 'M', 1, 'primeiro');"
                                  "INSERT INTO produto VALUES (2, 'Porca', 0.25, 'G', 0, NULL);"
                                  "INSERT INTO produto VALUES (3, 'Arruela', NULL, 'C', NULL, NULL);"
                                  "INSERT INTO produto VALUES (4, 'Chapa', 10, 'Z', 1, NULL);"));
    m_fx->query.setObjectName(QStringLiteral("Q_Produto"));
    m_fx->query.setSql({QStringLiteral("select p.id, p.nome, p.preco, p.tipo, p.ativo, p.obs"),
                        QStringLiteral("  from produto p"), QStringLiteral(" order by p.id")});
    // A posted row stays in the query until the fixture's save(), so a test can look at the field
    // and at the stored table separately.
    m_fx->query.setCachedUpdates(true);
    // The key is matched through OLD_id, the id the row had when it was read, while the other
    // parameters take the current values.
    m_fx->update.modifySql() = {QStringLiteral("update produto set nome = :nome, preco = :preco, tipo = :tipo,"),
                                QStringLiteral(" ativo = :ativo, obs = :obs where id = :OLD_id")};
    m_fx->query.setUpdateObject(&m_fx->update);
}

void DbWidgetsTest::cleanup()
{
    m_fx.reset();
}

// Gives the stored values, columns parted by "|" and rows by ";". Numbers appear as the database
// keeps them, 1234.5 and not the localised "1.234,5".
QString DbWidgetsTest::table()
{
    return m_fx->data.rows(QStringLiteral("select id, nome, preco, tipo, ativo, obs from produto order by id"));
}

void DbWidgetsTest::typingEditsAndLeavingWritesTheField()
{
    m_fx->query.open();
    FieldWindow<DbEdit> window(&m_fx->source, QStringLiteral("NOME"));
    DbEdit *edit = window.control;
    QLineEdit *next = window.next;
    showActive(window);
    edit->setFocus();
    QCOMPARE(edit->text(), QStringLiteral("Parafuso"));

    // End puts the cursor behind the existing text and drops a selection made on focus, so the
    // keys are added to the name instead of replacing it.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral(" M8"));
    // Three things are true between typing and leaving: the query is already in Edit, the control
    // reports pending text, and the field still holds the old name.
    QCOMPARE(m_fx->query.state(), db::Query::State::Edit);
    QVERIFY(edit->hasPendingText());
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Parafuso"));

    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(next->hasFocus());
    QVERIFY(!edit->hasPendingText());
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Parafuso M8"));
    // Leaving the box fills the field but does not post, so the test posts the row itself before
    // saving it.
    m_fx->query.post();
    m_fx->save();
    QVERIFY(table().startsWith(QStringLiteral("1|Parafuso M8|1234.5|M|1|primeiro;2|Porca|")));
}

void DbWidgetsTest::exitHandlerRunsAfterTheFieldHoldsTheText_data()
{
    QTest::addColumn<bool>("refuses");
    QTest::newRow("accepts") << false;
    QTest::newRow("refuses") << true;
}

void DbWidgetsTest::exitHandlerRunsAfterTheFieldHoldsTheText()
{
    QFETCH(bool, refuses);
    m_fx->query.open();
    FieldWindow<DbEdit> window(&m_fx->source, QStringLiteral("NOME"));
    DbEdit *edit = window.control;
    QStringList seen;
    // The handler reads the field and not the box, which proves that the text was written before
    // it ran. Its exception is caught by the control, which shows the message and takes the focus
    // back.
    edit->OnExit = [&](DbEdit &sender) {
        seen << sender.field()->asString();
        if (refuses)
            throw std::runtime_error("Nome inválido");
    };
    showActive(window);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Rebite"));
    // Typing alone must not run the handler. The list compared below has one entry, so taking the
    // focus back after a refusal does not run it a second time either.
    QVERIFY(seen.isEmpty());
    QTest::keyClick(edit, Qt::Key_Tab);

    QCOMPARE(seen, QStringList{QStringLiteral("Rebite")});
    // Holds for both rows: a refusal in the handler keeps the user in the box but does not take
    // the new text out of the field.
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Rebite"));
    QCOMPARE(edit->hasFocus(), refuses); // a refusal keeps the focus in the box
    QCOMPARE(m_fx->ui.messages().texts(), refuses ? QStringList{QStringLiteral("Nome inválido")} : QStringList());
}

void DbWidgetsTest::numbersShowDisplayTextUnlessFocused_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("written");
    QTest::addColumn<QString>("shownAfter");
    // Without the focus 1234.5 shows with its format as "1.234,5000"; with the focus it shows
    // plainly as "1234,5" for editing. Typed thousands separators are accepted: "2.500,75" becomes
    // 2500.75 and shows as "2.500,7500" after leaving.
    QTest::newRow("format-with-thousands") << 1 << ",0.0000" << "1.234,5000" << "1234,5" << "2.500,75" << 2500.75 << "2.500,7500";
    QTest::newRow("no-format") << 2 << "" << "0,25" << "0,25" << "0,5" << 0.5 << "0,5";
    // A null price shows as empty text both ways, not as "0,00", and can be replaced by typing.
    QTest::newRow("null-value") << 3 << ",0.00" << "" << "" << "3" << 3.0 << "3,00";
}

void DbWidgetsTest::numbersShowDisplayTextUnlessFocused()
{
    QFETCH(int, recNo);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QFETCH(QString, focused);
    QFETCH(QString, typed);
    QFETCH(double, written);
    QFETCH(QString, shownAfter);
    m_fx->query.open();
    m_fx->query.fieldByName(QStringLiteral("preco")).setDisplayFormat(format);
    m_fx->query.moveTo(recNo);
    FieldWindow<DbEdit> window(&m_fx->source, QStringLiteral("preco"));
    DbEdit *edit = window.control;
    QLineEdit *next = window.next;
    showActive(window);
    // Showing the window may give the focus to its first control, the edit under test. Moving it
    // away first makes sure that the formatted text is the one compared.
    next->setFocus();
    QCOMPARE(edit->text(), shown);
    // The alignment also carries a vertical flag, so the mask keeps the horizontal part for the
    // comparison.
    QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    edit->setFocus();
    QCOMPARE(edit->text(), focused);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    next->setFocus();
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("preco")).asFloat(), written);
    QCOMPARE(edit->text(), shownAfter);
}

void DbWidgetsTest::invalidNumberKeepsTheFocusAndReportsIt()
{
    m_fx->query.open();
    FieldWindow<DbEdit> window(&m_fx->source, QStringLiteral("preco"));
    DbEdit *edit = window.control;
    showActive(window);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Tab);

    // The refused text stays in the box as pending and the focus comes back to it, so the user can
    // correct it. The field keeps 1234.5, as the conversion fails before anything is assigned.
    QCOMPARE(m_fx->ui.messages().texts(), QStringList{QStringLiteral("'abc' não é um número válido")});
    QCOMPARE(m_fx->ui.messages().shown()[0].kind, MessageKind::Error);
    QVERIFY(edit->hasFocus());
    QVERIFY(edit->hasPendingText());
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("preco")).asFloat(), 1234.5);
}

void DbWidgetsTest::editIsReadOnlyWhileTheFieldCannotChange_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("closed") << "closed" << true;
    QTest::newRow("empty") << "empty" << true;
    QTest::newRow("no-auto-edit") << "no-auto-edit" << true;
    QTest::newRow("own-switch") << "own-switch" << true;
    QTest::newRow("unknown-field") << "unknown-field" << true;
    QTest::newRow("browse") << "browse" << false;
    // The data source does not start an edit by itself here, but the query has been put into Edit
    // by code, and that alone makes the box writable.
    QTest::newRow("no-auto-edit-but-editing") << "editing" << false;
}

void DbWidgetsTest::editIsReadOnlyWhileTheFieldCannotChange()
{
    QFETCH(QString, situation);
    QFETCH(bool, readOnly);
    // Replaces the line with the from clause before the query is opened, so the result has its
    // fields but no row to edit.
    if (situation == QLatin1String("empty"))
        m_fx->query.sql()[1] = QStringLiteral("  from produto p where 1 = 0");
    if (situation != QLatin1String("closed"))
        m_fx->query.open();
    if (situation == QLatin1String("no-auto-edit") || situation == QLatin1String("editing"))
        m_fx->source.setAutoEdit(false);
    if (situation == QLatin1String("editing"))
        m_fx->query.edit();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new DbEdit(&window);
    layout->addWidget(edit);
    edit->setDataSource(&m_fx->source);
    // The name "nada" is no column of the query. The control has to take it without an exception
    // and just stay read-only.
    edit->setFieldName(situation == QLatin1String("unknown-field") ? QStringLiteral("nada") : QStringLiteral("nome"));
    if (situation == QLatin1String("own-switch"))
        edit->setDataReadOnly(true);
    showActive(window);
    edit->setFocus();

    QCOMPARE(edit->isReadOnly(), readOnly);
    // The state is kept for comparison because it differs between the situations: a closed query
    // has to stay closed, an open one has to stay in Browse.
    const db::Query::State before = m_fx->query.state();
    QTest::keyClicks(edit, QStringLiteral("x"));
    QCOMPARE(edit->hasPendingText(), !readOnly);
    if (readOnly)
        QCOMPARE(m_fx->query.state(), before);
    else
        QCOMPARE(m_fx->query.state(), db::Query::State::Edit);
    // Keys typed into a read-only box are dropped quietly, without any message.
    QVERIFY(m_fx->ui.messages().shown().isEmpty());
}

void DbWidgetsTest::commitPendingEditsWritesWithoutMovingTheFocus()
{
    m_fx->query.open();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new DbEdit(&window);
    auto *memo = new DbMemo(&window);
    layout->addWidget(edit);
    layout->addWidget(memo);
    edit->setDataSource(&m_fx->source);
    edit->setFieldName(QStringLiteral("nome"));
    memo->setDataSource(&m_fx->source);
    memo->setFieldName(QStringLiteral("obs"));
    showActive(window);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End);
    QTest::keyClicks(memo, QStringLiteral(" texto"));
    // Moving from the memo to the edit writes the memo's text, so from here on only the edit has
    // text of its own. The two checks below show that difference.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("s"));
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("obs")).asString(), QStringLiteral("primeiro texto"));
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Parafuso"));

    // Does for a whole window what leaving a control does for one. It is meant for actions that do
    // not take the focus, such as a shortcut, where the last typed text would otherwise not be in
    // the field.
    commitPendingEdits(&window);
    QVERIFY(edit->hasFocus());
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Parafusos"));
    // No post() comes before this save, and still both changed fields reach the table in one row.
    m_fx->save();
    QVERIFY(table().startsWith(QStringLiteral("1|Parafusos|1234.5|M|1|primeiro texto;")));
}

void DbWidgetsTest::anotherRowShowsItsValue()
{
    m_fx->query.open();
    // The edit is never shown: following the current row depends on the data source and not on
    // visibility or focus.
    DbEdit edit;
    edit.setDataSource(&m_fx->source);
    edit.setFieldName(QStringLiteral("nome"));
    QCOMPARE(edit.text(), QStringLiteral("Parafuso"));
    m_fx->query.next();
    QCOMPARE(edit.text(), QStringLiteral("Porca"));
    // Closing the query must clear the text, or the box would go on showing a row that is no
    // longer there.
    m_fx->query.close();
    QCOMPARE(edit.text(), QString());
    QVERIFY(edit.isReadOnly());
}

// The current row's name changed with the controls disabled: the edit keeps the text
// it had until the work is over, then shows the new name.
void DbWidgetsTest::editFollowsWorkDoneWithTheControlsDisabled()
{
    db::Query &query = m_fx->query;
    query.open();
    query.moveTo(2);
    DbEdit edit;
    edit.setDataSource(&m_fx->source);
    edit.setFieldName(QStringLiteral("nome"));
    {
        // The returned object keeps the controls disabled for as long as it lives, so it is held
        // in a named variable, and the inner block sets where the quiet time ends. The check
        // inside the block sees the old name, the one after it the new name.
        const auto quiet = query.disableControls();
        query.edit();
        query.fieldByName(QStringLiteral("nome")).setValue(QStringLiteral("Porca sextavada"));
        query.post();
        QCOMPARE(edit.text(), QStringLiteral("Porca"));
    }
    QCOMPARE(edit.text(), QStringLiteral("Porca sextavada"));
}

void DbWidgetsTest::radioGroupWritesTheChosenItemsValue()
{
    m_fx->query.open();
    DbRadioGroup group(QStringLiteral("Tipo"));
    // The third argument becomes the object name of the button, by which findChild() gets it
    // below.
    group.addItem(QStringLiteral("Matéria-Prima"), QStringLiteral("M"), QStringLiteral("rbMaterial"));
    group.addItem(QStringLiteral("Grupo"), QStringLiteral("G"));
    group.addItem(QStringLiteral("Componente"), QStringLiteral("C"));
    group.setDataSource(&m_fx->source);
    group.setFieldName(QStringLiteral("tipo"));
    group.show();
    QCOMPARE(group.itemIndex(), 0);
    QCOMPARE(group.findChild<QRadioButton *>(QStringLiteral("rbMaterial")), group.button(0));
    QSignalSpy changed(&group, &DbRadioGroup::changed);

    // A choice needs no leaving of the control: one click puts the query into Edit, writes "C" and
    // gives one changed signal.
    QTest::mouseClick(group.button(2), Qt::LeftButton);
    QCOMPARE(m_fx->query.state(), db::Query::State::Edit);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("C"));
    QCOMPARE(group.value().toString(), QStringLiteral("C"));
    QCOMPARE(changed.count(), 1);
    m_fx->query.post();
    // The second row has type G, so the group moves to position 1 by itself.
    m_fx->query.next();
    QCOMPARE(group.itemIndex(), 1);
}

void DbWidgetsTest::radioGroupShowsNoItemForAnUnknownValue()
{
    m_fx->query.open();
    DbRadioGroup group;
    offerTwoKinds(group, &m_fx->source);
    QCOMPARE(group.itemIndex(), 0);
    m_fx->query.moveTo(4); // TIPO 'Z'
    // A value outside the list clears the choice instead of leaving the last row's item marked.
    // The index is then -1 and value() gives an invalid variant, and the field's "Z" is not
    // touched by being shown.
    QCOMPARE(group.itemIndex(), -1);
    QVERIFY(!group.value().isValid());
}

void DbWidgetsTest::readOnlyRadioGroupKeepsTheField()
{
    m_fx->query.open();
    DbRadioGroup group;
    offerTwoKinds(group, &m_fx->source);
    group.setDataReadOnly(true);
    group.show();
    // A radio button marks itself when clicked, so the group has to prevent or undo that: the
    // first item is still chosen and the query has not left Browse.
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    QCOMPARE(group.itemIndex(), 0);
    QCOMPARE(m_fx->query.state(), db::Query::State::Browse);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("M"));
}

void DbWidgetsTest::checkBoxStoresOneAndZero_data()
{
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<QString>("afterOneClick");
    QTest::addColumn<QString>("afterTwoClicks");
    QTest::newRow("one") << 1 << true << "0" << "1";
    QTest::newRow("zero") << 2 << false << "1" << "0";
    // A null flag shows as not ticked. The first click makes it 1 and the second makes it 0, so
    // the null does not come back once the box has been used.
    QTest::newRow("null") << 3 << false << "1" << "0";
}

void DbWidgetsTest::checkBoxStoresOneAndZero()
{
    QFETCH(int, recNo);
    QFETCH(bool, checkedBefore);
    QFETCH(QString, afterOneClick);
    QFETCH(QString, afterTwoClicks);
    m_fx->query.open();
    m_fx->query.moveTo(recNo);
    DbCheckBox box(QStringLiteral("Ativo"));
    box.setDataSource(&m_fx->source);
    box.setFieldName(QStringLiteral("ativo"));
    box.show();
    QCOMPARE(box.isChecked(), checkedBefore);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("ativo")).asString(), afterOneClick);
    QCOMPARE(box.isChecked(), afterOneClick == QLatin1String("1"));
    // The space bar has to follow the same path as the mouse, starting from the value the click
    // left behind.
    QTest::keyClick(&box, Qt::Key_Space);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("ativo")).asString(), afterTwoClicks);
    QCOMPARE(box.isChecked(), afterTwoClicks == QLatin1String("1"));
    m_fx->query.post();
    m_fx->save();
    // Reads the one row straight from the table, so it is the saved number that is compared and
    // not the state of the box.
    const QString row = m_fx->data.rows(QStringLiteral("select ativo from produto where id = %1").arg(recNo));
    QCOMPARE(row, afterTwoClicks);
}

void DbWidgetsTest::comboBoxWritesTheItemValue()
{
    m_fx->query.open();
    DbComboBox combo;
    combo.addValue(QStringLiteral("Matéria-Prima"), QStringLiteral("M"));
    combo.addValue(QStringLiteral("Grupo"), QStringLiteral("G"));
    // Added through the ordinary item call, so it takes position 2 with no stored value behind it.
    combo.addItem(QStringLiteral("C")); // no value of its own: the text is the value
    combo.setDataSource(&m_fx->source);
    combo.setFieldName(QStringLiteral("tipo"));
    combo.show();
    QCOMPARE(combo.currentIndex(), 0);
    QSignalSpy changed(&combo, &DbComboBox::changed);

    // Each arrow key moves one item down from M at position 0 and writes at once: first G, then C
    // through its text. That makes two changed signals for two keys.
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("G"));
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("tipo")).asString(), QStringLiteral("C"));
    QCOMPARE(changed.count(), 2);
    m_fx->query.post();
    m_fx->query.moveTo(4);
    // Type "Z" has no item, so nothing is selected; moving to the second row afterwards finds G
    // again at position 1.
    QCOMPARE(combo.currentIndex(), -1);
    m_fx->query.moveTo(2);
    QCOMPARE(combo.currentIndex(), 1);
}

void DbWidgetsTest::memoWritesWhenTheFocusLeaves()
{
    m_fx->query.open();
    m_fx->query.moveTo(2);
    FieldWindow<DbMemo> window(&m_fx->source, QStringLiteral("obs"));
    DbMemo *memo = window.control;
    QLineEdit *next = window.next;
    showActive(window);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("linha 1"));
    // In a memo Return starts a new line and does not write the text or leave the control.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("linha 2"));
    // The second row's note was null and stays null while the memo has the focus. After leaving,
    // the two lines arrive in the field joined by a single line feed.
    QVERIFY(m_fx->query.fieldByName(QStringLiteral("obs")).isNull());
    next->setFocus();
    QCOMPARE(m_fx->query.fieldByName(QStringLiteral("obs")).asString(), QStringLiteral("linha 1\nlinha 2"));
}

QTEST_MAIN(DbWidgetsTest)
#include "tst_dbwidgets.moc"
