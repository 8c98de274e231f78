// One planner's day through libfichatecnica.so, loaded and driven as korva-host does:
// the session rows, DBSync on the host's connection, a list opened without waiting,
// every window reached by its name and every question answered as a user would; then
// the sheet tables as the day left them.
#include "CursorText.h"
#include "Database.h"
#include "DatabaseFixture.h"
#include "DatabaseUri.h"
#include "DocumentViewer.h"
#include "HostOptions.h"
#include "HostSession.h"
#include "ModalAnswers.h"
#include "ModuleLibrary.h"
#include "ModuleTypes.h"
#include "PdfText.h"
#include "SheetRows.h"
#include "SkipOrFail.h"
#include "Story.h"
#include "TechnicalSheetData.h"
#include "TestEngine.h"
#include "UserInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace userinput;

namespace {

// Column names as one comma-separated text.
QStringList names(const char *list)
{
    // Nothing is trimmed, so a blank after a comma would become part of a column name.
    return QString::fromLatin1(list).split(u',');
}

// What the planner finds in the database in the morning.
void loadMorningData(korva::db::Database &db)
{
    using korva::test::insertRows;
    // Tables are filled in the order they refer to each other: units before the materials measured
    // in them, sheets before the items that belong to them.
    insertRows(db, QStringLiteral("korva_mat.unidade_medida"), names("CODIGO_UNIDADE_MEDIDA,DESCRICAO"),
               {{"UN", "Unidade"}, {"PC", "Peça"}, {"KG", "Quilograma"}, {"CX", "Caixa"}, {"MT", "Metro"}});
    insertRows(db, QStringLiteral("korva_mat.material"), names("CODIGO_MATERIAL,NOME,CODIGO_UNIDADE_MEDIDA"),
               {{1001, "Parafuso", "UN"}, {1002, "Tinta", "KG"}, {1003, "Madeira", "MT"}, {1004, "Cola", "KG"},
                {1005, "Verniz", "KG"}});
    insertRows(db, QStringLiteral("korva_pcp.processo"), names("ID_PROCESSO,DESCRICAO"),
               {{10, "Corte"}, {20, "Montagem"}});
    insertRows(db, QStringLiteral("korva_fis.empresa"), names("CODIGO_EMPRESA,RAZAO_SOCIAL,NOME_FANTASIA"),
               {{1, "Móveis Korva Ltda.", "Móveis Korva"}});
    // The login that plannerDay() puts into the session options, with none of its three NO_ flags
    // set.
    insertRows(db, QStringLiteral("korva.usuario"), names("LOGIN,NO_INSERT,NO_UPDATE,NO_DELETE"),
               {{"PLANEJADOR", 0, 0, 0}});
    // Two of the five descriptions contain "Mesa" (sheets 2 and 5), which is what the filter in
    // filterAndSort() is meant to leave. Sheets 3 and 4 are components, the others products.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica"),
               names("ID_FICHA_TECNICA,CODIGO_FICHA_TECNICA,TIPO,DESCRICAO,CODIGO_UNIDADE_MEDIDA,FATOR"),
               {{1, 1, "P", "Cadeira", "UN", 1}, {2, 2, "P", "Mesa Lateral", "PC", 1}, {3, 3, "C", "Pé Torneado", "UN", 1},
                {4, 4, "C", "Sapata", "UN", 1}, {5, 5, "P", "Mesa Auxiliar", "PC", 1}});
    const QStringList itemColumns = names("ID_FICHA_TECNICA_ITEM,ID_FICHA_TECNICA,TIPO,CODIGO_MATERIAL,ID_FICHA_TECNICA_COMPONENTE,CODIGO_UNIDADE_MEDIDA,QUANTIDADE,TIPO_CONSUMO_PREVISTO,CONSUMO_REAL,TIPO_CONSUMO_REAL,SEQUENCIA");
    // A default-constructed QVariant, which stands for a NULL in the rows below.
    const QVariant none;
    // Tinta (1002) is used by sheets 1 and 2, which replaceMaterial() later searches for. Sheet 3
    // contains sheet 4 as a component and sheet 4 contains a Parafuso, so adding sheet 3 to
    // another sheet unfolds two levels.
    insertRows(db, QStringLiteral("korva_pcp.ficha_tecnica_item"), itemColumns,
               {{101, 1, "M", 1002, none, "KG", 0.5, "F", 0.5, "F", 1},
                {201, 2, "M", 1002, none, "KG", 1, "F", 1, "F", 1},
                {301, 3, "C", none, 4, "UN", 2, "F", 2, "F", none},
                {302, 3, "M", 1003, none, "MT", 0.8, "F", 0.8, "F", 2},
                {401, 4, "M", 1001, none, "UN", 1, "F", 1, "F", 1}});
    // The rows above brought their own keys, so the sequences have to be moved on before the
    // module inserts anything, or its first keys would collide. endOfDay() expects the new sheet
    // as 7 and the first new item as 403.
    korva::test::advanceSequencesPastKeys(db);
}

// Pé Torneado in the tree: the component, expanded with Sapata, itself expanded.
QStringList componentBranch()
{
    // Quantities are those stored in the component's own sheet and are not multiplied: four Pé
    // Torneado still show 2 for Sapata, not 8. These lines follow from items 301, 302 and 401 of
    // the morning data.
    return {QStringLiteral("Pé Torneado|4|UN"), QStringLiteral("  Sapata|2|UN"), QStringLiteral("    Parafuso|1|UN"),
            QStringLiteral("  Madeira|0,8|MT")};
}

// A one-page drawing as the planner's drawing program would write it.
QByteArray writeDrawing(const QString &path)
{
    {
        // The inner block ends the painter and then the writer. The PDF is complete on disk only
        // after that, so the file is read outside the block.
        QPdfWriter writer(path);
        writer.setTitle(QStringLiteral("Mesa de Centro"));
        QPainter painter(&writer);
        painter.drawText(QPointF(200, 400), QStringLiteral("Desenho da Mesa de Centro"));
        painter.drawRect(QRectF(200, 600, 4000, 2000));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("the drawing could not be written to " + path).toStdString());
    return file.readAll();
}

