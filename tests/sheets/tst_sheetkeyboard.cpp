// The sheet screens as a planner meets them at the keyboard: every window runs its real
// modal loop through the module's own window services, keys go to the focused control,
// titles and boxes are clicked with the mouse, and the database is read afterwards.
#include "ColumnTree.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "Field.h"
#include "LinkLabel.h"
#include "Query.h"
#include "RealWindows.h"
#include "ScriptedFileDialog.h"
#include "SearchFixture.h"
#include "SheetsFixture.h"
#include "SkipOrFail.h"
#include "TestEngine.h"
#include "U_Datamodule_Library.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_FichaTecnicaDetalheItem.h"
#include "UserInput.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;
using namespace korva::ui;

namespace {

using Editor = TF_FichaTecnicaDetalhe;
using ItemEditor = TF_FichaTecnicaDetalheItem;

// A key to whatever control has the focus, as the keyboard delivers it.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus is looked up again for each key, so a key that moves it, such as Tab, decides
    // where the next one goes.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        throw std::runtime_error("no control has the focus");
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Clicks 4 pixels in from the left edge at half height, then checks that the focus really moved.
// Without that check, later calls to press() would go to some other control and the test would
// fail far from the cause.
void clickInto(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(4, control->height() / 2));
    if (QApplication::focusWidget() != control)
        throw std::runtime_error("a click did not put the focus into " + control->objectName().toStdString());
}

// Gives a readable placeholder instead of throwing, so a lost focus shows up as a value in the
// caller's comparison.
QString focusName()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("<none>");
}

// Controls a user reads, visible now, that the layout gave less room than they need:
// "name: shown < needed".
QStringList cutControls(const QWidget &window)
{
    QStringList cut;
    // The search goes through all levels, so controls inside group boxes are measured too. Header
    // views are skipped because QHeaderView is itself a QAbstractItemView and would otherwise
    // match the test further down.
    for (QWidget *control : window.findChildren<QWidget *>()) {
        // The tool bar's captions have a check of their own.
        if (!control->isVisible() || qobject_cast<QToolBar *>(control->parentWidget())
            || qobject_cast<QHeaderView *>(control))
            continue;
        // Labels and buttons have to show their whole caption, so they are held to sizeHint().
        // Edits, combo boxes, group boxes and item views can work in less than their preferred
        // size and are held to minimumSizeHint(). Other widgets are not judged.
        QSize needed;
        if (qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control))
            needed = control->sizeHint();
        else if (qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
                 || qobject_cast<QGroupBox *>(control) || qobject_cast<QAbstractItemView *>(control))
            needed = control->minimumSizeHint();
        else
            continue;
        const QSize shown = control->size();
        // One short dimension is enough. A label shown at 72x17 that needs 80x17 is reported as
        // "72x17 < 80x17". A control without a "text" property gets empty quotes.
        if (shown.width() < needed.width() || shown.height() < needed.height())
            cut << QStringLiteral("%1 '%2': %3x%4 < %5x%6")
                       .arg(control->objectName(), control->property("text").toString())
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(needed.width())
                       .arg(needed.height());
    }
    return cut;
}

// Like cutControls(), but for the buttons inside tool bars, which that function leaves out.
QStringList cutToolButtons(const QWidget &window)
{
    QStringList cut;
    for (const QToolBar *bar : window.findChildren<QToolBar *>())
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            const QSize needed = button->sizeHint();
            // Only the width decides; the height is printed for information. A button of 60x38
            // that needs 74x36 is reported, one of 80x30 is not.
            if (button->width() < needed.width())
                cut << QStringLiteral("%1 '%2': %3x%4 < %5x%6")
                           .arg(button->objectName(), button->text())
                           .arg(button->width())
                           .arg(button->height())
                           .arg(needed.width())
                           .arg(needed.height());
        }
    return cut;
}

} // namespace

// Each test registers what is to happen in a window before it makes the click or key press that
// opens it, because that call returns only when the window's modal loop has ended. The actions
// mostly copy what they see into locals that are compared afterwards: a failing QCOMPARE inside a
// lambda leaves only the lambda, not the test.
class SheetKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleClickOrdersByTheClickedColumn_data();
    void titleClickOrdersByTheClickedColumn();
    void sheetTypeByItsAccelerators_data();
    void sheetTypeByItsAccelerators();
    void documentButtonsByTheirAccelerators_data();
    void documentButtonsByTheirAccelerators();
    void itemTypeByItsAccelerators();
    void focusReturnsToTheControlThatOpenedADialog();
    void itemEditorKeepsEveryControlReadable_data();
    void itemEditorKeepsEveryControlReadable();
    void itemTreeTitlesAreWhole();
    void toolBarCaptionsAreWhole_data();
    void toolBarCaptionsAreWhole();

