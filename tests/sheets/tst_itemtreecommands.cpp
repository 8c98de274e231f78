// The item commands of the sheet editor: add, modify, delete and move items from the
// tree. The item editor is replaced by a script that edits and saves the Q_Item row as
// the editor does; everything else is the real tree, its buttons, menu and drops.
// After every command the tree must hold the same nodes as a tree rebuilt from the
// database.
#include "ColumnTree.h"
#include "Database.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FaultPlan.h"
#include "ItemNodes.h"
#include "ItemTreeBuilder.h"
#include "ItemTreeLayout.h"
#include "Query.h"
#include "RealWindows.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SheetStatements.h"
#include "SheetsFixture.h"
#include "TestEngine.h"
#include "TreeText.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_KORVA.h"
#include "SkipOrFail.h"
#include "UserInput.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;
using namespace korva::ui;

using Node = ItemNode;

namespace {

// The order of the enumerators matters: commandsKeepTheTreeInLineWithTheDatabase treats values
// from DeleteMaterial onwards as commands that ask one question and the values before it as
// silent. A new add or modify command belongs above DeleteMaterial, a new delete or move below it.
enum class Command {
    AddTopWithMaterialSelected,
    AddIntoGroup,
    AddComponentIntoEmptyGroup,
    AddWithSubItemSelected,
    AddWithNothingSelected,
    ModifyQuantity,
    ChangeComponent,
    ComponentToMaterial,
    MaterialToComponent,
    DeleteMaterial,
    DeleteComponent,
    DeleteEmptyGroup,
    MoveMaterialIntoGroup,
    MoveGroupIntoGroup,
};

// The cases differ in when they stop. The two refused deletes are confirmed first and then told
// the reason, the two answered "no" end at the question, and the four refused drops give their
// reason without asking anything.
enum class Refusal {
    DeleteGroupWithMembers,
    DeleteWithSubstitutes,
    DeleteAnsweredNo,
    DropBelowItself,
    DropOntoMaterial,
    DropOntoOtherSheet,
    DropSubItem,
    MoveAnsweredNo,
};

// What the scripted item editor types before it saves.
struct ItemInput {
    // Inputs are written as positional braces, so the order of these members is part of every
    // call. A member left null is still written by the script and clears its column: turning
    // component 103 into material 1003 also empties its component.
    QString tipo;
    QVariant material{};
    QVariant component{};
    QVariant descricao{};
    // Applies where an input stops early, as {"M", 1003} does in
    // subItemsOfComponentsCannotBeChanged; item 104 therefore ends there with quantity 1.
    double quantidade = 1;
};

} // namespace

// Needed for QTest::addColumn and QFETCH to carry the enums. The macro specialises a Qt template
// and has to stand at global scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Refusal)

class ItemTreeCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every data row, so a row starts from fresh fixture
    // data. injectedFailures also calls both itself between its rounds.
    void init();
    void cleanup();

    void commandsKeepTheTreeInLineWithTheDatabase_data();
    void commandsKeepTheTreeInLineWithTheDatabase();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void refusedDeleteTellsWhyInARealMessageBox_data();
    void refusedDeleteTellsWhyInARealMessageBox();
    void subItemsOfComponentsCannotBeChanged();
    void nothingSelected();
    void typeChoiceOfAGroupWithMembersIsReadOnly();
    void contextMenuClicksEnabledButtons();
    void addingToANewSheetSavesTheSheetFirst();
    void injectedFailures_data();
    void injectedFailures();

private:
    using EditorAction = std::function<void(TF_FichaTecnicaDetalhe &)>;
    void inEditor(int row, const EditorAction &action);
    static Node *nodeOf(TF_FichaTecnicaDetalhe &editor, double item);
    static void select(TF_FichaTecnicaDetalhe &editor, double item);
    static void scriptItemEditor(TF_FichaTecnicaDetalhe &editor, const ItemInput &input,
                                 QList<ItemEditorSession> *sessions = nullptr);
    static void drop(TF_FichaTecnicaDetalhe &editor, double origin, double destination);
    static QString canonical(const ColumnTree &tree);
    QString rebuilt(double sheet);
    QString items();
    void compareWithDatabase(TF_FichaTecnicaDetalhe &editor);
    void runCommand(TF_FichaTecnicaDetalhe &editor, Command command);

    std::unique_ptr<SheetsFixture> m_fx;
    // Opened by inEditor on first use and kept for further calls in the same test. It is declared
    // after m_fx, so it is destroyed before the fixture it was opened from.
    std::unique_ptr<TF_FichaTecnica> m_list;
};