// The row of a grid whose cell in `column` reads `text`.
int rowOf(const QAbstractItemView &grid, int column, const QString &text)
{
    // Compares displayed text and returns the first match. A missing row throws, so callers can
    // pass the result straight on to clickCell().
    const QAbstractItemModel *model = grid.model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, column).data().toString() == text)
            return row;
    throw std::runtime_error(("the grid " + grid.objectName() + " has no row " + text).toStdString());
}

// The batch window's rows by sheet code with their marks, "code|mark" sorted: the rows
// come in the database's order.
QString codesAndMarks(const QAbstractItemView &grid)
{
    // SkipEmptyParts makes an empty grid give no rows at all; a plain split of an empty string
    // would give one empty code.
    const QStringList codes = gridText(grid, {1}).split(u';', Qt::SkipEmptyParts);
    const QStringList marks = checkText(grid, 0).split(u',', Qt::SkipEmptyParts);
    QStringList rows;
    // Codes "8;1" with marks "0,1" become "8|0" and "1|1", sorted as text into "1|1;8|0".
    // marks.value() yields an empty mark where the lists differ in length instead of reading past
    // the end.
    for (qsizetype row = 0; row < codes.size(); ++row)
        rows << codes.at(row) + u'|' + marks.value(row);
    rows.sort();
    return rows.join(u';');
}

} // namespace

// The day is a single test function run once per language, because each step works on what the
// steps before it left in the database and in the open list. A step method registers the answers
// for the windows to come and then clicks the button that opens the first of them. Changing the
// data of one step changes the expectations of later ones, down to endOfDay().
class PlannerDayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void plannerDay_data();
    void plannerDay();

private:
    void filterAndSort(QDialog &list);
    void createSheet(QDialog &list);
    void addProcess(QDialog &editor, const QString &process);
    void addGroup(QDialog &list);
    void addMaterial(QDialog &editor, const QString &code, const QString &quantity);
    void editSheet(QDialog &list, const std::function<void(QDialog &)> &work);
    void expectMessage(const QString &text, QMessageBox::StandardButton answer);
    void compareTree(QDialog &editor, const QStringList &expected, const QString &what);
    void addComponent(QDialog &list);
    void addMaterialWithSubstitute(QDialog &list);
    void moveIntoGroup(QDialog &list);
    void deleteItems(QDialog &list);
    void attachDocument(QDialog &list);
    void openStoredDocument(QDialog &list);
    void printMarked(QDialog &list);
    void copySheet(QDialog &list);
    void replaceMaterial(QDialog &list);
    void endOfDay();

    Story m_story;
    std::unique_ptr<ModalAnswers> m_answers;
    std::unique_ptr<korva::test::DatabaseFixture> m_database;
    // One directory serves all language rows, so file names in it carry the row's tag.
    QTemporaryDir m_files;
    // Borrowed: points to the viewer on plannerDay()'s stack and is set back to null once the
    // module is gone.
    DocumentViewer *m_viewer = nullptr;
    // The drawing attached to Mesa de Centro: where it was and what it held.
    QString m_drawing;
    // Kept in memory because openStoredDocument() deletes the file, while later comparisons still
    // need its content.
    QByteArray m_drawingBytes;
};