private:
    void openList();
    // Opens the editor on the list's row (1 = Mesa) with a click on "Altera"; the
    // action runs with the editor up and must close it.
    void inEditor(int row, const std::function<void(Editor &)> &action);
    // The item editor, opened with "Inclui Item" on an empty sheet (row 3, Cadeira).
    void inNewItem(const std::function<void(ItemEditor &)> &action);
    void leaveUnsaved();
    QString listed(const QString &field) const;
    QString sheet(double id, const QString &columns);
    void checkNoFault();

    // Declared in the order they are built, so that destruction runs the other way round, as
    // cleanup() does: list, window services, fixture.
    std::unique_ptr<SheetsFixture> m_fx;
    std::unique_ptr<RealWindows> m_windows;
    std::unique_ptr<TF_FichaTecnica> m_list;
};

void SheetKeyboardTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fx = std::make_unique<SheetsFixture>();
    m_windows = std::make_unique<RealWindows>(RealWindows::Files::Scripted);
    // The descriptions are chosen so that the two orders differ: by code it is Mesa, Tampo,
    // Cadeira, by description Cadeira, Mesa, Tampo. Sheet 3 gets no item, so a test that adds one
    // there can expect exactly one row.
    m_fx->addSheet(1, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 1);
    m_fx->addSheet(2, QStringLiteral("C"), QStringLiteral("Tampo"), QStringLiteral("UN"), 2.5);
    m_fx->addSheet(3, QStringLiteral("P"), QStringLiteral("Cadeira"), QStringLiteral("PC"), 1);
    m_fx->addItem(11, 1, QStringLiteral("M"), QVariant(), 1001, QVariant(), QString(), 4, 1);
}

void SheetKeyboardTest::cleanup()
{
    // The list goes first because it came from the fixture and runs on the window services.
    // Resetting an empty pointer does nothing, so this also holds for a test that stopped early.
    m_list.reset();
    m_windows.reset();
    m_fx.reset();
}

void SheetKeyboardTest::openList()
{
    m_list = m_fx->openList();
}

// Opens the list if the test has not done so. The row is matched against ID_FICHA_TECNICA, so it
// is the sheet's id and not a position in the grid: 3 is Cadeira even when the list is ordered by
// description and shows it first.
void SheetKeyboardTest::inEditor(int row, const std::function<void(Editor &)> &action)
{
    if (!m_list)
        openList();
    // Must come before the click below, which does not return until the editor has closed. That is
    // also why callers' actions may capture their locals by reference.
    m_windows->expect(QStringLiteral("F_FichaTecnicaDetalhe"), [action](QDialog &dialog) {
        auto &editor = static_cast<Editor &>(dialog);
        // The window has to be active before the action runs, since press() relies on the
        // application's focus widget.
        userinput::activate(editor);
        action(editor);
    });
    // Makes the wanted sheet the current record, the one that "Altera" then opens.
    m_list->MainTable.locate(QStringLiteral("ID_FICHA_TECNICA"), row);
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
}

// Runs two modal loops, one inside the other: the sheet editor from inEditor() and, on top of it,
// the item editor. The action has to close the item editor itself, by saving or with
// leaveUnsaved().
void SheetKeyboardTest::inNewItem(const std::function<void(ItemEditor &)> &action)
{
    inEditor(3, [this, action](Editor &editor) {
        m_windows->expect(QStringLiteral("F_FichaTecnicaDetalheItem"), [action](QDialog &dialog) {
            auto &item = static_cast<ItemEditor &>(dialog);
            userinput::activate(item);
            action(item);
        });
        QTest::mouseClick(editor.b_AdicionaItem, Qt::LeftButton);
        // Reached only once the item editor is closed. It closes the sheet editor, as inEditor()
        // demands of its action.
        QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
    });
}

// Esc on the new item, and "Não" clicked when asked whether to save it.
void SheetKeyboardTest::leaveUnsaved()
{
    // The answer is registered first, because the key press below opens the question and returns
    // only after it has been answered.
    m_windows->expectMessage(QStringLiteral("&Não"));
    press(Qt::Key_Escape);
}