// Sheet 1 "Mesa": group 101 "Estrutura" holding material 102 and component 103 (sheet
// 2), material 104 with a substitute, empty group 105. Sheet 2 "Tampo": material 201
// and group 202 holding material 203. Sheet 3 "Pé": material 301.
void ItemTreeCommandsTest::init()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fx = std::make_unique<SheetsFixture>();
    m_fx->addSheet(1, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 1);
    m_fx->addSheet(2, QStringLiteral("C"), QStringLiteral("Tampo"), QStringLiteral("UN"), 1);
    m_fx->addSheet(3, QStringLiteral("C"), QStringLiteral("Pé"), QStringLiteral("UN"), 2);
    const QVariant none;
    m_fx->addItem(101, 1, QStringLiteral("G"), none, none, none, QStringLiteral("Estrutura"));
    m_fx->addItem(102, 1, QStringLiteral("M"), 101, 1001, none, QString(), 2, 1);
    // The component value 2 makes the tree of sheet 1 show the items of sheet 2 below 103. That is
    // how tests can select 201, 202 and 203 while editing sheet 1.
    m_fx->addItem(103, 1, QStringLiteral("C"), 101, none, 2, QString(), 1);
    m_fx->addItem(104, 1, QStringLiteral("M"), none, 1002, none, QString(), 2.5, 2);
    m_fx->addItem(105, 1, QStringLiteral("G"), none, none, none, QStringLiteral("Vazio"));
    m_fx->addItem(201, 2, QStringLiteral("M"), none, 1003, none, QString(), 3, 1);
    m_fx->addItem(202, 2, QStringLiteral("G"), none, none, none, QStringLiteral("Sub"));
    m_fx->addItem(203, 2, QStringLiteral("M"), 202, 1001, none, QString(), 4, 2);
    m_fx->addItem(301, 3, QStringLiteral("M"), none, 1002, none, QString(), 1, 1);
    // This substitute is what makes the delete of item 104 refused; the tests that expect that
    // refusal depend on it.
    m_fx->run(QStringLiteral("insert into korva_pcp.ficha_tecnica_item_sub "
                             "(id_ficha_tecnica_item_sub, id_ficha_tecnica_item, codigo_material) values (1, 104, 1001)"));
}

void ItemTreeCommandsTest::cleanup()
{
    // The list window was opened from the fixture, so it has to go first.
    m_list.reset();
    m_fx.reset();
}

// Opens the sheet editor through the list's real buttons, runs action inside it and closes it. Row
// 0 clicks "new"; row 1 is the first row of the list, sheet 1. The checks inside action return
// only from action, so callers continue after a failed check unless they ask
// QTest::currentTestFailed.
void ItemTreeCommandsTest::inEditor(int row, const EditorAction &action)
{
    if (!m_list)
        m_list = m_fx->openList(0);
    // The script is registered before either button is clicked, because the click is what opens
    // the dialog. The capture by value copies action, while whatever action itself captured by
    // reference must still live in the calling test.
    m_fx->ui().modal().runModal([=](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        userinput::activate(editor);
        // Items below a collapsed parent have an empty visual rectangle, and the mouse clicks and
        // drops aim at the centre of that rectangle.
        editor.TreeList1->expandAll();
        action(editor);
        // Reached also when a check in action failed and returned early, so the dialog is still
        // closed and the click in the list can return.
        if (editor.isVisible())
            QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
    });
    if (row == 0) {
        QTest::mouseClick(m_list->B_Novo, Qt::LeftButton);
    } else {
        m_list->MainTable.moveTo(row);
        QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    }
    QVERIFY2(m_fx->ui().modal().failures().isEmpty(), qPrintable(m_fx->ui().modal().failures().join(u'\n')));
}

// Finds a node by the item key in its record, including items of a component's sheet; the first
// match wins. It throws on a missing item because a null result would mean "select nothing" to
// select().
Node *ItemTreeCommandsTest::nodeOf(TF_FichaTecnicaDetalhe &editor, double item)
{
    for (Node *node : editor.TreeList1->nodes())
        if (optionOf(*editor.TreeList1, node).IdFichaTecnicaItem == item)
            return node;
    throw std::runtime_error("no node for item " + std::to_string(item));
}

void ItemTreeCommandsTest::select(TF_FichaTecnicaDetalhe &editor, double item)
{
    // Item 0 clears the selection; no fixture item has that key.
    editor.TreeList1->setSelectedNode(item ? nodeOf(editor, item) : nullptr);
}