void PlannerDayTest::initTestCase()
{
    // Fixes the decimal comma for the whole program, so expectations such as "4,0000" and "0,8"
    // hold in all three language rows.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void PlannerDayTest::plannerDay_data()
{
    // `language` is the number handed to the module; the two captions belong to the inherited tool
    // bar, whose texts step 1 compares by language.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("novo");
    QTest::addColumn<QString>("sair");
    QTest::newRow("portuguese") << 1 << "&Novo" << "&Sair";
    QTest::newRow("spanish") << 2 << "&Nuevo" << "&Salir";
    QTest::newRow("english") << 3 << "&New" << "E&xit";
}

// Runs one step and ends the test if it found a fault or if an expected window never appeared.
// QVERIFY2 returns from the enclosing function, so the macro belongs directly in the test
// function, and the steps after a failed one do not run. The do/while makes it a single statement.
// Commas in `body` must be inside parentheses, or the preprocessor takes them for further
// arguments.
#define STORY_STEP(number, name, window, body)                                                                        \
    do {                                                                                                               \
        m_story.begin(number, QStringLiteral(name), QStringLiteral(window));                                          \
        m_story.run([&] { body; });                                                                                    \
        QVERIFY2(!m_story.failed(), qPrintable(m_story.failures()));                                                   \
        QVERIFY2(m_answers->pending() == 0,                                                                            \
                 qPrintable(m_story.where() + QStringLiteral("%1 expected window(s) never came").arg(m_answers->pending()))); \
    } while (false)

void PlannerDayTest::plannerDay()
{
    QFETCH(int, language);
    QFETCH(QString, novo);
    QFETCH(QString, sair);
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    // Members outlive a row of the test, so story, answers and database are made anew for each
    // language, the answers after the story they are built on.
    m_story = Story();
    m_answers = std::make_unique<ModalAnswers>(m_story);
    m_database = std::make_unique<korva::test::DatabaseFixture>();
    m_database->open();
    loadMorningData(m_database->db());
    // The morning data is in place; the Database stays without a connection until endOfDay() gives
    // it back.
    m_database->db().setHandle(nullptr);

    QSqlDatabase &connection = m_database->connection();
    korva::host::HostOptions options;
    // The engine decides how the database is named: a SQLite file by its path, PostgreSQL by the
    // test server's address. The module itself works on `connection`, which dbSync() passes to it.
    options.database = korva::hostcommon::DatabaseUri::parse(
        korva::test::testEngine() == korva::test::TestEngine::Sqlite ? QStringLiteral("sqlite:") + connection.databaseName()
                                                                      : korva::test::postgresTestServer());
    options.user = QStringLiteral("PLANEJADOR");
    options.language = language;
    // Declared outside the try block, so it outlives the module, which is a local inside that
    // block.
    DocumentViewer viewer;
    m_viewer = &viewer;
    try {
        korva::host::prepareSession(connection, options);
        korva::host::ModuleLibrary module(QStringLiteral(KORVA_MODULE_LIBRARY));
        module.dbSync(connection);
        // Returns with the list open instead of waiting for it to close, so the steps below can
        // drive it from here.
        module.exFichaTecnica(false);

        // A pointer because step 1 assigns it inside its lambda and the later steps use it. The
        // dialog is not owned here.
        QDialog *list = nullptr;
        STORY_STEP(1, "open the list", "TF_FichaTecnica", {
            list = &topLevel(QStringLiteral("F_FichaTecnica"));
            activate(*list);
            m_story.compare(list->windowTitle(), QStringLiteral("Ficha Técnica"), QStringLiteral("the list's title"));
            m_story.compare(child<QAbstractButton>(*list, QStringLiteral("B_Novo")).text(), novo,
                            QStringLiteral("the inherited tool bar's first button"));
            m_story.compare(child<QAbstractButton>(*list, QStringLiteral("B_Sair")).text(), sair,
                            QStringLiteral("the inherited tool bar's exit button"));
            // The pop-up menu's entries have Portuguese captions only.
            m_story.compare(child<QAction>(*list, QStringLiteral("Novo1")).text(), QStringLiteral("&Novo"),
                            QStringLiteral("the inherited menu's first entry"));
            // The sheet list's own texts are Portuguese in every language.
            m_story.compare(child<QAbstractButton>(*list, QStringLiteral("btnManutencao")).text(),
                            QStringLiteral("&Manutenção"), QStringLiteral("the list's own button"));
        });
        STORY_STEP(2, "filter by description and sort by a title", "TF_FichaTecnica", filterAndSort(*list));
        STORY_STEP(3, "create Mesa de Centro with its units and processes", "TF_FichaTecnica", createSheet(*list));
        STORY_STEP(4, "add the group Estrutura with two materials", "TF_FichaTecnica", addGroup(*list));
        STORY_STEP(5, "add the component Pé Torneado, which holds Sapata", "TF_FichaTecnica", addComponent(*list));
        STORY_STEP(6, "add Tinta with the substitute Cola", "TF_FichaTecnica", addMaterialWithSubstitute(*list));
        STORY_STEP(7, "move Tinta into the group", "TF_FichaTecnica", moveIntoGroup(*list));
        STORY_STEP(8, "try to delete the group, then delete Parafuso", "TF_FichaTecnica", deleteItems(*list));
        STORY_STEP(9, "attach a drawing to Mesa de Centro and save", "TF_FichaTecnica", attachDocument(*list));
        STORY_STEP(10, "reopen Mesa de Centro and open its stored drawing", "TF_FichaTecnica", openStoredDocument(*list));
        STORY_STEP(11, "mark three sheets and save the report as PDF", "TF_FichaTecnica", printMarked(*list));
        STORY_STEP(12, "copy Mesa de Centro as Mesa de Centro - Cópia", "TF_FichaTecnica", copySheet(*list));
        STORY_STEP(13, "replace Tinta by Verniz in two of the sheets that use it", "TF_FichaTecnica", replaceMaterial(*list));
        STORY_STEP(20, "close the list", "TF_FichaTecnica", {
            click(*list, QStringLiteral("B_Sair"));
            m_story.check(!list->isVisible(), QStringLiteral("the list is still open"));
        });
        // Called after the list has closed. Step 21 comes between this and the end of the block,
        // where the module object is destroyed, because it asks what would be left behind by
        // unloading.
        module.libExit();
        STORY_STEP(21, "leave no type of the module's own with Qt", "the module", {
            m_story.compare(typesRegisteredFrom(QStringLiteral(KORVA_MODULE_LIBRARY)).join(QStringLiteral(", ")), QString(),
                            QStringLiteral("types whose description would dangle after unloading"));
        });
    } catch (const std::exception &error) {
        // where() puts the current step in front of the message, so an exception from a call
        // between steps can still be placed in the day.
        QFAIL(qPrintable(m_story.where() + QStringLiteral("the host's call failed: ") + QString::fromUtf8(error.what())));
    }
    // The viewer is about to go out of scope, and the step that follows needs only the database.
    m_viewer = nullptr;
    STORY_STEP(22, "the sheet tables at the end of the day", "the database", endOfDay());
}

void PlannerDayTest::filterAndSort(QDialog &list)
{
    // Registered ahead of the click on B_Filtro, which returns after the filter window has closed.
    m_answers->expect(QStringLiteral("F_FiltroGlobal2"), [&](QDialog &filter) {
        click(filter, QStringLiteral("nbInsert"));
        choose(filter, QStringLiteral("DBComboBox1"), QStringLiteral("DESCRICAO"));
        choose(filter, QStringLiteral("DBComboBox2"), QStringLiteral("CONTENDO"));
        // The completed condition reads DESCRICAO, CONTENDO, Mesa: of the five sheets only Mesa
        // Lateral and Mesa Auxiliar contain it.
        typeInto(filter, QStringLiteral("DBEdit1"), QStringLiteral("Mesa"));
        click(filter, QStringLiteral("B_OK"));
    });
    click(list, QStringLiteral("B_Filtro"));
    // The focused column decides the order: the planner clicks into it, then on its title.
    auto &grid = child<QAbstractItemView>(list, QStringLiteral("DBTVFichaTecnica"));
    // A cell of the same column is clicked before each change of sort column.
    clickCell(grid, 0, 1);
    clickTitle(grid, 1);
    // By description Auxiliar precedes Lateral although its code 5 is the higher one, so the
    // result cannot be mistaken for the order by code.
    m_story.compare(gridText(grid, {0, 1, 2, 4}), QStringLiteral("5|Mesa Auxiliar|PC|Produto Acabado;2|Mesa Lateral|PC|Produto Acabado"),
                    QStringLiteral("the filtered list sorted by description"));
    clickCell(grid, 0, 0);
    clickTitle(grid, 0);
    m_story.compare(gridText(grid, {0}), QStringLiteral("2;5"), QStringLiteral("then by the code"));
    // The list stays filtered on "Mesa" and in descending order of code for the rest of the day.
    // The new sheet 7 therefore appears above 5 and 2 in printMarked(), and its copy 8 above that
    // in copySheet().
    clickTitle(grid, 0);
    m_story.compare(gridText(grid, {0}), QStringLiteral("5;2"), QStringLiteral("the code's title again turns the order round"));
}

void PlannerDayTest::createSheet(QDialog &list)
{
    // The whole editing happens in this handler, which runs while the click on B_Novo at the end
    // of the method is still waiting.
    m_answers->expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &editor) {
        typeInto(editor, QStringLiteral("DBEditDescricao"), QStringLiteral("Mesa de Centro"));
        typeInto(editor, QStringLiteral("DBEditUnidade"), QStringLiteral("PC"));
        typeInto(editor, QStringLiteral("DBEditFator"), QStringLiteral("1"));
        auto &tabs = child<QTabWidget>(editor, QStringLiteral("PageControl1"));
        // The page has to be the visible one before its grid can be given the focus and clicked.
        tabs.setCurrentWidget(&child(editor, QStringLiteral("TabUnidades")));
        auto &units = child<QAbstractItemView>(editor, QStringLiteral("DBGrid2"));
        units.setFocus();
        // Insert opens a new row, which the calls below then address as row 0, the first of a
        // sheet that has no alternative units yet.
        pressKey(units, Qt::Key_Insert);
        setCell(units, 0, 0, QStringLiteral("CX"));
        setCell(units, 0, 2, QStringLiteral("4"));
        clickCell(units, 0, 2);
        clickCell(units, 0, 0);
        // Only CX and 4 were entered. Caixa is the unit's name from the morning data, and the
        // quantity now shows four decimals.
        m_story.compare(gridText(units, {0, 1, 2}), QStringLiteral("CX|Caixa|4,0000"), QStringLiteral("the alternative unit"));
        tabs.setCurrentWidget(&child(editor, QStringLiteral("TabProcessos")));
        // Entered against the order of their codes on purpose: the sequence number follows the
        // order of entry, so 20 gets 1 and 10 gets 2.
        addProcess(editor, QStringLiteral("20"));
        addProcess(editor, QStringLiteral("10"));
        // The processes' statement has no order of its own.
        QStringList processes = gridText(child<QAbstractItemView>(editor, QStringLiteral("DBGrid3")), {2, 0, 1}).split(u';');
        // The sequence number was read as the first column, so sorting the texts puts the rows in
        // sequence: "1|20|Montagem" before "2|10|Corte".
        processes.sort();
        m_story.compare(processes.join(u';'), QStringLiteral("1|20|Montagem;2|10|Corte"), QStringLiteral("the processes"));
        click(editor, QStringLiteral("B_Grava"));
    });
    click(list, QStringLiteral("B_Novo"));
}

