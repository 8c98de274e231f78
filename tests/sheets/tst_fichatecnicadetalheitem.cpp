// The item editor: its layout by type, the component and unit lookups, the
// substitutes with the rule of "Sofrer Alteração Produção", a refused check with its
// focus, failures injected into each write, and an insert the database refuses met
// through the real windows.
#include "Abort.h"
#include "ColumnTree.h"
#include "Database.h"
#include "DbCheckBox.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "FaultPlan.h"
#include "LookupNumber.h"
#include "Query.h"
#include "RealWindows.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "SheetsFixture.h"
#include "TestEngine.h"
#include "U_FichaTecnica.h"
#include "U_FichaTecnicaDetalhe.h"
#include "U_FichaTecnicaDetalheItem.h"
#include "SkipOrFail.h"
#include "UserInput.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace korva;
using namespace korva::sheets;
using namespace korva::test;
using namespace korva::ui;

using Item = TF_FichaTecnicaDetalheItem;

// Drives the item editor of a sheet the way a user would and compares what it shows, what it says
// and what reaches the database. A test registers what it will do in a window before the click
// that opens it, because the modal call blocks until the window closes. Most tests enter through
// inItemEditor, which nests the item editor inside the sheet editor. They copy what they need into
// locals while the editor is open and compare after it has closed. Every test starts from the rows
// that init writes, so the expected strings depend on them.
class FichaTecnicaDetalheItemTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well as around each plain test, so no
    // row sees what an earlier one wrote.
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // per row. Renaming one of the two without the other breaks the pair.
    void layoutByType_data();
    void layoutByType();
    void componentLookupOffersOtherComponentSheets();
    void componentUnits_data();
    void componentUnits();
    void refusedCheckFocusesItsField();
    void untickingWithSubstitutesIsRefused();
    void newItemIsSavedBeforeItsFirstSubstitute();
    void substituteIsRemovedAtOnce();
    void lookupValuesMustBeNumbers();
    void novoSavesAsTypedAndGoesOnAdding_data();
    void novoSavesAsTypedAndGoesOnAdding();
    void injectedFailures_data();
    void injectedFailures();
    void refusedInsertLeavesTheTree_data();
    void refusedInsertLeavesTheTree();

private:
    enum class Mode { Insert, Edit };
    // Opens the sheet editor on list row `sheetRow`, then the item editor on a new item
    // or on item `itemId`; the action runs inside; the item editor leaves through
    // "&Sair" unless the action closed it.
    void inItemEditor(int sheetRow, Mode mode, double itemId, const std::function<void(Item &)> &action);
    // The list shown, ordered by code.
    void openList();
    static QString layoutOf(Item &item);
    // The codes the next lookup offers, in its order; picks `choice` when not null.
    void answerLookup(QStringList &codes, const QVariant &choice);
    static void typeInto(DbEdit *edit, const QString &text, QWidget *next);
    QStringList errors() const;
    QString items();
    QString substitutes();

    // Declared before m_list so that it is destroyed after it: members go in reverse order, and
    // the list was opened by this fixture.
    std::unique_ptr<SheetsFixture> m_fx;
    std::unique_ptr<TF_FichaTecnica> m_list;
};

// Sheets 1 and 4 are products (P) and 2, 3 and 5 are components (C), so a component lookup has
// rows to leave out. Sheet 2 alone has alternative units. Sheet 1 has two items: 11 with a
// substitute and 12 with a colour material. The tests refer to these ids directly.
void FichaTecnicaDetalheItemTest::init()
{
    // Comes before the fixture is built, so that without an engine no test data is attempted.
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    m_fx = std::make_unique<SheetsFixture>();
    m_fx->addSheet(1, QStringLiteral("P"), QStringLiteral("Mesa"), QStringLiteral("PC"), 1);
    m_fx->addSheet(2, QStringLiteral("C"), QStringLiteral("Tampo"), QStringLiteral("UN"), 1);
    m_fx->addUnit(21, 2, QStringLiteral("CX"), 12);
    m_fx->addUnit(22, 2, QStringLiteral("KG"), 3);
    m_fx->addUnit(23, 2, QStringLiteral("UN"), 1);
    m_fx->addSheet(3, QStringLiteral("C"), QStringLiteral("Pé"), QStringLiteral("UN"), 1);
    m_fx->addSheet(4, QStringLiteral("P"), QStringLiteral("Cadeira"), QStringLiteral("PC"), 1);
    m_fx->addSheet(5, QStringLiteral("C"), QStringLiteral("Gaveta"), QStringLiteral("KG"), 1);
    // Item 11 may change in production and lists Tinta as its substitute.
    m_fx->addItem(11, 1, QStringLiteral("M"), {}, 1001.0, {}, {}, 2, 1);
    // Item 11 is saved again by several tests, so it is given its unit, its real consumption and
    // its kinds here. The rows expected later start from these values, as in
    // 1|M|1001|NULL|UN|5|1|1, where only the quantity was typed.
    m_fx->run(QStringLiteral("update korva_pcp.ficha_tecnica_item set alteracao_producao = 1, consumo_real = 1, "
                             "codigo_unidade_medida = 'UN', especie = 'E', forma_consumo = 'R', tipo_embalagem = 'P', "
                             "gera_item_sub_op = 0 where id_ficha_tecnica_item = 11"));
    m_fx->run(QStringLiteral("insert into korva_pcp.ficha_tecnica_item_sub (id_ficha_tecnica_item_sub, "
                             "id_ficha_tecnica_item, codigo_material) values (91, 11, 1002)"));
    m_fx->addItem(12, 1, QStringLiteral("M"), {}, 1003.0, {}, {}, 2, 2);
    // This one row is what the colour case of injectedFailures deletes, by turning item 12 into a
    // group.
    m_fx->run(QStringLiteral("insert into korva_pcp.ficha_tecnica_item_cor (id_ficha_tecnica_item_cor, "
                             "id_ficha_tecnica_item, id_cor, codigo_material) values (81, 12, 1, 1002)"));
}