// Edits and saves the current Q_Item row as the item editor does: a new row gets the
// parent the item rules give it (the selected group when novo_subgrupo is 1).
void ItemTreeCommandsTest::scriptItemEditor(TF_FichaTecnicaDetalhe &editor, const ItemInput &input,
                                            QList<ItemEditorSession> *sessions)
{
    // The script stays installed until another one replaces it, so one call can serve several
    // clicks. input is copied and may be a temporary, but editor and the sessions list are only
    // referred to and must outlive those clicks.
    editor.openItemEditor = [&editor, input, sessions](ItemEditorSession &session) {
        // Recorded before anything is edited, so the tests see the session as the editor handed it
        // over.
        if (sessions)
            sessions->append(session);
        db::Query &item = editor.Q_Item;
        auto set = [&item](const char *field, const QVariant &value) {
            item.fieldByName(QString::fromLatin1(field)).setValue(value);
        };
        // "N" appends a row. Any other operation edits the row Q_Item stands on, without searching
        // for it, so a modify test also depends on the editor having placed the query on the right
        // item.
        if (session.operacao == QLatin1String("N")) {
            item.append();
            set("ID_FICHA_TECNICA_ITEM", ProximoSequencial(QStringLiteral("korva_pcp.sq_ficha_tecnica_item")));
            set("ID_FICHA_TECNICA", editor.idFichaTecnica());
            // With group 101 selected the new row becomes "novo:M:101::1003:7". When the flag is
            // not 1 the parent stays null and the item lands at the top level, as it must with
            // material 104 or the foreign group 202 selected.
            if (editor.novo_subgrupo == 1)
                set("ID_FICHA_TECNICA_ITEM_PAI",
                    optionOf(*editor.TreeList1, editor.TreeList1->selectedNode()).IdFichaTecnicaItem);
            set("TIPO_CONSUMO_PREVISTO", QStringLiteral("F"));
            set("TIPO_CONSUMO_REAL", QStringLiteral("F"));
        } else {
            // Sheet and parent are not set on this path and keep their values: material 102
            // changed into component 3 is still below 101, as "102:C:101:3::2".
            item.edit();
        }
        set("TIPO", input.tipo);
        set("CODIGO_MATERIAL", input.material);
        set("ID_FICHA_TECNICA_COMPONENTE", input.component);
        set("DESCRICAO", input.descricao);
        set("QUANTIDADE", input.quantidade);
        set("CONSUMO_REAL", input.quantidade);
        set("CODIGO_UNIDADE_MEDIDA", QStringLiteral("UN"));
        // The posted row is first a pending update of the query. applyUpdates writes it inside the
        // transaction, and commitUpdates and gravou follow only if EmTransacao returns normally,
        // so a failed write is not reported to the editor as saved.
        item.post();
        EmTransacao(*item.database(), [&item] { item.applyUpdates(); });
        item.commitUpdates();
        editor.gravou = true;
    };
}

// A drag of origin over destination, then the drop, as the tree receives them.
void ItemTreeCommandsTest::drop(TF_FichaTecnicaDetalhe &editor, double origin, double destination)
{
    ColumnTree &tree = *editor.TreeList1;
    // createDragData takes no node, so the origin is handed over as the selected one.
    select(editor, origin);
    Node *target = nodeOf(editor, destination);
    // Scrolling comes before the rectangle is read, since the rectangle is relative to the
    // viewport and moves with it.
    tree.scrollToItem(target);
    const QPoint at = tree.visualItemRect(target).center();
    // The drag events only borrow the mime data, so this owner has to live until the drop has been
    // delivered.
    std::unique_ptr<QMimeData> data(tree.createDragData());
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
    // Holds for the refused drops too: the tree accepts the drag over a material or a foreign
    // group and refuses only at the drop, with a message. If the check fails, the function returns
    // and no drop is sent.
    QVERIFY2(move.isAccepted(), "the drag over the destination is refused");
    QDropEvent dropped(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The drop handler may ask its question during this call, so a scripted answer has to be
    // queued before drop() is called.
    QApplication::sendEvent(tree.viewport(), &dropped);
}

// The tree node for node (depth, text, image, record), siblings in a fixed order: a
// node added or moved is its parent's last child, while a rebuilt tree orders the
// siblings as the item view does.
QString ItemTreeCommandsTest::canonical(const ColumnTree &tree)
{
    // Works from the leaves up: a node's block is its own line followed by the sorted blocks of
    // its children. Only the first line of fullText is taken, because the recursion adds the
    // descendants itself. The std::function gives the lambda a name it can call.
    const std::function<QString(const Node *)> block = [&](const Node *node) {
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i)
            children << block(node->child(i));
        // Whole blocks are sorted, so descendants stay with their parent. The price is that a
        // wrong order among siblings goes unnoticed here; refusalsChangeNothing compares the
        // unsorted text instead.
        children.sort();
        return (QStringList{fullText(tree, node).section(u'\n', 0, 0)} + children).join(u'\n');
    };
    QStringList top;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        top << block(tree.topLevelItem(i));
    top.sort();
    return top.join(u'\n');
}

// Builds the expected tree from a new query and a new ColumnTree, so nothing held by the open
// editor, such as its Q_Item rows or its nodes, can leak into the expectation.
QString ItemTreeCommandsTest::rebuilt(double sheet)
{
    ColumnTree reference;
    setUpItemTree(reference);
    db::Query view(&m_fx->db());
    view.setSql(QItemSql());
    view.paramByName(QStringLiteral("id_ficha_tecnica")).value = sheet;
    view.open();
    ItemTreeBuilder builder(reference, m_fx->db());
    // An outcome marked as stopped means an incomplete tree, which must not serve as the
    // expectation, hence the exception.
    const ItemTreeOutcome outcome = builder.create_menu(view, sheet);
    if (outcome.stopped)
        throw std::runtime_error("the reference tree was cut");
    return canonical(reference);
}