// The handler refers to `process` by reference. That holds because the click below does not return
// until the process window has been dealt with, while the argument is still alive.
void PlannerDayTest::addProcess(QDialog &editor, const QString &process)
{
    m_answers->expect(QStringLiteral("F_FichaTecnicaDetalheProcesso"), [&](QDialog &processEditor) {
        typeInto(processEditor, QStringLiteral("DBEdit1"), process);
        click(processEditor, QStringLiteral("B_Grava"));
    });
    click(editor, QStringLiteral("b_AdicionaProcesso"));
}

void PlannerDayTest::addGroup(QDialog &list)
{
    m_answers->expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &editor) {
        // Registered from inside the editor's handler, just before the button that opens the item
        // window is clicked. The two nested windows are thus answered from the outside in.
        m_answers->expect(QStringLiteral("F_FichaTecnicaDetalheItem"), [&](QDialog &item) {
            // The kind is chosen first, since the same box DBEdit1 takes a name for a group but a
            // code for a material or a component.
            clickChoice(item, QStringLiteral("KestilDBRadioGroup1"), QStringLiteral("Grupo"));
            typeInto(item, QStringLiteral("DBEdit1"), QStringLiteral("Estrutura"));
            click(item, QStringLiteral("B_Grava"));
        });
        click(editor, QStringLiteral("b_AdicionaItem"));
        // The selected node decides where a new item goes, so the group is selected before a
        // material is added to it.
        clickNode(editor, QStringLiteral("TreeList1"), QStringLiteral("Estrutura"));
        addMaterial(editor, QStringLiteral("1003"), QStringLiteral("2"));
        // Selected again because adding the first material can move the selection, and with a
        // material selected the next item would land at the top level.
        clickNode(editor, QStringLiteral("TreeList1"), QStringLiteral("Estrutura"));
        addMaterial(editor, QStringLiteral("1001"), QStringLiteral("8"));
        click(editor, QStringLiteral("B_Sair"));
    });
    click(list, QStringLiteral("B_Altera"));
}

// Adds an item at the place given by the node selected in the tree, so callers click that node
// first. No kind is chosen, which leaves the item window on its preset, a material. The same
// quantity is entered as the planned and the real consumption.
void PlannerDayTest::addMaterial(QDialog &editor, const QString &code, const QString &quantity)
{
    m_answers->expect(QStringLiteral("F_FichaTecnicaDetalheItem"), [&](QDialog &item) {
        typeInto(item, QStringLiteral("DBEdit1"), code);
        typeInto(item, QStringLiteral("DBEditQuantidade"), quantity);
        typeInto(item, QStringLiteral("DBEditConsumoReal"), quantity);
        click(item, QStringLiteral("B_Grava"));
    });
    click(editor, QStringLiteral("b_AdicionaItem"));
}