void FichaTecnicaDetalheItemTest::cleanup()
{
    // The list goes first because it was opened through the fixture. Resetting an empty pointer
    // does nothing, so this also suits a test that never opened the list.
    m_list.reset();
    m_fx.reset();
}

void FichaTecnicaDetalheItemTest::openList()
{
    m_list = m_fx->openList(0);
}

// Both handlers are registered before the calls that open their windows. B_Altera on the list
// opens the sheet editor and runs the outer one, which registers the inner one and then opens the
// item editor. `itemId` is read in Edit mode only. Everything happens before the B_Altera click
// returns, so locals the action fills can be read right after this call.
void FichaTecnicaDetalheItemTest::inItemEditor(int sheetRow, Mode mode, double itemId,
                                                const std::function<void(Item &)> &action)
{
    openList();
    // The outer handler copies `action` and `itemId`. The inner one captures by reference, which
    // holds because it runs inside NovoRegistro or AlteraRegistro, while the outer handler is
    // still on the stack.
    m_fx->ui().modal().runModal([=, this](QDialog &dialog) {
        auto &editor = static_cast<TF_FichaTecnicaDetalhe &>(dialog);
        Item &item = *editor.F_FichaTecnicaDetalheItem;
        m_fx->ui().modal().runModal([&](QDialog &) {
            // The typing helpers move the keyboard focus, which needs an active window, so the
            // editor is activated before the action starts.
            userinput::activate(item);
            action(item);
            if (item.isVisible()) {
                // Leaving drops what was not saved.
                if (item.MainTable->state() != db::Query::State::Browse || item.MainTable->updatesPending())
                    m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
                // A row in Insert or Edit state, or with pending updates, makes the editor ask
                // whether to save; the No scripted above answers that. After layoutByType, for
                // example, the typed item is still in Insert state and is dropped here.
                QTest::mouseClick(item.B_Sair, Qt::LeftButton);
            }
        });
        if (mode == Mode::Insert) {
            // The mode letter is set before the editor opens: N for a new item, A for a change.
            // novoSavesAsTypedAndGoesOnAdding checks that it reads N again after "&Novo".
            item.operacao = QStringLiteral("N");
            item.NovoRegistro(editor.Q_Item);
        } else {
            // AlteraRegistro is handed the query itself, so the cursor must already stand on the
            // wanted item.
            editor.Q_Item.locate(QStringLiteral("ID_FICHA_TECNICA_ITEM"), itemId);
            item.operacao = QStringLiteral("A");
            item.AlteraRegistro(editor.Q_Item);
        }
        QTest::mouseClick(editor.B_Sair, Qt::LeftButton);
    });
    // Rows count from 1 and the list is ordered by code, so row 1 is sheet 1 and row 2 is sheet 2.
    m_list->MainTable.moveTo(sheetRow);
    QTest::mouseClick(m_list->B_Altera, Qt::LeftButton);
    // A failing QVERIFY2 returns from this helper only. The calling test is marked as failed but
    // goes on to its own comparisons.
    QVERIFY2(m_fx->ui().modal().failures().isEmpty(), qPrintable(m_fx->ui().modal().failures().join(u'\n')));
}

// Joins ten parts with a bar, with a dash for each hidden panel. A new item gives
// seq|Material|CODIGO_MATERIAL:71|lookup|unit ro|process rw|kinds|form|packaging|- where the last
// dash is the substitutes box. It must run while the editor is open, since isVisible is false for
// every child of a hidden window.
QString FichaTecnicaDetalheItemTest::layoutOf(Item &item)
{
    auto shown = [](QWidget *widget, const char *name) { return QString::fromLatin1(widget->isVisible() ? name : "-"); };
    return QStringList{shown(item.PanelSequencia, "seq"), item.LabelReferencia->text(),
                       item.DBEdit1->fieldName() + u':' + QString::number(item.DBEdit1->maximumWidth()),
                       shown(item.b_Pesquisa, "lookup"),
                       QString::fromLatin1(item.DBEditUnidade->isDataReadOnly() || !item.b_PesquisaUnidade->isEnabled()
                                               ? "unit ro"
                                               : "unit rw"),
                       QString::fromLatin1(item.DBEditProcesso->isDataReadOnly() ? "process ro" : "process rw"),
                       shown(item.PanelTipoConsumo, "kinds"), shown(item.PanelFormaConsumo, "form"),
                       shown(item.PanelTipoEmbalagem, "packaging"), shown(item.GroupBoxSubstitutos, "subs")}
        .join(u'|');
}