// The items of sheet 1 as "id:tipo:parent:component:material:quantity", in key order;
// rows the commands added show "novo" for their id.
QString ItemTreeCommandsTest::items()
{
    db::Query rows(&m_fx->db());
    rows.setSql({QStringLiteral("select id_ficha_tecnica_item, tipo, id_ficha_tecnica_item_pai, "
                                "id_ficha_tecnica_componente, codigo_material, quantidade "
                                "from korva_pcp.ficha_tecnica_item where id_ficha_tecnica = 1 "
                                "order by id_ficha_tecnica_item")});
    rows.open();
    // Reads the current row by column index; recNo counts from 1 and rowValue from 0. Null becomes
    // an empty string, which keeps it apart from zero: a group shows "101:G::::0", with no parent,
    // component or material but quantity 0. Fifteen significant digits print 2.5 as "2.5" and 2 as
    // "2".
    const auto number = [&rows](int field) {
        const QVariant value = rows.rowValue(rows.recNo() - 1, field);
        return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15);
    };
    QStringList lines;
    for (rows.first(); !rows.eof(); rows.next()) {
        const double id = rows.fieldByName(QStringLiteral("ID_FICHA_TECNICA_ITEM")).asFloat();
        // New keys come from a sequence and are not known in advance, so they are masked. The
        // expected texts put "novo" last, which relies on the sequence giving keys above 105.
        static const QList<double> fixture{101, 102, 103, 104, 105};
        lines << QStringList{fixture.contains(id) ? number(0) : QStringLiteral("novo"),
                             rows.fieldByName(QStringLiteral("TIPO")).asString(), number(2), number(3), number(4),
                             number(5)}
                     .join(u':');
    }
    return lines.join(u' ');
}

// Checks the sheet the editor has open, whichever it is. A failure is recorded for the running
// test but returns only from this helper, and the caller goes on.
void ItemTreeCommandsTest::compareWithDatabase(TF_FichaTecnicaDetalhe &editor)
{
    const QString actual = canonical(*editor.TreeList1);
    const QString expected = rebuilt(editor.idFichaTecnica());
    QVERIFY2(actual == expected, qPrintable(QStringLiteral("tree and database part at: ")
                                            + firstDifference(actual, expected)));
}

// Carries out one command by real clicks or a drop, starting from the fixture's items. Used by the
// table test and, twice per round, by injectedFailures, so a command has to be repeatable after a
// failed attempt.
void ItemTreeCommandsTest::runCommand(TF_FichaTecnicaDetalhe &editor, Command command)
{
    // The selection is made before the click because it decides the parent of the new item; 0
    // means nothing selected.
    const auto add = [&](double selected, const ItemInput &input) {
        select(editor, selected);
        scriptItemEditor(editor, input);
        QTest::mouseClick(editor.b_AdicionaItem, Qt::LeftButton);
    };
    const auto modify = [&](double selected, const ItemInput &input) {
        select(editor, selected);
        scriptItemEditor(editor, input);
        QTest::mouseClick(editor.b_ModificaItem, Qt::LeftButton);
    };
    // The answer is queued before the click, since the question is asked while the click is being
    // handled.
    const auto remove = [&](double selected) {
        select(editor, selected);
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::mouseClick(editor.b_ExcluiItem, Qt::LeftButton);
    };
    const auto move = [&](double origin, double destination) {
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        drop(editor, origin, destination);
    };
    // Read as type, material, component, description, quantity: this one is stored as "M" with
    // 1003 and 7, the next as "C" with component 3 and 2.
    const ItemInput material{QStringLiteral("M"), 1003, {}, {}, 7};
    const ItemInput component3{QStringLiteral("C"), {}, 3, {}, 2};
    // Without a default label, compilers can warn when a new Command has no case here.
    switch (command) {
    case Command::AddTopWithMaterialSelected: return add(104, material);
    case Command::AddIntoGroup: return add(101, material);
    case Command::AddComponentIntoEmptyGroup: return add(105, component3);
    case Command::AddWithSubItemSelected: return add(202, material);
    case Command::AddWithNothingSelected: return add(0, component3);
    // The script rewrites all the fields it knows, so the material is given again and only the
    // quantity changes, from 2 to 9.
    case Command::ModifyQuantity: return modify(102, {QStringLiteral("M"), 1001, {}, {}, 9});
    case Command::ChangeComponent: return modify(103, component3);
    case Command::ComponentToMaterial: return modify(103, material);
    case Command::MaterialToComponent: return modify(102, component3);
    case Command::DeleteMaterial: return remove(102);
    case Command::DeleteComponent: return remove(103);
    case Command::DeleteEmptyGroup: return remove(105);
    case Command::MoveMaterialIntoGroup: return move(104, 105);
    case Command::MoveGroupIntoGroup: return move(105, 101);
    }
}