// The list's current sheet opened in the editor, and closed again after the work.
void PlannerDayTest::editSheet(QDialog &list, const std::function<void(QDialog &)> &work)
{
    // `work` is copied into the handler. Setting its own expectations inside `work` is possible
    // because it runs with the editor already open.
    m_answers->expect(QStringLiteral("F_FichaTecnicaDetalhe"), [this, work](QDialog &editor) {
        // The methods that come through here rely on the new sheet still being the list's current
        // row; this catches a step that moved it.
        m_story.compare(child<QLineEdit>(editor, QStringLiteral("DBEditDescricao")).text(), QStringLiteral("Mesa de Centro"),
                        QStringLiteral("the sheet in the editor"));
        work(editor);
        // The editor is left without B_Grava. Items were stored by their own windows, and the next
        // step finds them again when it reopens the sheet.
        click(editor, QStringLiteral("B_Sair"));
    });
    click(list, QStringLiteral("B_Altera"));
}

// Hands the text and answer on in ModalAnswers' order. Like expect(), it has to be called before
// the click or drop that raises the message.
void PlannerDayTest::expectMessage(const QString &text, QMessageBox::StandardButton answer)
{
    m_answers->expectMessage(answer, text);
}

void PlannerDayTest::compareTree(QDialog &editor, const QStringList &expected, const QString &what)
{
    // Three columns: caption, quantity and unit. A group has a blank as its quantity and an empty
    // unit, so its line reads "Estrutura| |".
    m_story.compare(treeText(editor, QStringLiteral("TreeList1"), 3), expected.join(u'\n'), what);
}

// With a material of the group selected, the new item goes to the top level.
void PlannerDayTest::addComponent(QDialog &list)
{
    editSheet(list, [this](QDialog &editor) {
        m_answers->expect(QStringLiteral("F_FichaTecnicaDetalheItem"), [](QDialog &item) {
            clickChoice(item, QStringLiteral("KestilDBRadioGroup1"), QStringLiteral("Componente"));
            // Code 3 is Pé Torneado in the morning data.
            typeInto(item, QStringLiteral("DBEdit1"), QStringLiteral("3"));
            typeInto(item, QStringLiteral("DBEditQuantidade"), QStringLiteral("4"));
            typeInto(item, QStringLiteral("DBEditConsumoReal"), QStringLiteral("4"));
            click(item, QStringLiteral("B_Grava"));
        });
        clickNode(editor, QStringLiteral("TreeList1"), QStringList{QStringLiteral("Estrutura"), QStringLiteral("Madeira")});
        click(editor, QStringLiteral("b_AdicionaItem"));
        // Only the line "Pé Torneado|4|UN" was entered. The lines below it come from the stored
        // items of sheets 3 and 4.
        compareTree(editor,
                    QStringList{QStringLiteral("Estrutura| |"), QStringLiteral("  Madeira|2|MT"), QStringLiteral("  Parafuso|8|UN")}
                        + componentBranch(),
                    QStringLiteral("the tree with the component expanded twice"));
    });
}

void PlannerDayTest::addMaterialWithSubstitute(QDialog &list)
{
    editSheet(list, [this](QDialog &editor) {
        // Three windows deep: the editor's handler sets up the item window's, which in turn sets
        // up the search window's before b_IncluiSubstituto is clicked.
        m_answers->expect(QStringLiteral("F_FichaTecnicaDetalheItem"), [this](QDialog &item) {
            typeInto(item, QStringLiteral("DBEdit1"), QStringLiteral("1002"));
            typeInto(item, QStringLiteral("DBEditQuantidade"), QStringLiteral("3"));
            typeInto(item, QStringLiteral("DBEditConsumoReal"), QStringLiteral("3"));
            // Tinta is the only item entered with this box ticked; its row and its copy's are the
            // ones that end in 1 in endOfDay().
            tick(item, QStringLiteral("DBCheckBoxAlteracaoProducao"));
            m_answers->expect(QStringLiteral("F_PesquisaGlobal5"), [this](QDialog &search) {
                auto &word = child(search, QStringLiteral("Word_Search"));
                // Typed without typeInto(), because that would leave the box with Tab, whereas
                // Return has to be pressed in it to start the search.
                QTest::mouseClick(&word, Qt::LeftButton);
                typeText(word, QStringLiteral("Cola"));
                pressKey(word, Qt::Key_Return);
                // The only material found is taken at once.
                m_story.check(!search.isVisible(), QStringLiteral("the search found one material and stays open"));
            });
            click(item, QStringLiteral("b_IncluiSubstituto"));
            m_story.compare(gridText(child<QAbstractItemView>(item, QStringLiteral("DBGridSubstitutos")), {0, 1}),
                            QStringLiteral("1004|Cola"), QStringLiteral("the substitutes"));
            click(item, QStringLiteral("B_Grava"));
        });
        // Selecting the component at the top level places the new Tinta beside it and not in the
        // group, and moveIntoGroup() then looks for it there.
        clickNode(editor, QStringLiteral("TreeList1"), QStringList{QStringLiteral("Pé Torneado")});
        click(editor, QStringLiteral("b_AdicionaItem"));
    });
}

void PlannerDayTest::moveIntoGroup(QDialog &list)
{
    editSheet(list, [this](QDialog &editor) {
        // The drop moves whichever node is selected. A path of one entry names the Tinta at the
        // top level.
        clickNode(editor, QStringLiteral("TreeList1"), QStringList{QStringLiteral("Tinta")});
        // The question comes up while the drop event is being handled, so its answer must be
        // waiting before dropOnNode() is called.
        expectMessage(QStringLiteral("Deseja mover este item?"), QMessageBox::Yes);
        dropOnNode(editor, QStringLiteral("TreeList1"), {QStringLiteral("Estrutura")});
        // The order of siblings is compared as well: the component's branch now stands before the
        // group, while addComponent() still saw the group first.
        compareTree(editor,
                    componentBranch() + QStringList{QStringLiteral("Estrutura| |"), QStringLiteral("  Madeira|2|MT"),
                                                    QStringLiteral("  Parafuso|8|UN"), QStringLiteral("  Tinta|3|KG")},
                    QStringLiteral("the tree after the move"));
    });
}