// Must be called before the click or key that opens the lookup. `codes` is captured by reference
// and filled while the lookup is open, so it has to outlive that window; `choice` is copied. A
// null choice rejects the lookup after reading its rows.
void FichaTecnicaDetalheItemTest::answerLookup(QStringList &codes, const QVariant &choice)
{
    m_fx->ui().modal().respond(choice.isNull() ? QDialog::Rejected : QDialog::Accepted, [&codes, choice](QDialog &search) {
        auto *grid = search.findChild<DbGrid *>(QStringLiteral("DBGrid1"));
        db::Query &rows = *grid->dataSource()->dataSet();
        // The loop leaves the cursor past the last row, so the locate below is needed to put it on
        // the choice before the dialog is accepted.
        for (rows.first(); !rows.eof(); rows.next())
            codes << rows.field(0).asString();
        if (!choice.isNull())
            rows.locate(rows.field(0).fieldName(), choice);
    });
}

// Selecting everything first makes the text replace the old value. Focus then moves to `next`,
// which must be another widget, because leaving the field is what runs its exit lookup: code 1002
// left this way gets its unit KG.
void FichaTecnicaDetalheItemTest::typeInto(DbEdit *edit, const QString &text, QWidget *next)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    next->setFocus();
}

// Keeps errors and warnings in the order shown and skips other kinds, such as questions. Comparing
// the whole list therefore also catches an unexpected extra message.
QStringList FichaTecnicaDetalheItemTest::errors() const
{
    QStringList texts;
    for (const ShownMessage &message : m_fx->ui().messages().shown())
        if (message.kind == MessageKind::Error || message.kind == MessageKind::Warning)
            texts << message.text;
    return texts;
}

// Reads the items of all sheets in id order, with bars between fields, semicolons between rows and
// NULL for an empty column. Item 11 comes first and a newly added item last, which is why tests
// use startsWith for the one and endsWith for the other.
QString FichaTecnicaDetalheItemTest::items()
{
    return m_fx->rows(QStringLiteral("select id_ficha_tecnica, tipo, codigo_material, id_ficha_tecnica_componente, "
                                     "codigo_unidade_medida, quantidade, consumo_real, alteracao_producao "
                                     "from korva_pcp.ficha_tecnica_item order by id_ficha_tecnica_item"),
                      QStringLiteral("id_ficha_tecnica|tipo|codigo_material|id_ficha_tecnica_componente|"
                                     "codigo_unidade_medida|quantidade|consumo_real|alteracao_producao"));
}

QString FichaTecnicaDetalheItemTest::substitutes()
{
    return m_fx->rows(QStringLiteral("select id_ficha_tecnica_item, codigo_material from korva_pcp.ficha_tecnica_item_sub "
                                     "order by id_ficha_tecnica_item, codigo_material"),
                      QStringLiteral("id_ficha_tecnica_item|codigo_material"));
}

void FichaTecnicaDetalheItemTest::layoutByType_data()
{
    // The numbers are button indexes of the type choice: 0 is an item with a material, 1 a group,
    // 2 a component.
    QTest::addColumn<QList<int>>("choices"); // type buttons clicked in turn
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("quantities");
    QTest::newRow("new item") << QList<int>{}
                              << "seq|Material|CODIGO_MATERIAL:71|lookup|unit ro|process rw|kinds|form|packaging|-"
                              << "0|0";
    QTest::newRow("group") << QList<int>{1} << "-|Descrição|DESCRICAO:355|-|unit ro|process ro|-|-|packaging|-"
                           << "0|0";
    // The component keeps the 3 and 1 typed beforehand, while the group resets both to 0.
    QTest::newRow("component") << QList<int>{2}
                               << "-|Componente|ID_FICHA_TECNICA_COMPONENTE:71|lookup|unit rw|process rw|kinds|-|packaging|-"
                               << "3|1";
    // Going back to item restores the whole layout but not the amounts: the 3 and 1 cleared by the
    // group stay 0.
    QTest::newRow("group and back to item") << QList<int>{1, 0}
                                            << "seq|Material|CODIGO_MATERIAL:71|lookup|unit ro|process rw|kinds|form|packaging|-"
                                            << "0|0";
}