// Each expected text is the whole of sheet 1 after the command, so a change to an item the command
// should not touch fails the row as well.
void ItemTreeCommandsTest::commandsKeepTheTreeInLineWithTheDatabase_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("expected");
    const QString g101 = QStringLiteral("101:G::::0");
    const QString m102 = QStringLiteral("102:M:101::1001:2");
    const QString c103 = QStringLiteral("103:C:101:2::1");
    const QString m104 = QStringLiteral("104:M:::1002:2.5");
    const QString g105 = QStringLiteral("105:G::::0");
    const auto rows = [](const QStringList &list) { return list.join(u' '); };
    QTest::newRow("add at the top level while a material is selected")
        << Command::AddTopWithMaterialSelected << rows({g101, m102, c103, m104, g105, "novo:M:::1003:7"});
    QTest::newRow("add into the selected group")
        << Command::AddIntoGroup << rows({g101, m102, c103, m104, g105, "novo:M:101::1003:7"});
    QTest::newRow("add a component into an empty group")
        << Command::AddComponentIntoEmptyGroup << rows({g101, m102, c103, m104, g105, "novo:C:105:3::2"});
    QTest::newRow("add while a sub-item of a component is selected")
        << Command::AddWithSubItemSelected << rows({g101, m102, c103, m104, g105, "novo:M:::1003:7"});
    QTest::newRow("add a component with nothing selected")
        << Command::AddWithNothingSelected << rows({g101, m102, c103, m104, g105, "novo:C::3::2"});
    QTest::newRow("modify a material")
        << Command::ModifyQuantity << rows({g101, "102:M:101::1001:9", c103, m104, g105});
    QTest::newRow("change a component to another")
        << Command::ChangeComponent << rows({g101, m102, "103:C:101:3::2", m104, g105});
    QTest::newRow("change a component into a material")
        << Command::ComponentToMaterial << rows({g101, m102, "103:M:101::1003:7", m104, g105});
    QTest::newRow("change a material into a component")
        << Command::MaterialToComponent << rows({g101, "102:C:101:3::2", c103, m104, g105});
    QTest::newRow("delete a material") << Command::DeleteMaterial << rows({g101, c103, m104, g105});
    // Only row 103 leaves sheet 1. Items 201 to 203 are rows of sheet 2, which items() does not
    // read; that their nodes leave the tree is checked by compareWithDatabase.
    QTest::newRow("delete a component with its sub-items")
        << Command::DeleteComponent << rows({g101, m102, m104, g105});
    QTest::newRow("delete an empty group") << Command::DeleteEmptyGroup << rows({g101, m102, c103, m104});
    QTest::newRow("move a material into a group")
        << Command::MoveMaterialIntoGroup << rows({g101, m102, c103, "104:M:105::1002:2.5", g105});
    QTest::newRow("move a group into another group")
        << Command::MoveGroupIntoGroup << rows({g101, m102, c103, m104, "105:G:101:::0"});
}

void ItemTreeCommandsTest::commandsKeepTheTreeInLineWithTheDatabase()
{
    QFETCH(Command, command);
    QFETCH(QString, expected);
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        // Compared before the command as well, so that a difference found afterwards can be put
        // down to the command.
        compareWithDatabase(editor);
        runCommand(editor, command);
        QCOMPARE(items(), expected);
        compareWithDatabase(editor);
        // The script set this flag when it saved; the editor must have cleared it again by the
        // time the add or modify is done.
        QVERIFY(!editor.gravou);
    });
    // Counted after the editor has closed, so an unexpected question on closing would show up too.
    QCOMPARE(m_fx->ui().messages().texts().size(),
             command >= Command::DeleteMaterial ? 1 : 0); // only the question of a delete or move
}

// Each row lists the messages in the order they must appear, complete and letter for letter,
// including the carriage returns inside two of them.
void ItemTreeCommandsTest::refusalsChangeNothing_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QStringList>("messages");
    const QString excluir = QStringLiteral("Deseja excluir a opção selecionada?");
    const QString mover = QStringLiteral("Deseja mover este item?");
    const QString outraFicha =
        QStringLiteral("Operação não permitida! Só é possível mover itens para um grupo desta ficha técnica.");
    QTest::newRow("delete a group with members")
        << Refusal::DeleteGroupWithMembers
        << QStringList{excluir, QStringLiteral("Opção possui itens subordinados! Exclusão não permitida.")};
    QTest::newRow("delete an item with substitutes")
        << Refusal::DeleteWithSubstitutes
        << QStringList{excluir,
                       QStringLiteral("Atenção! Exclua os itens substitutos antes para proceder com a exclusão!")};
    QTest::newRow("delete answered no") << Refusal::DeleteAnsweredNo << QStringList{excluir};
    QTest::newRow("drop a group onto its own member")
        << Refusal::DropBelowItself << QStringList{QStringLiteral("Operação não permitida!\rO item destino é um sub-item.")};
    QTest::newRow("drop onto a material")
        << Refusal::DropOntoMaterial
        << QStringList{QStringLiteral("Operação não permitida! \r O item destino não é um grupo.")};
    // Items 202 and 201 both belong to sheet 2. Whether such an item is the destination or the
    // origin, the same message is expected.
    QTest::newRow("drop onto a group of a component's sheet") << Refusal::DropOntoOtherSheet << QStringList{outraFicha};
    QTest::newRow("drop a sub-item of a component") << Refusal::DropSubItem << QStringList{outraFicha};
    QTest::newRow("move answered no") << Refusal::MoveAnsweredNo << QStringList{mover};
}