// Reads one field from all rows in the table's present order, joined with semicolons, for example
// "Cadeira;Mesa;Tampo".
QString SheetKeyboardTest::listed(const QString &field) const
{
    QStringList values;
    db::Query &table = m_list->MainTable;
    const int at = table.fieldByName(field).index();
    for (int row = 0; row < table.recordCount(); ++row)
        values << db::Field::textOf(table.rowValue(row, at));
    return values.join(u';');
}

// The column list serves twice: "tipo|descricao" becomes "tipo,descricao" in the statement and
// goes unchanged to rows() as the list of fields to read. The result has the same shape, for
// example "P|Mesa", and a null column reads "NULL".
QString SheetKeyboardTest::sheet(double id, const QString &columns)
{
    return m_fx->rows(QStringLiteral("select %1 from korva_pcp.ficha_tecnica where id_ficha_tecnica = :id")
                          .arg(QString(columns).replace(u'|', u',')),
                      columns, {{QStringLiteral("id"), id}});
}

// A failure here is recorded but returns only from this helper, so the caller goes on to its own
// comparisons. The pending count catches an expected window or message that never appeared, whose
// action therefore never ran.
void SheetKeyboardTest::checkNoFault()
{
    QVERIFY2(m_windows->faults().isEmpty(), qPrintable(m_windows->faults()));
    QCOMPARE(m_windows->pending(), 0);
}

void SheetKeyboardTest::titleClickOrdersByTheClickedColumn_data()
{
    QTest::addColumn<QList<int>>("titles"); // columns whose titles are clicked, in turn
    QTest::addColumn<QString>("order");
    // Columns: 0 "Ficha Técnica", 1 "Descrição".
    QTest::newRow("Descrição") << QList<int>{1} << "Cadeira;Mesa;Tampo";
    // A second click on the same title turns the order round and a third turns it back. A click on
    // another title starts ascending again, as the next row shows.
    QTest::newRow("Descrição twice: descending") << QList<int>{1, 1} << "Tampo;Mesa;Cadeira";
    QTest::newRow("Descrição, then the code") << QList<int>{1, 0} << "Mesa;Tampo;Cadeira";
    QTest::newRow("the code twice") << QList<int>{0, 0} << "Cadeira;Tampo;Mesa";
    QTest::newRow("Descrição three times") << QList<int>{1, 1, 1} << "Cadeira;Mesa;Tampo";
}

// No cell of the column was clicked first: the title alone decides.
void SheetKeyboardTest::titleClickOrdersByTheClickedColumn()
{
    QFETCH(QList<int>, titles);
    QFETCH(QString, order);
    openList();
    for (int column : titles)
        SearchFixture::clickTitle(*m_list->DBTVFichaTecnica, column);
    QCOMPARE(listed(QStringLiteral("DESCRICAO")), order);
    // Reordering must leave the list's query open.
    QVERIFY(m_list->MainTable.isActive());
    checkNoFault();
}

void SheetKeyboardTest::sheetTypeByItsAccelerators_data()
{
    QTest::addColumn<QList<int>>("keys"); // letters pressed with Alt
    QTest::addColumn<QString>("stored");
    // Sheet 1 is created with type "P", so this row proves a change and the next one the way back.
    QTest::newRow("Alt+C") << QList<int>{Qt::Key_C} << "C";
    QTest::newRow("Alt+C, Alt+P") << QList<int>{Qt::Key_C, Qt::Key_P} << "P";
}

// The choice takes no focus of its own: the tab order stays as it is.
void SheetKeyboardTest::sheetTypeByItsAccelerators()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, stored);
    QString focusAfter, nextByTab;
    inEditor(1, [&](Editor &editor) {
        // Starts from a known control, so that focusAfter can tell whether an accelerator moved
        // the focus.
        clickInto(editor.DBEditDescricao);
        for (int key : keys)
            press(key, Qt::AltModifier);
        focusAfter = focusName();
        press(Qt::Key_Tab);
        nextByTab = focusName();
        // Saves and closes the editor, which ends the modal loop and lets inEditor() return.
        press(Qt::Key_S, Qt::ControlModifier);
    });
    checkNoFault();
    QCOMPARE(focusAfter, QStringLiteral("DBEditDescricao"));
    QCOMPARE(nextByTab, QStringLiteral("DBEditUnidade"));
    // The description is read as well, to show that the Alt letters were not typed into the box
    // that had the focus: Alt+C must give "C|Mesa".
    QCOMPARE(sheet(1, QStringLiteral("tipo|descricao")), stored + QStringLiteral("|Mesa"));
}

void SheetKeyboardTest::documentButtonsByTheirAccelerators_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Alt+D adds") << QList<int>{Qt::Key_D} << true << "ficha.pdf";
    QTest::newRow("Alt+D, Alt+R removes") << QList<int>{Qt::Key_D, Qt::Key_R} << false << "Nenhum";
}