void PlannerDayTest::deleteItems(QDialog &list)
{
    editSheet(list, [this](QDialog &editor) {
        const QString question = QStringLiteral("Deseja excluir a opção selecionada?");
        clickNode(editor, QStringLiteral("TreeList1"), QStringList{QStringLiteral("Estrutura")});
        // Both messages are registered before the one click that causes them: the question, then
        // the refusal because the group still has items.
        expectMessage(question, QMessageBox::Yes);
        expectMessage(QStringLiteral("Opção possui itens subordinados! Exclusão não permitida."), QMessageBox::Ok);
        click(editor, QStringLiteral("b_ExcluiItem"));
        // Parafuso also occurs under Sapata, so the node has to be named by its path; clicking by
        // text alone would throw for finding two.
        clickNode(editor, QStringLiteral("TreeList1"), QStringList{QStringLiteral("Estrutura"), QStringLiteral("Parafuso")});
        expectMessage(question, QMessageBox::Yes);
        click(editor, QStringLiteral("b_ExcluiItem"));
        // The Parafuso inside the component remains, as it belongs to sheet 4. Just the one under
        // Estrutura is gone, which leaves item key 405 unused in endOfDay().
        compareTree(editor,
                    componentBranch() + QStringList{QStringLiteral("Estrutura| |"), QStringLiteral("  Madeira|2|MT"),
                                                    QStringLiteral("  Tinta|3|KG")},
                    QStringLiteral("the tree after the deletes"));
    });
}