void ItemTreeCommandsTest::refusalsChangeNothing()
{
    QFETCH(Refusal, refusal);
    QFETCH(QStringList, messages);
    // Taken before the editor opens and compared after it closes, so opening, refusing and closing
    // together must leave the data as it was.
    const QString before = m_fx->snapshot();
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        const QString tree = fullText(*editor.TreeList1);
        const auto remove = [&](double item, MessageAnswer answer) {
            select(editor, item);
            m_fx->ui().messages().scriptAnswer(answer);
            QTest::mouseClick(editor.b_ExcluiItem, Qt::LeftButton);
        };
        switch (refusal) {
        case Refusal::DeleteGroupWithMembers: remove(101, MessageAnswer::Yes); break;
        case Refusal::DeleteWithSubstitutes: remove(104, MessageAnswer::Yes); break;
        case Refusal::DeleteAnsweredNo: remove(102, MessageAnswer::No); break;
        // Item 102 is both a member of 101 and a material. The expected message is the one about
        // the sub-item, so that check has to come before the one for a group.
        case Refusal::DropBelowItself: drop(editor, 101, 102); break;
        case Refusal::DropOntoMaterial: drop(editor, 105, 104); break;
        case Refusal::DropOntoOtherSheet: drop(editor, 104, 202); break;
        case Refusal::DropSubItem: drop(editor, 201, 105); break;
        case Refusal::MoveAnsweredNo:
            // The one drop here that gets as far as the question. The other four queue no answer
            // because they are refused earlier.
            m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
            drop(editor, 104, 105);
            break;
        }
        // The plain text is compared, not the canonical one: after a refusal even the order of the
        // siblings must be unchanged.
        QCOMPARE(fullText(*editor.TreeList1), tree);
    });
    QCOMPARE(m_fx->ui().messages().texts(), messages);
    QCOMPARE(m_fx->snapshot(), before);
}

void ItemTreeCommandsTest::refusedDeleteTellsWhyInARealMessageBox_data()
{
    QTest::addColumn<double>("item");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a group with members")
        << 101.0 << QStringLiteral("Opção possui itens subordinados! Exclusão não permitida.");
    QTest::newRow("an item with substitutes")
        << 104.0 << QStringLiteral("Atenção! Exclua os itens substitutos antes para proceder com a exclusão!");
}

// The user confirms the delete in the real question box and reads the refusal in the
// next one; the item stays, in the tree and in the database.
void ItemTreeCommandsTest::refusedDeleteTellsWhyInARealMessageBox()
{
    QFETCH(double, item);
    QFETCH(QString, reason);
    const QString before = m_fx->snapshot();
    // Filled inside the dialog and checked after it has closed, because user lives only as long as
    // the action.
    QString faults, tree, treeAfter;
    QStringList shown;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        tree = fullText(*editor.TreeList1);
        select(editor, item);
        RealWindows user;
        // Both boxes are announced before the click, in the order they open; the click returns
        // only when the whole delete, with its question and refusal, has been handled.
        user.expectMessage(QMessageBox::Yes, QStringLiteral("Deseja excluir a opção selecionada?"));
        user.expectMessage(QMessageBox::Ok, reason);
        QTest::mouseClick(editor.b_ExcluiItem, Qt::LeftButton);
        faults = user.faults();
        shown = user.messages();
        treeAfter = fullText(*editor.TreeList1);
    });
    QCOMPARE(faults, QString());
    QCOMPARE(shown, (QStringList{QStringLiteral("Deseja excluir a opção selecionada?"), reason}));
    QCOMPARE(treeAfter, tree);
    QCOMPARE(m_fx->snapshot(), before);
}

// Items shown inside a component belong to its sheet: neither button nor a double
// click nor the menu reaches them.
void ItemTreeCommandsTest::subItemsOfComponentsCannotBeChanged()
{
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        QList<ItemEditorSession> sessions;
        scriptItemEditor(editor, {QStringLiteral("M"), 1003}, &sessions);
        // Covers an item at the top of the component's sheet, a group there and a member of that
        // group.
        for (double subItem : {201.0, 202.0, 203.0}) {
            select(editor, subItem);
            QVERIFY(!editor.b_ModificaItem->isEnabled());
            QVERIFY(!editor.b_ExcluiItem->isEnabled());
            // Adding stays possible because the new item goes to the open sheet, not to the
            // component's: AddWithSubItemSelected expects it at the top level.
            QVERIFY(editor.b_AdicionaItem->isEnabled());
            Node *node = nodeOf(editor, subItem);
            QTest::mouseDClick(editor.TreeList1->viewport(), Qt::LeftButton, {},
                               editor.TreeList1->visualItemRect(node).center());
            // Triggering the actions directly bypasses the button state in the test; the menu has
            // to respect it. An opened editor would show up in sessions, and a delete in the
            // message list checked at the end.
            editor.findChild<QAction *>(QStringLiteral("ExcluiItem1"))->trigger();
            editor.findChild<QAction *>(QStringLiteral("ModificaItem1"))->trigger();
        }
        QVERIFY(sessions.isEmpty());
        // The component item itself is a row of sheet 1 and can be changed, unlike what is shown
        // inside it.
        select(editor, 103);
        QVERIFY(editor.b_ModificaItem->isEnabled());
        QVERIFY(editor.b_ExcluiItem->isEnabled());
        // The flag is set before another item is selected and the buttons are read after that. It
        // blocks deleting only; modifying 102 stays allowed.
        editor.NO_Delete = true;
        select(editor, 102);
        QVERIFY(editor.b_ModificaItem->isEnabled());
        QVERIFY(!editor.b_ExcluiItem->isEnabled());
        // A double click on an own item opens it for modification.
        const QPoint at = editor.TreeList1->visualItemRect(nodeOf(editor, 104)).center();
        QTest::mouseClick(editor.TreeList1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(editor.TreeList1->viewport(), Qt::LeftButton, {}, at);
        // Exactly one session: the single click before the double click must not open the editor.
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions[0].operacao, QStringLiteral("A"));
        QCOMPARE(sessions[0].CurrentNode, nodeOf(editor, 104));
        compareWithDatabase(editor);
    });
    QVERIFY(m_fx->ui().messages().texts().isEmpty());
    QCOMPARE(items(), QStringLiteral("101:G::::0 102:M:101::1001:2 103:C:101:2::1 104:M:::1003:1 105:G::::0"));
}