void SheetKeyboardTest::documentButtonsByTheirAccelerators()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, kept);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ficha.pdf"));
    {
        // The inner block closes the file, and so writes it out, before the editor is given its
        // path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 ficha");
    }
    // Set up ahead of time, because the file dialog is asked for while the editor's loop is
    // running.
    m_windows->fileDialog().scriptPath(path);
    QString label;
    inEditor(1, [&](Editor &editor) {
        clickInto(editor.DBEditDescricao);
        for (int key : keys)
            press(key, Qt::AltModifier);
        label = editor.lblNomeDocumento->text();
        press(Qt::Key_S, Qt::ControlModifier);
    });
    checkNoFault();
    QCOMPARE(label, shown);
    // One request in both rows: Alt+D asks for a file, Alt+R must remove the document without
    // asking.
    QCOMPARE(m_windows->fileDialog().requests().size(), 1);
    // The label shows just the file name, while the column holds the full path. After removal the
    // column is null, not an empty text.
    QCOMPARE(sheet(1, QStringLiteral("caminho_documento")), kept ? path : QStringLiteral("NULL"));
}

// Alt+C ("Componente") and Alt+U ("Grupo") typed in the quantity box: the type changes,
// the focus stays; the group is then saved with Ctrl+S.
void SheetKeyboardTest::itemTypeByItsAccelerators()
{
    QStringList seen;
    inNewItem([&](ItemEditor &item) {
        clickInto(item.DBEditQuantidade);
        press(Qt::Key_C, Qt::AltModifier);
        // The caption of this label follows the item type, so it serves as the visible sign that
        // the accelerator worked.
        seen << item.LabelReferencia->text() + u'|' + focusName();
        press(Qt::Key_U, Qt::AltModifier);
        seen << item.LabelReferencia->text() + u'|' + focusName();
        clickInto(item.DBEdit1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ferragens"));
        press(Qt::Key_S, Qt::ControlModifier);
    });
    checkNoFault();
    QCOMPARE(seen, QStringList({"Componente|DBEditQuantidade", "Descrição|DBEditQuantidade"}));
    // Sheet 3 had no items, so the result is the single new row. The group is stored as "G"
    // although its accelerator is Alt+U.
    QCOMPARE(m_fx->rows(QStringLiteral("select tipo, descricao from korva_pcp.ficha_tecnica_item "
                                       "where id_ficha_tecnica = 3"),
                        QStringLiteral("tipo|descricao")),
             QStringLiteral("G|Ferragens"));
}

// F3 in the unit box, the unit picked in the search dialog with a click and Enter: the
// focus is back in the unit box; the editor closed with Esc: back in the list's grid.
void SheetKeyboardTest::focusReturnsToTheControlThatOpenedADialog()
{
    QString afterSearch, windowAfterSearch, typed;
    bool editorActiveAgain = false;
    inEditor(1, [&](Editor &editor) {
        clickInto(editor.DBEditUnidade);
        m_windows->expect(QStringLiteral("F_PesquisaGlobal5"), [](QDialog &search) {
            userinput::activate(search);
            auto *grid = search.findChild<DbGrid *>(QStringLiteral("DBGrid1"));
            db::Query &rows = *grid->dataSource()->dataSet();
            // The search goes by the first field, whatever it is called, and leaves the query on
            // the KG row so that its position can be read.
            QVERIFY(rows.locate(rows.field(0).fieldName(), QStringLiteral("KG")));
            // recNo() counts from 1 and model rows from 0: record 3 is row 2.
            const int row = rows.recNo() - 1;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid->visualRect(grid->model()->index(row, 0)).center());
            press(Qt::Key_Return);
        });
        press(Qt::Key_F3);
        // Activation comes back through the event loop after the search closes, so it is awaited
        // before the focus is read.
        editorActiveAgain = QTest::qWaitForWindowActive(&editor);
        windowAfterSearch = QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString();
        afterSearch = focusName();
        typed = editor.DBEditUnidade->text();
        // The editor is left by saving, so the chosen unit can also be checked in the database.
        press(Qt::Key_S, Qt::ControlModifier);
    });
    checkNoFault();
    QVERIFY(editorActiveAgain);
    QCOMPARE(windowAfterSearch, QStringLiteral("F_FichaTecnicaDetalhe"));
    QCOMPARE(afterSearch, QStringLiteral("DBEditUnidade"));
    QCOMPARE(typed, QStringLiteral("KG"));
    QCOMPARE(sheet(1, QStringLiteral("codigo_unidade_medida")), QStringLiteral("KG"));
    // The same wait for the list, whose grid should hold the focus even though the editor was
    // opened with a click on a button.
    QVERIFY(QTest::qWaitForWindowActive(m_list.get()));
    QCOMPARE(focusName(), m_list->DBTVFichaTecnica->objectName());
}