void FichaTecnicaDetalheItemTest::layoutByType()
{
    QFETCH(QList<int>, choices);
    QFETCH(QString, layout);
    QFETCH(QString, quantities);
    QString shown, values, title, focused;
    inItemEditor(1, Mode::Insert, 0, [&](Item &item) {
        // Title and focus are read before anything is typed, since typeInto moves the focus away
        // from the field the editor chose on opening.
        title = item.windowTitle();
        focused = item.focusWidget() ? item.focusWidget()->objectName() : QString();
        // Non-zero amounts are typed before the type changes, so that a type which clears them can
        // be told from one which keeps them.
        typeInto(item.DBEditQuantidade, QStringLiteral("3"), item.DBEditConsumoReal);
        typeInto(item.DBEditConsumoReal, QStringLiteral("1"), item.DBEditQuantidade);
        for (int choice : choices)
            item.KestilDBRadioGroup1->button(choice)->click();
        // With no type change nothing clears the 3 and 1, so zeros are typed back to reach the 0|0
        // this row expects.
        if (choices.isEmpty()) {
            typeInto(item.DBEditQuantidade, QStringLiteral("0"), item.DBEditConsumoReal);
            typeInto(item.DBEditConsumoReal, QStringLiteral("0"), item.DBEditQuantidade);
        }
        shown = layoutOf(item);
        db::Query &row = *item.MainTable;
        values = row.fieldByName(QStringLiteral("QUANTIDADE")).asString() + u'|'
                 + row.fieldByName(QStringLiteral("CONSUMO_REAL")).asString();
    });
    QCOMPARE(title, QStringLiteral("Detalhes Item"));
    QCOMPARE(focused, QStringLiteral("DBEditSequencia"));
    QCOMPARE(shown, layout);
    QCOMPARE(values, quantities);
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
}