// With no node selected the buttons stay enabled: "Altera Item" takes the first node,
// "Exclui Item" asks for a selection.
void ItemTreeCommandsTest::nothingSelected()
{
    double first = 0;
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        QList<ItemEditorSession> sessions;
        scriptItemEditor(editor, {QStringLiteral("G"), {}, {}, QStringLiteral("Estrutura nova"), 0}, &sessions);
        // Selecting 202 first disables both buttons, so clearing the selection has to enable them
        // again. Starting from no selection would not show that.
        select(editor, 202);
        select(editor, 0);
        QVERIFY(editor.b_ModificaItem->isEnabled());
        QVERIFY(editor.b_ExcluiItem->isEnabled());
        QTest::mouseClick(editor.b_ExcluiItem, Qt::LeftButton);
        QCOMPARE(m_fx->ui().messages().texts(),
                 QStringList{QStringLiteral("ATENÇÃO: Selecione o item que deseja excluir !")});
        QTest::mouseClick(editor.b_ModificaItem, Qt::LeftButton);
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions[0].CurrentNode, editor.TreeList1->firstNode());
        // The key is read from the node rather than assumed, and kept outside the action for the
        // query made after the editor has closed.
        first = optionOf(*editor.TreeList1, editor.TreeList1->firstNode()).IdFichaTecnicaItem;
        compareWithDatabase(editor);
    });
    QCOMPARE(m_fx->rows(QStringLiteral("select descricao from korva_pcp.ficha_tecnica_item "
                                       "where id_ficha_tecnica_item = ")
                            + QString::number(first),
                        QStringLiteral("descricao")),
             QStringLiteral("Estrutura nova"));
}

void ItemTreeCommandsTest::typeChoiceOfAGroupWithMembersIsReadOnly()
{
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        QList<ItemEditorSession> sessions;
        scriptItemEditor(editor, {QStringLiteral("G"), {}, {}, QStringLiteral("Grupo"), 0}, &sessions);
        // Group 101 has members, so its type may not be changed; 105 is empty and may become
        // something else. The script saves both as "G", which leaves the tree structure as it was.
        for (double item : {101.0, 105.0}) {
            select(editor, item);
            QTest::mouseClick(editor.b_ModificaItem, Qt::LeftButton);
        }
        // For a new item the type is free even though the selected group has members: the limit
        // concerns the item being edited, not its parent.
        select(editor, 101);
        QTest::mouseClick(editor.b_AdicionaItem, Qt::LeftButton);
        QCOMPARE(sessions.size(), 3);
        QCOMPARE(sessions[0].typeChoiceEditable, false);
        QCOMPARE(sessions[1].typeChoiceEditable, true);
        QCOMPARE(sessions[2].typeChoiceEditable, true);
        QCOMPARE(sessions[2].operacao, QStringLiteral("N"));
        QCOMPARE(sessions[2].CurrentNode, nodeOf(editor, 101));
        QCOMPARE(editor.novo_subgrupo, 1);
        compareWithDatabase(editor);
    });
}

void ItemTreeCommandsTest::contextMenuClicksEnabledButtons()
{
    inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
        QList<ItemEditorSession> sessions;
        scriptItemEditor(editor, {QStringLiteral("M"), 1003, {}, {}, 1}, &sessions);
        auto *menu = editor.findChild<QMenu *>(QStringLiteral("PopupMenuItem"));
        QVERIFY(menu);
        QStringList captions;
        for (QAction *action : menu->actions())
            captions << action->text() + u'=' + action->shortcut().toString(QKeySequence::PortableText);
        // PortableText spells the shortcuts the same on every platform, so the comparison does not
        // depend on native key names.
        QCOMPARE(captions.join(u'|'), QStringLiteral("Adiciona=Ins|Modifica=Return|Exclui=Ctrl+Del"));
        select(editor, 105);
        // Key events go to the tree, and Qt matches shortcuts against the focused widget and
        // active window; inEditor has already activated the window.
        editor.TreeList1->setFocus();
        QTest::keyClick(editor.TreeList1, Qt::Key_Insert);
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions[0].operacao, QStringLiteral("N"));
        select(editor, 104);
        QTest::keyClick(editor.TreeList1, Qt::Key_Return);
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions[1].operacao, QStringLiteral("A"));
        // Disabling the button must also stop the shortcut, so the count stays at 2.
        editor.b_AdicionaItem->setEnabled(false);
        QTest::keyClick(editor.TreeList1, Qt::Key_Insert);
        QCOMPARE(sessions.size(), 2);
        select(editor, 102);
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::keyClick(editor.TreeList1, Qt::Key_Delete, Qt::ControlModifier);
        compareWithDatabase(editor);
    });
    // Traces the keys: Insert added the item below 105, Return changed 104 from 1002 with 2.5 to
    // 1003 with 1, and Ctrl+Del removed 102. The Insert pressed while the button was disabled left
    // nothing.
    QCOMPARE(items(), QStringLiteral("101:G::::0 103:C:101:2::1 104:M:::1003:1 105:G::::0 novo:M:105::1003:1"));
}