void PlannerDayTest::attachDocument(QDialog &list)
{
    // The row's tag keeps the three languages from writing the same file in the shared directory.
    m_drawing = m_files.filePath(QStringLiteral("desenho-mesa-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
    m_drawingBytes = writeDrawing(m_drawing);
    // editSheet() is no use here, because it leaves the editor with B_Sair while the attached
    // document is saved with B_Grava.
    m_answers->expect(QStringLiteral("F_FichaTecnicaDetalhe"), [this](QDialog &editor) {
        m_story.compare(child<QLineEdit>(editor, QStringLiteral("DBEditDescricao")).text(), QStringLiteral("Mesa de Centro"),
                        QStringLiteral("the sheet in the editor"));
        auto &link = child<QLabel>(editor, QStringLiteral("lblNomeDocumento"));
        m_story.compare(link.text(), QStringLiteral("Nenhum"), QStringLiteral("the link before a document is attached"));
        m_answers->expect(QStringLiteral("OpenDialog"), [this](QDialog &open) {
            auto &name = child(open, QStringLiteral("fileNameEdit"));
            QTest::mouseClick(&name, Qt::LeftButton);
            // fileNameEdit is the name box of Qt's own file dialog. The full path is typed there
            // and Return accepts it.
            typeText(name, m_drawing);
            pressKey(name, Qt::Key_Return);
        });
        click(editor, QStringLiteral("btnAdicDocumento"));
        // `link` is still the same label, read again after the file dialog has closed: it has
        // changed from "Nenhum" to the bare file name without its directory.
        m_story.compare(link.text(), QFileInfo(m_drawing).fileName(), QStringLiteral("the link after the drawing is attached"));
        click(editor, QStringLiteral("B_Grava"));
    });
    click(list, QStringLiteral("B_Altera"));
}

// The drawing's file is gone by now: the sheet opens the copy it stored.
void PlannerDayTest::openStoredDocument(QDialog &list)
{
    // With the file gone, an editor that had stored nothing but the path would have nothing left
    // to open.
    if (!QFile::remove(m_drawing))
        throw std::runtime_error("the drawing's file could not be removed");
    editSheet(list, [this](QDialog &editor) {
        auto &link = child<QLabel>(editor, QStringLiteral("lblNomeDocumento"));
        m_story.compare(link.text(), QFileInfo(m_drawing).fileName(), QStringLiteral("the link of the saved sheet"));
        QTest::mouseClick(&link, Qt::LeftButton);
        // Exactly one request is accepted. With none, first() below would have nothing to return;
        // with more, the click would have opened something twice.
        if (m_viewer->opened().size() != 1)
            throw std::runtime_error(("the desktop was asked to open " + QString::number(m_viewer->opened().size())
                                      + " files: " + m_viewer->opened().join(u',')).toStdString());
        const QString shown = m_viewer->opened().first();
        m_story.check(shown != m_drawing, QStringLiteral("the desktop opened the drawing's own path, not a copy"));
        // The copy lies under another path but has to keep the file name the planner knows.
        m_story.compare(QFileInfo(shown).fileName(), QFileInfo(m_drawing).fileName(), QStringLiteral("the opened copy's name"));
        m_story.compare(documentText(QString(), m_viewer->contents().first()), documentText(QString(), m_drawingBytes),
                        QStringLiteral("the bytes the desktop was given"));
        // Parsed from the path given to the desktop, so the copy must exist there as a readable
        // PDF and not just match in memory.
        const QStringList pages = korva::test::PdfText::pages(shown);
        m_story.check(pages.size() == 1 && pages.first().contains(QStringLiteral("Desenho da Mesa de Centro")),
                      QStringLiteral("the opened copy reads as the drawing: ") + pages.join(QStringLiteral(" / ")));
    });
}

void PlannerDayTest::printMarked(QDialog &list)
{
    auto &grid = child<QAbstractItemView>(list, QStringLiteral("DBTVFichaTecnica"));
    // The order is the one filterAndSort() left, code descending: 7, 5, 2. The loop below depends
    // on exactly these three rows.
    m_story.compare(gridText(grid, {1}), QStringLiteral("Mesa de Centro;Mesa Auxiliar;Mesa Lateral"), QStringLiteral("the listed sheets"));
    for (int row = 0; row < 3; ++row) {
        // Column 5 holds the print mark, and a click on the cell sets it. copySheet() reads the
        // same column back.
        clickCell(grid, row, 5);
    }
    const QString pdf = m_files.filePath(QStringLiteral("fichas-%1.pdf").arg(QString::fromUtf8(QTest::currentDataTag())));
    // The save dialog opens from within the preview, so its expectation is set inside the
    // preview's handler. `pdf` is copied into both.
    m_answers->expect(QStringLiteral("F_Preview"), [this, pdf](QDialog &preview) {
        m_answers->expect(QStringLiteral("SaveDialog"), [pdf](QDialog &save) {
            auto &name = child(save, QStringLiteral("fileNameEdit"));
            QTest::mouseClick(&name, Qt::LeftButton);
            typeText(name, pdf);
            pressKey(name, Qt::Key_Return);
        });
        click(preview, QStringLiteral("B_SalvarPDF"));
        click(preview, QStringLiteral("B_Sair"));
    });
    click(list, QStringLiteral("B_Print"));
    // Runs of blanks are collapsed and blank lines dropped, so the comparison depends on the words
    // and their order but not on the exact spacing in the PDF.
    QStringList lines;
    for (const QString &page : korva::test::PdfText::pages(pdf))
        for (const QString &line : page.split(u'\n', Qt::SkipEmptyParts))
            if (!line.simplified().isEmpty())
                lines << line.simplified();
    // Code order, each sheet on its own page; Mesa de Centro with its exploded items.
    const QStringList expected{
        QStringLiteral("Ficha Técnica"), QStringLiteral("Ficha Técnica: 2 - Mesa Lateral"), QStringLiteral("Produtos"),
        QStringLiteral("Código Descrição"), QStringLiteral("Itens"),
        QStringLiteral("Descrição Consumo Previsto Consumo Real Und Cor"), QStringLiteral("1002 - Tinta 1 1 KG"),
        QStringLiteral("Korva - Sistemas Corporativos - RB Emissão: DATA Pag.: 1"),
        QStringLiteral("Ficha Técnica"), QStringLiteral("Ficha Técnica: 5 - Mesa Auxiliar"), QStringLiteral("Produtos"),
        QStringLiteral("Código Descrição"), QStringLiteral("Itens"),
        QStringLiteral("Descrição Consumo Previsto Consumo Real Und Cor"),
        QStringLiteral("Korva - Sistemas Corporativos - RB Emissão: DATA Pag.: 2"),
        QStringLiteral("Ficha Técnica"), QStringLiteral("Ficha Técnica: 7 - Mesa de Centro"), QStringLiteral("Produtos"),
        QStringLiteral("Código Descrição"), QStringLiteral("Itens"),
        QStringLiteral("Descrição Consumo Previsto Consumo Real Und Cor"), QStringLiteral("3 - Pé Torneado 4 4 UN"),
        QStringLiteral("4 - Sapata 2 2 UN"), QStringLiteral("1001 - Parafuso 1 1 UN"), QStringLiteral("1003 - Madeira 0,8 0,8 MT"),
        QStringLiteral("Estrutura"), QStringLiteral("1003 - Madeira 2 2 MT"), QStringLiteral("1002 - Tinta 3 3 KG"),
        QStringLiteral("Korva - Sistemas Corporativos - RB Emissão: DATA Pag.: 3")};
    // The footer prints the day of the run, which would differ each time; any text of the form two
    // digits, two digits, four digits becomes DATA. Static, so the pattern is compiled once for
    // all three rows.
    static const QRegularExpression date(QStringLiteral("\\d{2}/\\d{2}/\\d{4}"));
    m_story.compare(lines.join(u'\n').replace(date, QStringLiteral("DATA")), expected.join(u'\n'),
                    QStringLiteral("the PDF's lines"));
}

void PlannerDayTest::copySheet(QDialog &list)
{
    auto &grid = child<QAbstractItemView>(list, QStringLiteral("DBTVFichaTecnica"));
    // Located by its description and not by a fixed row, so the step does not depend on where the
    // list puts the sheet.
    clickCell(grid, rowOf(grid, 1, QStringLiteral("Mesa de Centro")), 1);
    m_answers->expect(QStringLiteral("F_FichaTecnicaCopiar"), [this](QDialog &copy) {
        // The window takes over the code of the list's current sheet, which is the one clicked
        // above.
        m_story.compare(child<QLineEdit>(copy, QStringLiteral("EdFichaOrigem")).text(), QStringLiteral("7"),
                        QStringLiteral("the origin taken from the list"));
        m_story.compare(child<QLabel>(copy, QStringLiteral("lbDescricaoFicha")).text(), QStringLiteral("Mesa de Centro"),
                        QStringLiteral("the origin's description"));
        // The new description has the cursor when the window opens.
        QWidget *focused = copy.focusWidget();
        if (!focused || focused->objectName() != QLatin1String("EdDescricaoNovaFicha"))
            throw std::runtime_error("the new description does not have the cursor");
        // Typed without clicking into the box first, since a click would set the focus and hide a
        // window that opened with it somewhere else.
        typeText(*focused, QStringLiteral("Mesa de Centro - Cópia"));
        // The question and the success message both follow from the single click below, so both
        // are registered before it.
        expectMessage(QStringLiteral("Deseja copiar a ficha técnica Mesa de Centro ?"), QMessageBox::Yes);
        expectMessage(QStringLiteral("Cópia efetuada com sucesso !"), QMessageBox::Ok);
        click(copy, QStringLiteral("SpeedButton2"));
    });
    click(list, QStringLiteral("B_Pesquisa_Principal"));
    // Read again with the day's filter and order, without the print marks.
    m_story.compare(gridText(grid, {0, 1, 2}),
                    QStringLiteral("8|Mesa de Centro - Cópia|PC;7|Mesa de Centro|PC;5|Mesa Auxiliar|PC;2|Mesa Lateral|PC"),
                    QStringLiteral("the list after the copy"));
    m_story.compare(checkText(grid, 5), QStringLiteral("0,0,0,0"), QStringLiteral("the print marks after the copy"));
}

void PlannerDayTest::replaceMaterial(QDialog &list)
{
    m_answers->expect(QStringLiteral("F_FichaTecnicaManutencao"), [this](QDialog &batch) {
        // Chosen before the code is typed, since it decides what kind of origin the code 1002
        // refers to; the label compared next confirms it.
        clickChoice(batch, QStringLiteral("GroupBox1"), QStringLiteral("Material"));
        m_story.compare(child<QLabel>(batch, QStringLiteral("lblTipo")).text(), QStringLiteral("Material"),
                        QStringLiteral("the kind shown beside the origin"));
        // typeInto() leaves the box with Tab, after which the name and the sheets using the
        // material are expected to be there.
        typeInto(batch, QStringLiteral("edtMaterialOrigem"), QStringLiteral("1002"));
        m_story.compare(child<QLabel>(batch, QStringLiteral("txtMaterial")).text(), QStringLiteral("Tinta"),
                        QStringLiteral("the origin's name"));
        // This window searches on its own: Cadeira appears here although the list's filter on
        // "Mesa" hides it.
        auto &grid = child<QAbstractItemView>(batch, QStringLiteral("cxGridFichas"));
        // The database's order: the rows are compared sorted.
        m_story.compare(korva::test::sortedRows(gridText(grid, {1, 2, 3})),
                        QStringLiteral("1|Cadeira|UN;2|Mesa Lateral|PC;7|Mesa de Centro|PC;8|Mesa de Centro - Cópia|PC"),
                        QStringLiteral("the sheets that use Tinta"));
        // Column 0 carries the check boxes and column 1 the codes. Each row is looked up by code
        // because its position is up to the database.
        for (const QString &code : {QStringLiteral("1"), QStringLiteral("7")})
            clickCell(grid, rowOf(grid, 1, code), 0);
        m_story.compare(codesAndMarks(grid), QStringLiteral("1|1;2|0;7|1;8|0"), QStringLiteral("the marked sheets"));
        typeInto(batch, QStringLiteral("edtMaterialDestino"), QStringLiteral("1005"));
        m_story.compare(child<QLabel>(batch, QStringLiteral("txtMaterialDestino")).text(), QStringLiteral("Verniz"),
                        QStringLiteral("the destination's name"));
        expectMessage(QStringLiteral("Deseja Alterar os Registros Selecionados?"), QMessageBox::Yes);
        click(batch, QStringLiteral("Button1"));
        // Sheets 1 and 7 now use Verniz and have dropped out of the search for Tinta. Sheets 2 and
        // 8 were not marked and remain.
        m_story.compare(codesAndMarks(grid), QStringLiteral("2|0;8|0"), QStringLiteral("the sheets still using Tinta, searched again"));
        click(batch, QStringLiteral("B_Sair"));
    });
    click(list, QStringLiteral("btnManutencao"));
}

// The copy (sheet 8) has new keys for itself and each of its rows, its group's
// materials under the copied group, and what the origin had when it was copied: Tinta,
// its substitute, the units, the processes and the drawing. Verniz took Tinta's place
// in the marked Cadeira and Mesa de Centro only.
void PlannerDayTest::endOfDay()
{
    // plannerDay() detached the Database before the module started; reading the tables needs the
    // connection again.
    m_database->db().setHandle(&m_database->connection());
    // The same text is expected for sheets 7 and 8, so the last entry below uses %1 twice and a
    // single arg() fills both places.
    const QString drawing = documentText(m_drawing, m_drawingBytes);
    // In the item rows the fourth field is the parent item: Tinta 407 sits under group 403 and its
    // copy 411 under the copied group 408. 407 holds 1005 (Verniz) after the replacement and 411
    // still 1002, while both keep 1004 (Cola) as their substitute.
    const QStringList expected{
        QStringLiteral("korva_pcp.ficha_tecnica: 1|1|P|Cadeira|UN|1;2|2|P|Mesa Lateral|PC|1;3|3|C|Pé Torneado|UN|1;"
                       "4|4|C|Sapata|UN|1;5|5|P|Mesa Auxiliar|PC|1;7|7|P|Mesa de Centro|PC|1;"
                       "8|8|P|Mesa de Centro - Cópia|PC|1"),
        QStringLiteral("korva_pcp.ficha_tecnica_item: 101|1|M|NULL|1005|NULL|NULL|KG|0.5|0.5|0;201|2|M|NULL|1002|NULL|NULL|KG|1|1|0;"
                       "301|3|C|NULL|NULL|4|NULL|UN|2|2|0;302|3|M|NULL|1003|NULL|NULL|MT|0.8|0.8|0;"
                       "401|4|M|NULL|1001|NULL|NULL|UN|1|1|0;403|7|G|NULL|NULL|NULL|Estrutura|NULL|0|0|0;"
                       "404|7|M|403|1003|NULL|NULL|MT|2|2|0;406|7|C|NULL|NULL|3|NULL|UN|4|4|0;"
                       "407|7|M|403|1005|NULL|NULL|KG|3|3|1;408|8|G|NULL|NULL|NULL|Estrutura|NULL|0|0|0;"
                       "409|8|M|408|1003|NULL|NULL|MT|2|2|0;410|8|C|NULL|NULL|3|NULL|UN|4|4|0;"
                       "411|8|M|408|1002|NULL|NULL|KG|3|3|1"),
        QStringLiteral("korva_pcp.ficha_tecnica_unidade: 2|7|CX|4;3|8|CX|4"),
        QStringLiteral("korva_pcp.ficha_tecnica_processo: 2|7|20|1;3|7|10|2;4|8|20|1;5|8|10|2"),
        QStringLiteral("korva_pcp.ficha_tecnica_item_sub: 2|407|1004;3|411|1004"),
        QStringLiteral("documents: 7|%1;8|%1").arg(drawing),
    };
    // One comparison covers all the tables, so a row too many, such as a leftover of the deleted
    // Parafuso, fails as surely as a missing one.
    m_story.compare(sheetRows(m_database->db()), expected.join(u'\n'), QStringLiteral("the sheet tables"));
}

QTEST_MAIN(PlannerDayTest)
#include "tst_plannerday.moc"