// Editing the component sheet 2: only the other component sheets are offered.
void FichaTecnicaDetalheItemTest::componentLookupOffersOtherComponentSheets()
{
    // Of the five sheets, 1 and 4 are products and 2 is the one being edited, which leaves 3 and
    // 5.
    QStringList offered;
    inItemEditor(2, Mode::Insert, 0, [&](Item &item) {
        // The type comes first because the same button and field serve materials and components;
        // DBEdit1 is bound to ID_FICHA_TECNICA_COMPONENTE only after this click.
        item.KestilDBRadioGroup1->button(2)->click();
        answerLookup(offered, 3.0);
        QTest::mouseClick(item.b_Pesquisa, Qt::LeftButton);
        // A failure here returns from the lambda only: the item is not saved, and inItemEditor
        // still closes both windows.
        QCOMPARE(item.DBTextDescricao->text(), QStringLiteral("Pé"));
        typeInto(item.DBEditQuantidade, QStringLiteral("2"), item.DBEditConsumoReal);
        typeInto(item.DBEditConsumoReal, QStringLiteral("1"), item.DBEditQuantidade);
        QTest::mouseClick(item.B_Grava, Qt::LeftButton);
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    // Sorted because this test is about which sheets are offered and not about their order.
    offered.sort();
    QCOMPARE(offered.join(u';'), QStringLiteral("3;5"));
    // The new item belongs to sheet 2, has no material, points to component 3 and took the unit UN
    // from that sheet.
    QVERIFY(items().endsWith(QStringLiteral(";2|C|NULL|3|UN|2|1|0")));
}

void FichaTecnicaDetalheItemTest::componentUnits_data()
{
    QTest::addColumn<double>("component");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("offered");
    // Component 2 has the three units added in init, so its unit can be changed. Component 3 has
    // none, so its unit stays fixed at UN.
    QTest::newRow("with alternative units") << 2.0 << true << "CX;KG;UN";
    QTest::newRow("without alternative units") << 3.0 << false << "";
}

void FichaTecnicaDetalheItemTest::componentUnits()
{
    QFETCH(double, component);
    QFETCH(bool, editable);
    QFETCH(QString, offered);
    QStringList components, units;
    QString unit, shownUnit;
    bool unitEditable = false;
    inItemEditor(1, Mode::Insert, 0, [&](Item &item) {
        item.KestilDBRadioGroup1->button(2)->click();
        answerLookup(components, component);
        QTest::mouseClick(item.b_Pesquisa, Qt::LeftButton);
        // Read before the unit lookup, so this is the unit that came with the component and not
        // the one chosen later.
        unit = item.MainTable->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString();
        unitEditable = !item.DBEditUnidade->isDataReadOnly() && item.b_PesquisaUnidade->isEnabled();
        if (unitEditable) {
            // The lookup is answered only when it can open. F3 in the unit field opens it, and
            // choosing CX must replace UN in the label beside the amount, which is read from the
            // screen without saving.
            answerLookup(units, QStringLiteral("CX"));
            item.DBEditUnidade->setFocus();
            QTest::keyClick(item.DBEditUnidade, Qt::Key_F3);
        }
        shownUnit = item.DBTextUnidadePrevisto->text();
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QCOMPARE(unit, QStringLiteral("UN"));
    QCOMPARE(unitEditable, editable);
    units.sort();
    QCOMPARE(units.join(u';'), offered);
    QCOMPARE(shownUnit, editable ? QStringLiteral("CX") : QStringLiteral("UN"));
}

void FichaTecnicaDetalheItemTest::refusedCheckFocusesItsField()
{
    // Taken before the editor opens and compared at the end, to show that the refused save wrote
    // nothing.
    const QString before = m_fx->snapshot();
    QString focused;
    bool stillOpen = false;
    inItemEditor(1, Mode::Insert, 0, [&](Item &item) {
        // Focus is left on DBEditProcesso, so finding it later on DBEditQuantidade shows that the
        // check moved it. The amount was never typed, which is what gets the save refused.
        typeInto(item.DBEdit1, QStringLiteral("1001"), item.DBEditProcesso);
        QTest::mouseClick(item.B_Grava, Qt::LeftButton);
        stillOpen = item.isVisible();
        focused = item.focusWidget() ? item.focusWidget()->objectName() : QString();
    });
    QCOMPARE(errors(), QStringList{QStringLiteral("É necessário que o consumo previsto seja maior que zero!")});
    QVERIFY(stillOpen);
    QCOMPARE(focused, QStringLiteral("DBEditQuantidade"));
    QCOMPARE(m_fx->snapshot(), before);
}

void FichaTecnicaDetalheItemTest::untickingWithSubstitutesIsRefused()
{
    bool ticked = false, listShown = false, typeEnabled = true;
    inItemEditor(1, Mode::Edit, 11, [&](Item &item) {
        typeEnabled = item.KestilDBRadioGroup1->isEnabled();
        // Item 11 starts ticked with one substitute, so this click tries to untick it. The refusal
        // must put the tick back at once and keep the list visible.
        item.DBCheckBoxAlteracaoProducao->click();
        ticked = item.DBCheckBoxAlteracaoProducao->isChecked();
        listShown = item.GroupBoxSubstitutos->isVisible();
        // Saves after the refusal, so the 1 read from the database below is what the editor wrote
        // back and not just an untouched row. The single expected message also shows that this
        // save raised none.
        QTest::mouseClick(item.B_Grava, Qt::LeftButton);
    });
    QCOMPARE(errors(), QStringList{QStringLiteral("Atenção! Não é permitido desmarcar o parâmetro \"Sofrer Alteração "
                                                  "Produção\" sem antes excluir os itens Substitutos!")});
    QVERIFY(!typeEnabled);
    QVERIFY(ticked);
    QVERIFY(listShown);
    QCOMPARE(m_fx->rows(QStringLiteral("select alteracao_producao from korva_pcp.ficha_tecnica_item where "
                                       "id_ficha_tecnica_item = 11"),
                        QStringLiteral("alteracao_producao")),
             QStringLiteral("1"));
}

// A substitute row refers to its item by id, so the item has to be in the database first. B_Grava
// is never clicked here: adding the substitute must save both.
void FichaTecnicaDetalheItemTest::newItemIsSavedBeforeItsFirstSubstitute()
{
    QStringList offered;
    QString afterAdd;
    bool listHiddenFirst = false;
    inItemEditor(1, Mode::Insert, 0, [&](Item &item) {
        typeInto(item.DBEdit1, QStringLiteral("1002"), item.DBEditQuantidade);
        typeInto(item.DBEditQuantidade, QStringLiteral("2"), item.DBEditConsumoReal);
        typeInto(item.DBEditConsumoReal, QStringLiteral("1"), item.DBEditQuantidade);
        // Read before the tick, because ticking the box is what reveals the list.
        listHiddenFirst = !item.GroupBoxSubstitutos->isVisible();
        item.DBCheckBoxAlteracaoProducao->click();
        answerLookup(offered, 1001.0);
        QTest::mouseClick(item.b_IncluiSubstituto, Qt::LeftButton);
        // Read while the editor is still open, so nothing that happens on leaving can account for
        // the rows. The slash separates the item rows from the substitute rows.
        afterAdd = items() + u'/' + substitutes();
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    QVERIFY(listHiddenFirst);
    // The item's own material (Tinta) is not offered; the list is ordered by name.
    QCOMPARE(offered.join(u';'), QStringLiteral("1003;1001"));
    // The slash right after the last field ties the match to the last item. KG came from the
    // lookup on leaving the material field, and the final 1 is the tick.
    QVERIFY2(afterAdd.contains(QStringLiteral(";1|M|1002|NULL|KG|2|1|1/")), qPrintable(afterAdd));
    QVERIFY2(afterAdd.endsWith(QStringLiteral("|1001")), qPrintable(afterAdd));
}

void FichaTecnicaDetalheItemTest::substituteIsRemovedAtOnce()
{
    QStringList offered;
    QString afterRemove;
    inItemEditor(1, Mode::Edit, 11, [&](Item &item) {
        // The lookup is opened and cancelled while 1002 is still listed, to see that it is left
        // out. Only then is it removed.
        answerLookup(offered, QVariant());
        QTest::mouseClick(item.b_IncluiSubstituto, Qt::LeftButton);
        QTest::mouseClick(item.b_ExcluiSubstituto, Qt::LeftButton);
        // Read before the editor closes and without saving the item, which shows that the removal
        // was written by the button itself.
        afterRemove = substitutes();
    });
    QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
    // Neither its own material (Parafuso) nor the listed Tinta is offered.
    QCOMPARE(offered.join(u';'), QStringLiteral("1003"));
    QCOMPARE(afterRemove, QString());
}

void FichaTecnicaDetalheItemTest::lookupValuesMustBeNumbers()
{
    db::Query text(&m_fx->db());
    text.setSql({QStringLiteral("select 'abc' codigo, 4 numero, null vazio from dual")});
    text.open();
    // A numeric field comes back as a double and shows no message. The two calls below throw Abort
    // after showing one each, with the second argument used as the name of the value in the text.
    QCOMPARE(itemlookups::numberOf(text.fieldByName(QStringLiteral("NUMERO")), QStringLiteral("o item")), 4.0);
    QVERIFY_THROWS_EXCEPTION(Abort, itemlookups::numberOf(text.fieldByName(QStringLiteral("CODIGO")),
                                                          QStringLiteral("o componente")));
    QVERIFY_THROWS_EXCEPTION(Abort, itemlookups::numberOf(text.fieldByName(QStringLiteral("VAZIO")),
                                                          QStringLiteral("o componente")));
    QCOMPARE(errors(), (QStringList{QStringLiteral("O valor \"abc\" não é um número válido para o componente."),
                                    QStringLiteral("Informe o componente antes de pesquisar.")}));
}

void FichaTecnicaDetalheItemTest::novoSavesAsTypedAndGoesOnAdding_data()
{
    QTest::addColumn<bool>("modifying");
    QTest::newRow("while adding") << false;
    QTest::newRow("while modifying") << true;
}

// "&Novo" saves without the exit lookup of the field being typed in: a material code
// still in its field has no unit yet and is refused; once the field is left it saves,
// and the editor goes on adding at the top level.
void FichaTecnicaDetalheItemTest::novoSavesAsTypedAndGoesOnAdding()
{
    QFETCH(bool, modifying);
    QString refusedFocus, state, operacao, sequence;
    bool parentless = false;
    // The id 11 is passed in both modes but matters only when modifying; Insert ignores it.
    inItemEditor(1, modifying ? Mode::Edit : Mode::Insert, 11, [&](Item &item) {
        typeInto(item.DBEditQuantidade, QStringLiteral("4"), item.DBEditConsumoReal);
        typeInto(item.DBEditConsumoReal, QStringLiteral("2"), item.DBEditQuantidade);
        if (!modifying) {
            item.DBEdit1->setFocus();
            QTest::keyClicks(item.DBEdit1, QStringLiteral("1003"));
            // The click leaves the focus in DBEdit1, so the exit lookup that brings the unit has
            // not run and the save is refused.
            QTest::mouseClick(item.B_Novo, Qt::LeftButton);
            refusedFocus = item.focusWidget() ? item.focusWidget()->objectName() : QString();
            // Leaving DBEdit1 runs the lookup, which gives material 1003 its unit MT. The same
            // click on "&Novo" is then accepted.
            item.DBEditQuantidade->setFocus();
        }
        QTest::mouseClick(item.B_Novo, Qt::LeftButton);
        state = item.MainTable->state() == db::Query::State::Insert ? QStringLiteral("insert") : QStringLiteral("other");
        operacao = item.operacao;
        // A new item started by "&Novo" must hang under no group, both in the tree position the
        // editor remembers and in the row itself.
        parentless = item.CurrentNode == nullptr
                     && item.MainTable->fieldByName(QStringLiteral("ID_FICHA_TECNICA_ITEM_PAI")).isNull();
        sequence = item.MainTable->fieldByName(QStringLiteral("SEQUENCIA")).asString();
    });
    if (modifying) {
        QVERIFY2(errors().isEmpty(), qPrintable(errors().join(u'\n')));
        QVERIFY(items().startsWith(QStringLiteral("1|M|1001|NULL|UN|4|2|1;")));
    } else {
        QCOMPARE(errors(), QStringList{QStringLiteral("É necessário informar a unidade de medida!")});
        QCOMPARE(refusedFocus, QStringLiteral("DBEdit1")); // the unit field is greyed for a material
        QVERIFY2(items().endsWith(QStringLiteral(";1|M|1003|NULL|MT|4|2|0")), qPrintable(items()));
    }
    QCOMPARE(state, QStringLiteral("insert"));
    QCOMPARE(operacao, QStringLiteral("N"));
    QVERIFY(parentless);
    // Sheet 1 starts with two items. After modifying one of them the next sequence is 3; after
    // adding one, that item took 3 and the next is 4.
    QCOMPARE(sequence, modifying ? QStringLiteral("3") : QStringLiteral("4"));
}

// One value per write that can fail; it selects both the action in `attempt` and the final check.
enum class Write { ItemSave, SubstituteAdd, SubstituteRemove, ColourDelete };
// Lets the test data table store a Write, so it has to stand after the enum and before the first
// use in addColumn.
Q_DECLARE_METATYPE(Write)

void FichaTecnicaDetalheItemTest::injectedFailures_data()
{
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("pattern");
    // The word boundary keeps the pattern off ficha_tecnica_item_sub and ficha_tecnica_item_cor,
    // since an underscore counts as part of a word.
    QTest::newRow("item save") << Write::ItemSave << "update.*ficha_tecnica_item\\b";
    QTest::newRow("substitute add") << Write::SubstituteAdd << "insert.*ficha_tecnica_item_sub";
    QTest::newRow("substitute remove") << Write::SubstituteRemove << "delete.*ficha_tecnica_item_sub";
    QTest::newRow("colour materials delete") << Write::ColourDelete << "delete.*ficha_tecnica_item_cor";
}

// The write fails once: nothing is half written, the editor keeps its state, and the
// retry succeeds.
void FichaTecnicaDetalheItemTest::injectedFailures()
{
    QFETCH(Write, write);
    QFETCH(QString, pattern);
    const QString before = m_fx->snapshot();
    QString afterFailure;
    int injected = 0;
    // Only item 12 has a colour material, and only item 11 has a substitute to remove.
    const double itemId = write == Write::ColourDelete ? 12 : 11;
    inItemEditor(1, Mode::Edit, itemId, [&](Item &item) {
        auto plan = std::make_shared<db::FaultPlan>();
        plan->failMatching(pattern);
        // Runs twice, first with the fault and then without, so both tries go through exactly the
        // same clicks.
        auto attempt = [&] {
            switch (write) {
            case Write::ItemSave:
                QTest::mouseClick(item.B_Grava, Qt::LeftButton);
                break;
            case Write::SubstituteAdd: {
                // A local is enough here, because the lookup opens and closes within the click
                // below.
                QStringList offered;
                answerLookup(offered, 1003.0);
                QTest::mouseClick(item.b_IncluiSubstituto, Qt::LeftButton);
                break;
            }
            case Write::SubstituteRemove:
                QTest::mouseClick(item.b_ExcluiSubstituto, Qt::LeftButton);
                break;
            case Write::ColourDelete:
                item.KestilDBRadioGroup1->button(1)->click();
                break;
            }
        };
        // An existing item's type is fixed on screen; the choice is opened here to
        // reach the delete with colour materials present.
        item.KestilDBRadioGroup1->setEnabled(true);
        if (write == Write::ItemSave)
            typeInto(item.DBEditQuantidade, QStringLiteral("5"), item.DBEditConsumoReal);
        // Set only after the editor is open and the amount typed, so that the attempt is the only
        // thing that can use up the fault. It is removed before the snapshot and the retry.
        m_fx->db().setFaultPlan(plan);
        attempt();
        m_fx->db().setFaultPlan(nullptr);
        injected = plan->failuresInjected();
        afterFailure = m_fx->snapshot();
        // A refused delete must leave the item a material; a group that still had colour materials
        // would be half changed.
        if (write == Write::ColourDelete)
            QCOMPARE(item.MainTable->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("M"));
        // Nothing is typed again. For the item save the 5 must still be in the editor, and it is
        // this second click that writes it.
        attempt();
        // The delete is written at once, but the change to group is still an open edit. Cancelling
        // drops that edit only, so the colour rows stay deleted.
        if (write == Write::ColourDelete && item.isVisible())
            item.MainTable->cancel();
    });
    // Guards against a pattern that matches no statement, in which case the first attempt would
    // simply succeed.
    QVERIFY(injected > 0);
    QCOMPARE(afterFailure, before);
    QVERIFY(!errors().isEmpty());
    const QString after = m_fx->snapshot();
    // Shows that the retry really wrote something; the switch below then checks what.
    QVERIFY(after != before);
    switch (write) {
    case Write::ItemSave:
        QVERIFY(items().startsWith(QStringLiteral("1|M|1001|NULL|UN|5|1|1")));
        break;
    case Write::SubstituteAdd:
        // The substitute from init is kept and 1003 appears once, so the failed try left no second
        // row.
        QCOMPARE(substitutes(), QStringLiteral("11|1002;11|1003"));
        break;
    case Write::SubstituteRemove:
        QCOMPARE(substitutes(), QString());
        break;
    case Write::ColourDelete:
        QCOMPARE(m_fx->rows(QStringLiteral("select count(*) n from korva_pcp.ficha_tecnica_item_cor"),
                            QStringLiteral("n")),
                 QStringLiteral("0"));
        break;
    }
}

void FichaTecnicaDetalheItemTest::refusedInsertLeavesTheTree_data()
{
    QTest::addColumn<bool>("corrects");
    QTest::addColumn<QString>("treeAfterAdding");
    QTest::addColumn<QString>("itemsAfterAdding");
    QTest::addColumn<QString>("treeAfterDeleting");
    QTest::addColumn<QString>("itemsAfterDeleting");
    const QString both = QStringLiteral("M|1001|NULL;M|1003|NULL");
    // When the item is given up the tree keeps two nodes, so the last one is Madeira and deleting
    // it leaves Parafuso. When it is corrected, Ferragens is the last node and both materials
    // remain.
    QTest::newRow("the user gives up on the item") << false << "Parafuso\nMadeira" << both << "Parafuso"
                                                   << "M|1001|NULL";
    QTest::newRow("the user shortens the description")
        << true << "Parafuso\nMadeira\nFerragens" << both + QStringLiteral(";G|NULL|Ferragens") << "Parafuso\nMadeira"
        << both;
}

// "Inclui Item", a group whose description the database refuses (longer than its column
// on PostgreSQL; on SQLite, which keeps any length, the insert is made to fail), the
// error answered, and the item given up or corrected. The tree gains a node only for an
// item the database holds, and deleting the last node deletes that node's own item.
void FichaTecnicaDetalheItemTest::refusedInsertLeavesTheTree()
{
    using namespace userinput;
    QFETCH(bool, corrects);
    QFETCH(QString, treeAfterAdding);
    QFETCH(QString, itemsAfterAdding);
    QFETCH(QString, treeAfterDeleting);
    QFETCH(QString, itemsAfterDeleting);
    // Without its substitute Parafuso can be deleted like Madeira.
    m_fx->run(QStringLiteral("delete from korva_pcp.ficha_tecnica_item_sub"));
    // The phrase has 45 characters with its final space, so three copies make 135.
    const QString tooLong = QStringLiteral("Conjunto de ferragens para montagem do tampo ").repeated(3);
    QVERIFY(tooLong.size() > 100);
    // On other engines the plan stays without a pattern and so fails nothing; there the database
    // itself must refuse the text.
    auto refuseInsert = std::make_shared<db::FaultPlan>();
    // The pattern asks for the opening bracket right after the table name, so an insert into
    // ficha_tecnica_item_sub does not match.
    if (m_fx->engine() == TestEngine::Sqlite)
        refuseInsert->failMatching(QStringLiteral("insert\\s+into\\s+\"?korva_pcp\\.ficha_tecnica_item\"?\\s*\\("));
    const auto sheetItems = [this] {
        return m_fx->rows(QStringLiteral("select tipo, codigo_material, descricao from korva_pcp.ficha_tecnica_item "
                                         "where id_ficha_tecnica = 1 order by id_ficha_tecnica_item"),
                          QStringLiteral("tipo|codigo_material|descricao"));
    };
    openList();
    RealWindows user;
    QString treeBefore, refusal, treeAdded, itemsAdded, treeDeleted, itemsDeleted;
    // Each window's handler is registered under the window's name before the click that opens it,
    // and the item editor's is registered from inside the sheet editor's. The locals are captured
    // by reference and compared only after both have closed.
    user.answers().expect(QStringLiteral("F_FichaTecnicaDetalhe"), [&](QDialog &editor) {
        treeBefore = treeText(editor, QStringLiteral("TreeList1"), 1);
        user.answers().expect(QStringLiteral("F_FichaTecnicaDetalheItem"), [&](QDialog &item) {
            // Choosing the group first binds DBEdit1 to the description, so the long text goes
            // there and not into the material code.
            clickChoice(item, QStringLiteral("KestilDBRadioGroup1"), QStringLiteral("Grupo"));
            // Qualified because the class has its own typeInto, which would hide the one of the
            // namespace.
            userinput::typeInto(item, QStringLiteral("DBEdit1"), tooLong);
            // Set around the save alone, so nothing else the editor does can meet the fault.
            m_fx->db().setFaultPlan(refuseInsert);
            // The message has to be expected before the click, because the click does not return
            // until the message is answered. Its text lands in `refusal`.
            user.expectMessage(QMessageBox::Ok, {}, &refusal);
            click(item, QStringLiteral("B_Grava"));
            m_fx->db().setFaultPlan(nullptr);
            user.story().check(item.isVisible(), QStringLiteral("the editor stays open on the refused item"));
            // The message box took the activation, so the editor is activated again before more
            // typing.
            userinput::activate(item);
            if (corrects) {
                userinput::typeInto(item, QStringLiteral("DBEdit1"), QStringLiteral("Ferragens"));
                click(item, QStringLiteral("B_Grava"));
            } else {
                // Answering No gives up the item, so neither the tree nor the table may gain a
                // row.
                user.expectMessage(QMessageBox::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                click(item, QStringLiteral("B_Sair"));
            }
        });
        click(editor, QStringLiteral("b_AdicionaItem"));
        // The tree and the table are read at the same moment, so a node without its row, or a row
        // without its node, shows up as a mismatch.
        treeAdded = treeText(editor, QStringLiteral("TreeList1"), 1);
        itemsAdded = sheetItems();
        auto &tree = child<QTreeWidget>(editor, QStringLiteral("TreeList1"));
        QTreeWidgetItem *last = tree.topLevelItem(tree.topLevelItemCount() - 1);
        // Item views receive mouse events on their viewport, so the click is sent there, at the
        // middle of the last node.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(last).center());
        user.expectMessage(QMessageBox::Yes, QStringLiteral("Deseja excluir a opção selecionada?"));
        click(editor, QStringLiteral("b_ExcluiItem"));
        treeDeleted = treeText(editor, QStringLiteral("TreeList1"), 1);
        // Checks which row went, not just how many: deleting the last node must not remove the
        // item of another one.
        itemsDeleted = sheetItems();
        click(editor, QStringLiteral("B_Sair"));
    });
    // Selects the first row of the list, sheet 1, before opening it with the same button a user
    // would press.
    clickCell(*m_list->DBTVFichaTecnica, 0, 1);
    click(*m_list, QStringLiteral("B_Altera"));

    // Checked first, since an unexpected window or an unmet expectation would explain any
    // difference reported below.
    QVERIFY2(user.faults().isEmpty(), qPrintable(user.faults()));
    QVERIFY2(!refusal.isEmpty(), "the refused insert showed no error");
    QCOMPARE(treeBefore, QStringLiteral("Parafuso\nMadeira"));
    QCOMPARE(treeAdded, treeAfterAdding);
    QCOMPARE(itemsAdded, itemsAfterAdding);
    QCOMPARE(treeDeleted, treeAfterDeleting);
    QCOMPARE(itemsDeleted, itemsAfterDeleting);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included at the
// end of that same file, where the class is already known.
QTEST_MAIN(FichaTecnicaDetalheItemTest)

#include "tst_fichatecnicadetalheitem.moc"