void ItemTreeCommandsTest::addingToANewSheetSavesTheSheetFirst()
{
    QString sheetsWhenOpened;
    inEditor(0, [&](TF_FichaTecnicaDetalhe &editor) {
        QTest::keyClicks(editor.DBEditDescricao, QStringLiteral("Cadeira"));
        const QString id = QString::number(editor.idFichaTecnica(), 'g', 15);
        scriptItemEditor(editor, {QStringLiteral("M"), 1001, {}, {}, 3});
        // Wraps the script already installed: the init capture copies it before the assignment
        // replaces it. The sheet is looked up in the database at the moment the item editor opens,
        // before the script writes the item.
        editor.openItemEditor = [&, script = editor.openItemEditor](ItemEditorSession &session) {
            sheetsWhenOpened = m_fx->rows(
                QStringLiteral("select descricao from korva_pcp.ficha_tecnica where id_ficha_tecnica = ") + id,
                QStringLiteral("descricao"));
            script(session);
        };
        QTest::mouseClick(editor.b_AdicionaItem, Qt::LeftButton);
        QCOMPARE(editor.TreeList1->topLevelItemCount(), 1);
        compareWithDatabase(editor);
    });
    // Finding the typed description shows that the new sheet row was stored before the item editor
    // opened; looking only after closing could not tell the order.
    QCOMPARE(sheetsWhenOpened, QStringLiteral("Cadeira"));
}

void ItemTreeCommandsTest::injectedFailures_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("delete") << Command::DeleteComponent
                            << QStringLiteral("101:G::::0 102:M:101::1001:2 104:M:::1002:2.5 105:G::::0");
    QTest::newRow("move") << Command::MoveGroupIntoGroup
                          << QStringLiteral("101:G::::0 102:M:101::1001:2 103:C:101:2::1 104:M:::1002:2.5 105:G:101:::0");
}

// Each statement of the command fails in turn: nothing is half written, the tree
// still shows the database, and the command done again succeeds.
void ItemTreeCommandsTest::injectedFailures()
{
    QFETCH(Command, command);
    QFETCH(QString, expected);
    const QString before = items();
    int injectedAt = 0;
    // The number of statements in a command is not fixed here. The loop raises the failing
    // position until a round injects nothing: a command with three statements would fail at 1, 2
    // and 3 and finish untouched in round 4.
    for (int failAt = 1;; ++failAt) {
        const QByteArray at = "failing statement " + QByteArray::number(failAt);
        auto plan = std::make_shared<db::FaultPlan>();
        int injected = 0;
        inEditor(1, [&](TF_FichaTecnicaDetalhe &editor) {
            // Set only once the editor is open, so the statements that load the sheet are not
            // counted.
            plan->failStatement(failAt);
            m_fx->db().setFaultPlan(plan);
            runCommand(editor, command);
            // Removed before any check, since items() and the tree comparison run queries on the
            // same database object.
            m_fx->db().setFaultPlan(nullptr);
            injected = plan->failuresInjected();
            if (!injected)
                return;
            ++injectedAt;
            // A move that fails once asked for is rolled back without a word.
            const QStringList shown = m_fx->ui().messages().texts();
            if (shown.contains(QStringLiteral("Deseja mover este item?")))
                QVERIFY2(shown.size() == 1, at.constData());
            // The failed attempt must leave the items as they were before; then the same command
            // is repeated in the same editor, which shows that it is still usable.
            QVERIFY2(items() == before, at.constData());
            compareWithDatabase(editor);
            m_fx->ui().messages().clear();
            runCommand(editor, command);
            QVERIFY2(items() == expected, at.constData());
            compareWithDatabase(editor);
        });
        // A failed check inside the action leaves only the action, so the loop has to be ended
        // here.
        if (QTest::currentTestFailed())
            return;
        if (!injected) {
            // The round without an injected failure skipped the checks in the editor, so its
            // result is checked here.
            QCOMPARE(items(), expected);
            break;
        }
        // The repeated command has changed the data, so the next round needs a new fixture.
        // cleanup also drops the list window, and inEditor opens another.
        cleanup();
        init();
    }
    // Guards against a plan that injects nothing: the loop would then end in its first round and
    // the test would pass without having tried a failure.
    QVERIFY(injectedAt > 0);
}

QTEST_MAIN(ItemTreeCommandsTest)
#include "tst_itemtreecommands.moc"