void SheetKeyboardTest::itemEditorKeepsEveryControlReadable_data()
{
    QTest::addColumn<bool>("ticked"); // "Sofrer Alteração Produção"
    QTest::addColumn<QString>("size");
    // Gives six rows, from "not ticked, default" to "ticked, larger".
    for (bool ticked : {false, true})
        for (const char *size : {"default", "smallest", "larger"})
            QTest::addRow("%s, %s", ticked ? "ticked" : "not ticked", size) << ticked << QString::fromLatin1(size);
}

void SheetKeyboardTest::itemEditorKeepsEveryControlReadable()
{
    QFETCH(bool, ticked);
    QFETCH(QString, size);
    QStringList cut;
    QSize shown, wanted;
    inNewItem([&](ItemEditor &item) {
        // Clicks near the left edge, where the box itself is drawn, as the control may be wider
        // than its caption.
        if (ticked)
            QTest::mouseClick(item.DBCheckBoxAlteracaoProducao, Qt::LeftButton, Qt::NoModifier,
                              QPoint(8, item.DBCheckBoxAlteracaoProducao->height() / 2));
        // Ticking the box shows this group. It has to happen before any size is taken, so that the
        // minimum size and the controls measured below include the group. While hidden, it is
        // skipped by cutControls().
        QCOMPARE(item.GroupBoxSubstitutos->isVisible(), ticked);
        if (size == u"smallest")
            wanted = item.minimumSize();
        else if (size == u"larger")
            wanted = item.size() + QSize(200, 150);
        else
            wanted = item.size();
        item.resize(wanted);
        // Lets the layout settle at the new size before anything is measured.
        QApplication::processEvents();
        shown = item.size();
        cut = cutControls(item);
        // The question is expected in all six rows, so a new item must ask even when nothing was
        // changed in it; otherwise checkNoFault() finds the message still pending.
        leaveUnsaved();
    });
    checkNoFault();
    // Qt limits resize() to the window's minimum and maximum, so a difference here means that the
    // size under test was never reached.
    QCOMPARE(shown, wanted);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

void SheetKeyboardTest::itemTreeTitlesAreWhole()
{
    QStringList cut;
    inEditor(1, [&](Editor &editor) {
        const QHeaderView *header = editor.TreeList1->header();
        for (int i = 0; i < header->count(); ++i)
            if (header->sectionSize(i) < header->sectionSizeHint(i))
                cut << QStringLiteral("%1: %2 < %3")
                           .arg(editor.TreeList1->headerItem()->text(i))
                           .arg(header->sectionSize(i))
                           .arg(header->sectionSizeHint(i));
        // No message is expected, so an editor in which nothing was changed has to close without a
        // question.
        press(Qt::Key_Escape);
    });
    checkNoFault();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

void SheetKeyboardTest::toolBarCaptionsAreWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("language");
    // The language number is used only for the list. The two editor rows carry 1 just to fill the
    // column.
    QTest::newRow("list, Portuguese") << "list" << 1;
    QTest::newRow("list, Spanish") << "list" << 2;
    QTest::newRow("list, English") << "list" << 3;
    QTest::newRow("sheet editor") << "editor" << 1;
    QTest::newRow("item editor") << "item" << 1;
}

void SheetKeyboardTest::toolBarCaptionsAreWhole()
{
    QFETCH(QString, window);
    QFETCH(int, language);
    QStringList cut;
    if (window == u"list") {
        openList();
        DataModule_Library->siLangDispatcher_Main.setLanguage(language);
        // Gives the tool bar the chance to lay itself out with the new captions before its buttons
        // are measured.
        QApplication::processEvents();
        cut = cutToolButtons(*m_list);
    } else if (window == u"editor") {
        inEditor(1, [&](Editor &editor) {
            cut = cutToolButtons(editor);
            press(Qt::Key_Escape);
        });
    } else {
        inNewItem([&](ItemEditor &item) {
            cut = cutToolButtons(item);
            leaveUnsaved();
        });
    }
    checkNoFault();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

QTEST_MAIN(SheetKeyboardTest)
#include "tst_sheetkeyboard.moc"
