/*
 * Drives the colour list window TF_CorLista with simulated clicks and keys, then checks its
 * buttons, menu, main query, criteria query and printed listing. A new FormsFixture per test
 * supplies the login, the database and the scripted answers for dialogs and messages. Most tests
 * open the window through openList; those that must alter the query or the buttons before the
 * first show create the form themselves. Answers to modal windows are queued before the action
 * that opens them, and the checks on what they saw follow once that action has returned. The
 * expected rows rest on three colours: 1 Verde, 2 Azul and 3 Amarelo.
 */
#include "CriteriaTable.h"
#include "DataSource.h"
#include "DbEdit.h"
#include "C_FiltroGlobal2.h"
#include "DbGrid.h"
#include "FilterFixture.h"
#include "FormFactory.h"
#include "FormsFixture.h"
#include "HandlerGuard.h"
#include "PdfText.h"
#include "ScriptedFileDialog.h"
#include "SkipOrFail.h"
#include "U_Preview.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "ShowActive.h"
#include "TF_CorLista.h"
#include "ToolBarButtons.h"
#include "TranslationTable.h"
#include "U_Datamodule_Library.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <QToolBar>
#include <QToolButton>

using namespace korva;
using namespace korva::forms;
using namespace korva::test;
using namespace korva::ui;

namespace {

// A closed query and an empty one both give an empty string, so a failed reopen shows up as a
// wrong value instead of a read of a missing row 0. The row is read by number through a const
// query, so the current record stays where the test left it.
QString firstDescription(const db::Query &query)
{
    return query.isActive() && !query.isEmpty() ? query.rowValue(0, query.fieldByName(QStringLiteral("DESCRICAO")).index()).toString()
                                                : QString();
}

} // namespace

// Qt Test pairs a slot with its _data slot and runs init and cleanup around each data row, so a
// test with eight rows gets eight separate fixtures and cannot pass changed colours or rights on
// to the next row.
class EntryGrid5Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolBarAndMenu();
    void captionsFollowTheLanguage_data();
    void captionsFollowTheLanguage();
    void rightsAndRowsEnableTheActions_data();
    void rightsAndRowsEnableTheActions();
    void hiddenButtonKeepsItsState();
    void actionsFollowPostAndDeleteThroughTheEditor();
    void failingRightsLeaveTheQueryClosed();
    void titleClickOrders_data();
    void titleClickOrders();
    void failedReorderKeepsTheSectionAndTheQueryClosed();
    void titleOfAMisspeltFieldFails_data();
    void titleOfAMisspeltFieldFails();
    void gridViewTitleAlternatesTheDirection();
    void mainGridsAreWiredOnce_data();
    void mainGridsAreWiredOnce();
    void doubleClickOnTheMainGridChangesThatRow_data();
    void doubleClickOnTheMainGridChangesThatRow();
    void enterIsNotPreviewed();
    void enterSentToTheWindowMovesToTheNextControl();
    void enterInAPlainGridSelectsTheNextColumn();
    void escapeAndExitCloseTheWindow_data();
    void escapeAndExitCloseTheWindow();
    void criteriaLiveWhileTheWindowIsOpen();
    void destroyingTheWindowClosesTheMainQuery();
    void filterKeepsTheOrderAndTheCriteria();
    void cancelledFilterKeepsEverything();
    void printListsTheNamedGrid_data();
    void printListsTheNamedGrid();

private:
    // The caller owns the returned window and has to let it go before cleanup resets the fixture;
    // a local variable in the test does that.
    std::unique_ptr<TF_CorLista> openList(const QString &login);
    void clickTitle(DbGrid *grid, int column);
    int pressShortcut(TF_CorLista &list, QAction *item);

    // Holds the database and scripted services that the windows work with, so it must outlive the
    // window a test creates.
    std::unique_ptr<FormsFixture> m_fx;
};

void EntryGrid5Test::initTestCase()
{
    // Fixes the default locale, so text formatted through QLocale does not change with the
    // settings of the machine running the tests.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void EntryGrid5Test::init()
{
    m_fx = std::make_unique<FormsFixture>();
}

void EntryGrid5Test::cleanup()
{
    // Without this reset the old fixture would still exist while init builds the next one, since
    // make_unique finishes before the assignment destroys the previous object.
    m_fx.reset();
}

// Logs in first and creates the form afterwards, so the rights applied when it is shown are those
// of the given user. On return the window is on screen and, unless opening failed, its main query
// is open.
std::unique_ptr<TF_CorLista> EntryGrid5Test::openList(const QString &login)
{
    m_fx->logIn(login);
    auto list = createForm<TF_CorLista>();
    showActive(*list);
    return list;
}

void EntryGrid5Test::clickTitle(DbGrid *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    // The point is in viewport coordinates, 4 pixels inside the left edge of the section and
    // halfway down: a section starting at 100 in a header 24 high is clicked at (104, 12). The
    // column must be scrolled into view for the click to land on its title.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
}

// Presses the item's shortcut in the list's grid; the number of times the item ran.
int EntryGrid5Test::pressShortcut(TF_CorLista &list, QAction *item)
{
    // The spy has to exist before the key is sent. A disabled action does not react to its
    // shortcut, so the count is then 0.
    QSignalSpy triggered(item, &QAction::triggered);
    list.DBGrid1->setFocus();
    // Takes the first combination of the sequence, which is enough for the one-step shortcuts used
    // here: Ctrl+Del goes out as the key Delete with the Control modifier. An item without a
    // shortcut must not be passed.
    const QKeyCombination keys = item->shortcut()[0];
    QTest::keyClick(list.DBGrid1, keys.key(), keys.keyboardModifiers());
    return int(triggered.count());
}

void EntryGrid5Test::toolBarAndMenu()
{
    auto list = openList(QStringLiteral("ADMIN"));
    QStringList order;
    // Separators carry their name on the action itself, while a button sits in the tool bar as a
    // widget, so its name is read from the widget. Widgets of other kinds are left out of the
    // list.
    for (QAction *action : list->ToolBar1->actions()) {
        QWidget *widget = list->ToolBar1->widgetForAction(action);
        if (action->isSeparator())
            order << action->objectName();
        else if (qobject_cast<QToolButton *>(widget))
            order << widget->objectName();
    }
    QCOMPARE(order, QStringList({"Template_Separator1", "B_Novo", "B_Altera", "B_Exclui", "Template_Separator2",
                                 "B_Localiza", "B_Pesquisa_Principal", "B_Filtro", "B_Print", "Template_Separator3",
                                 "B_Sair"}));
    struct Button {
        QToolButton *button;
        const char *caption;
        const char *hint;
    };
    const Button buttons[] = {{list->B_Novo, "&Novo", "Cria um novo registro"},
                              {list->B_Altera, "&Altera", "Altera o registro corrente"},
                              {list->B_Exclui, "&Exclui", "Exclui o registro corrente"},
                              {list->B_Localiza, "&Localiza", "Localiza um registro"},
                              {list->B_Pesquisa_Principal, "&Pesquisa", "Localiza um registro"},
                              {list->B_Filtro, "&Filtro", "Filtra os dados"},
                              {list->B_Print, "&Imprime", "Imprime relatório de conferência"},
                              {list->B_Sair, "&Sair", "Fechar a janela"}};
    for (const Button &b : buttons) {
        QCOMPARE(b.button->text(), QString::fromUtf8(b.caption));
        QCOMPARE(b.button->toolTip(), QString::fromUtf8(b.hint));
        // A caption with a size hint of 58 leaves the button 65 pixels wide; one with a hint of 80
        // makes it 80.
        QCOMPARE(b.button->width(), std::max(65, b.button->sizeHint().width())); // wider where the caption needs it
        QVERIFY(b.button->font().bold());
        // B_Pesquisa_Principal keeps its place in the tool bar order checked above, yet it is the
        // one button expected to be hidden.
        QCOMPARE(ToolBarButtons::isShown(b.button), b.button != list->B_Pesquisa_Principal);
    }
    QVERIFY(!list->B_Pesquisa_Principal->isVisible());

    QStringList items;
    // Builds name=text=shortcut for each entry, so a separator, having neither text nor shortcut,
    // comes out as "N1==". The shortcut's default text form is the portable one, which keeps
    // "Ctrl+Del" independent of the language.
    for (QAction *item : list->PopupMenu1->actions())
        items << item->objectName() + u'=' + item->text() + u'=' + item->shortcut().toString();
    QCOMPARE(items, QStringList({"Novo1=&Novo=Ins", "Altera1=&Altera=Alt+Return", "Exclui1=&Exclui=Ctrl+Del",
                                 "N1==", "Filtro1=&Filtro=Ctrl+F", "Imprime1=&Imprime=Ctrl+P", "N2==",
                                 "Sair1=&Sair=Alt+F4"}));
    QVERIFY(list->N1->isSeparator());
    QVERIFY(list->N2->isSeparator());
    // These checks compare addresses: the query must use the fixture's own database, and each
    // update object must be the one belonging to this window, not merely an equal one.
    QCOMPARE(list->MainTable.database(), &m_fx->db());
    QVERIFY(list->MainTable.cachedUpdates());
    QCOMPARE(list->MainTable.updateObject(), &list->UPD_MainTable);
    QCOMPARE(list->DS_MainTable->dataSet(), &list->MainTable);
    QCOMPARE(list->Q_Criterio_Filtro2.updateObject(), &list->Upd_Criterio);
    QVERIFY(list->Q_Criterio_Filtro2.cachedUpdates());
    QCOMPARE(list->Q_Criterio_Filtro2.fieldCount(), 5);
}

void EntryGrid5Test::captionsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("listing");
    // The space at the end of "Listagem " is part of the string. The listing title is this string
    // followed directly by the caption, giving "Listagem Cores" but, in English, "ReportCores", as
    // printListsTheNamedGrid expects.
    QTest::newRow("portuguese") << 1
                                << QStringList{"&Novo", "&Altera", "&Exclui", "&Localiza", "&Filtro", "&Imprime", "&Sair"}
                                << "Listagem ";
    QTest::newRow("spanish") << 2
                             << QStringList{"&Nuevo", "&Edita", "&Borra", "En&contra", "&Filtro", "&Imprime", "&Salir"}
                             << "Listado";
    QTest::newRow("english") << 3
                             << QStringList{"&New", "&Edit", "&Delete", "&Find", "&Filter", "&Print", "E&xit"}
                             << "Report";
}

void EntryGrid5Test::captionsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QString, listing);
    auto list = openList(QStringLiteral("ADMIN"));
    // The language is switched on the data module's dispatcher, so the window can only follow if
    // its own siLang object is attached to that same dispatcher.
    QCOMPARE(list->siLang_F_EntryGrid5->dispatcher(), &m_fx->session().dataModule().siLangDispatcher_Main);
    // The switch comes after the window is shown, which proves that the captions of an open window
    // change, not just those of one created later.
    m_fx->session().dataModule().siLangDispatcher_Main.setLanguage(language);
    const QStringList shown{list->B_Novo->text(),  list->B_Altera->text(), list->B_Exclui->text(),
                            list->B_Localiza->text(), list->B_Filtro->text(), list->B_Print->text(),
                            list->B_Sair->text()};
    QCOMPARE(shown, captions);
    QCOMPARE(list->siLang_F_EntryGrid5->string(QStringLiteral("IDS_0")), listing);
    QCOMPARE(list->Novo1->text(), QStringLiteral("&Novo")); // the menu speaks Portuguese only
    QCOMPARE(list->B_Pesquisa_Principal->text(), QStringLiteral("&Pesquisa"));
}

// The rows follow one pattern: novo depends on the insert right alone, altera and imprime on there
// being rows, and exclui on both the delete right and rows. CONSULTA with rows therefore gets
// false, true, false, true, and with an empty table four times false.
void EntryGrid5Test::rightsAndRowsEnableTheActions_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("altera");
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<bool>("imprime");
    QTest::newRow("every-right") << "ADMIN" << true << true << true << true << true;
    QTest::newRow("every-right-empty-result") << "ADMIN" << false << true << false << false << false;
    // Same expectations as ADMIN with rows: a login that is not known is not held back.
    QTest::newRow("unknown-user") << "FULANO" << true << true << true << true << true;
    QTest::newRow("no-insert") << "APONTADOR" << true << false << true << true << true;
    QTest::newRow("no-delete") << "PLANEJADOR" << true << true << true << false << true;
    // Lacking the update right does not disable change, so altera stays true here and for
    // CONSULTA.
    QTest::newRow("no-update-keeps-change") << "LEITOR" << true << true << true << true << true;
    QTest::newRow("no-right-at-all") << "CONSULTA" << true << false << true << false << true;
    QTest::newRow("no-right-empty-result") << "CONSULTA" << false << false << false << false << false;
}

void EntryGrid5Test::rightsAndRowsEnableTheActions()
{
    QFETCH(QString, login);
    QFETCH(bool, rows);
    QFETCH(bool, novo);
    QFETCH(bool, altera);
    QFETCH(bool, exclui);
    QFETCH(bool, imprime);
    // The table is emptied before the window opens, so the first result it sees already has no
    // rows; a later delete would need a refresh to show.
    if (!rows)
        m_fx->run(QStringLiteral("delete from korva_pcp.cor"));
    auto list = openList(login);
    QCOMPARE(list->MainTable.recordCount(), rows ? 3 : 0);
    QCOMPARE(list->B_Novo->isEnabled(), novo);
    QCOMPARE(list->B_Altera->isEnabled(), altera);
    QCOMPARE(list->B_Exclui->isEnabled(), exclui);
    QCOMPARE(list->B_Print->isEnabled(), imprime);
    QCOMPARE(list->Novo1->isEnabled(), novo);
    QCOMPARE(list->Altera1->isEnabled(), altera);
    QCOMPARE(list->Exclui1->isEnabled(), exclui);
    QCOMPARE(list->Imprime1->isEnabled(), imprime);
    QVERIFY(list->B_Localiza->isEnabled());
    QVERIFY(list->B_Filtro->isEnabled());
    QVERIFY(list->B_Sair->isEnabled());

    // The shortcuts work exactly when their items are enabled; what an enabled one
    // opens is closed again at once.
    ScriptedUiServices &ui = m_fx->ui();
    // Steps are queued in the order of the key presses below and just for the enabled actions. One
    // step too many would stay in pendingSteps, and one too few would leave a window without an
    // answer.
    if (novo)
        ui.modal().respond(QDialog::Rejected, ScriptedModalService::clickButton(QStringLiteral("B_Sair")));
    if (altera)
        ui.modal().respond(QDialog::Rejected, ScriptedModalService::clickButton(QStringLiteral("B_Sair")));
    if (exclui)
        ui.messages().scriptAnswer(MessageAnswer::No);
    if (imprime)
        ui.modal().respond(QDialog::Rejected, ScriptedModalService::clickButton(QStringLiteral("B_Sair")));
    QCOMPARE(pressShortcut(*list, list->Novo1), int(novo));
    QCOMPARE(pressShortcut(*list, list->Altera1), int(altera));
    QCOMPARE(pressShortcut(*list, list->Exclui1), int(exclui));
    QCOMPARE(pressShortcut(*list, list->Imprime1), int(imprime));
    // The delete question is a message, not a modal window, so it is missing from the sum:
    // APONTADOR gives 0 + 1 + 1 = 2 windows and one question.
    QCOMPARE(ui.modal().shown().size(), int(novo) + int(altera) + int(imprime));
    QVERIFY(ui.modal().failures().isEmpty());
    QCOMPARE(ui.messages().texts(), exclui ? QStringList{QStringLiteral("Deseja excluir registro?")} : QStringList());
    QCOMPARE(ui.modal().pendingSteps(), 0);
    // Both editors are left through B_Sair and the delete is answered with No, so the table must
    // hold exactly what it held before the shortcuts were pressed.
    QCOMPARE(m_fx->colours(), rows ? QStringLiteral("1|Verde;2|Azul;3|Amarelo") : QString());
}

// A hidden button is exempt from the rule that follows the rows: it keeps the enabled state it
// had, and its menu item matches it. The buttons are therefore hidden between creation and the
// first show, before that rule has run.
void EntryGrid5Test::hiddenButtonKeepsItsState()
{
    m_fx->logIn(QStringLiteral("ADMIN"));
    m_fx->run(QStringLiteral("delete from korva_pcp.cor"));
    auto list = createForm<TF_CorLista>();
    // The screen hides print while it is enabled and change after disabling it.
    ToolBarButtons::setShown(list->B_Print, false);
    list->B_Altera->setEnabled(false);
    ToolBarButtons::setShown(list->B_Altera, false);
    // Showing the window opens the query on the emptied table. B_Exclui is switched off by that,
    // while the hidden B_Print stays on although there is nothing to print.
    showActive(*list);
    QVERIFY(!list->B_Exclui->isEnabled()); // shown: follows the empty result
    QVERIFY(list->B_Print->isEnabled());
    QVERIFY(list->Imprime1->isEnabled());
    QVERIFY(!list->B_Altera->isEnabled());
    QVERIFY(!list->Altera1->isEnabled());

    m_fx->run(QStringLiteral("insert into korva_pcp.cor (id_cor, descricao) values (5, 'Preto')"));
    // The row was inserted behind the query's back, so the refresh is what brings it in. B_Exclui
    // comes on with it, but the hidden B_Altera must not, which shows that the state is also kept
    // when the row count changes later.
    list->MainTable.refresh();
    QVERIFY(list->B_Exclui->isEnabled());
    QVERIFY(!list->B_Altera->isEnabled());
    QVERIFY(!list->Altera1->isEnabled());
    QVERIFY(list->Imprime1->isEnabled());
}

void EntryGrid5Test::actionsFollowPostAndDeleteThroughTheEditor()
{
    m_fx->run(QStringLiteral("delete from korva_pcp.cor"));
    auto list = openList(QStringLiteral("ADMIN"));
    QVERIFY(!list->B_Altera->isEnabled());
    ScriptedUiServices &ui = m_fx->ui();
    // Queues the lambda, which runs while the editor is open, inside the click on B_Novo below.
    // The unchecked cast holds because that click opens a TF_CorDetalhe; a step queued out of
    // order would get the wrong dialog.
    ui.modal().runModal([](QDialog &dialog) {
        auto &editor = static_cast<TF_CorDetalhe &>(dialog);
        editor.edtCodigo->setFocus();
        QTest::keyClicks(editor.edtCodigo, QStringLiteral("7"));
        editor.edtDescricao->setFocus();
        QTest::keyClicks(editor.edtDescricao, QStringLiteral("Roxo"));
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    // The click returns after the editor has closed. Trouble met while the step ran is gathered in
    // failures, so it is checked first and its text printed before the later checks fail for less
    // obvious reasons.
    QVERIFY2(ui.modal().failures().isEmpty(), qPrintable(ui.modal().failures().join(u'\n')));
    QCOMPARE(m_fx->colours(), QStringLiteral("7|Roxo"));
    // The post took the result from no rows to one, and the actions that need a row must come on
    // without a refresh by the test.
    QVERIFY(list->B_Altera->isEnabled());
    QVERIFY(list->B_Exclui->isEnabled());
    QVERIFY(list->Imprime1->isEnabled());

    ui.messages().scriptAnswer(MessageAnswer::Yes);
    QTest::mouseClick(list->B_Exclui, Qt::LeftButton);
    QCOMPARE(ui.messages().texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    QCOMPARE(m_fx->colours(), QString());
    // Deleting the single row brings the list back to its starting state, so the same actions go
    // off again.
    QVERIFY(list->MainTable.isEmpty());
    QVERIFY(!list->B_Altera->isEnabled());
    QVERIFY(!list->Exclui1->isEnabled());
    QVERIFY(!list->B_Print->isEnabled());
}

void EntryGrid5Test::failingRightsLeaveTheQueryClosed()
{
    QSqlQuery rename(m_fx->session().connection());
    // The quotes make korva.usuario a single table name with a dot in it, not a table inside a
    // schema. With the table renamed, reading the rights fails.
    QVERIFY(rename.exec(QStringLiteral("ALTER TABLE \"korva.usuario\" RENAME TO usuario_fora")));
    // CONSULTA normally has B_Novo and Exclui1 disabled, so finding both enabled below shows that
    // no rights were applied. With ADMIN the check would prove nothing.
    m_fx->logIn(QStringLiteral("CONSULTA"));
    auto list = createForm<TF_CorLista>();
    showActive(*list);
    QCOMPARE(m_fx->ui().messages().shown().size(), 1);
    QCOMPARE(m_fx->ui().messages().shown()[0].kind, MessageKind::Error);
    // The rights come before the query: once they fail, the query is not opened and a single error
    // is shown, not a second one from an attempt to open it.
    QVERIFY(!list->MainTable.isActive());
    // The actions keep their design states.
    QVERIFY(list->B_Novo->isEnabled());
    QVERIFY(list->B_Altera->isEnabled());
    QVERIFY(list->Exclui1->isEnabled());
}

void EntryGrid5Test::titleClickOrders_data()
{
    QTest::addColumn<QStringList>("statement");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("first");
    const QString select = QStringLiteral("select id_cor, descricao");
    const QString from = QStringLiteral("  from korva_pcp.cor");
    const QString where = QStringLiteral("/* Clausula WHERE */");
    const QString order = QStringLiteral("/* Clausula ORDER BY */");
    const QString byName = QStringLiteral("ORDER BY \"DESCRICAO\"");
    const QString byCode = QStringLiteral("ORDER BY \"ID_COR\"");
    // Two lines become five: the missing WHERE marker, the ORDER BY marker and the order line are
    // appended in that sequence.
    QTest::newRow("no-markers-gains-three-lines")
        << QStringList{select, from} << QList<int>{1} << QStringList{select, from, where, order, byName} << "Amarelo";
    QTest::newRow("both-markers") << TF_CorLista::statement() << QList<int>{1}
                                  << QStringList{select, from, where, order, byName} << "Amarelo";
    // The condition between the markers survives and the line after the ORDER BY marker is
    // replaced. With id 3 filtered out, Azul and Verde remain, so Azul comes first by name.
    QTest::newRow("filter-kept")
        << QStringList{select, from, where, QStringLiteral("where id_cor <> 3"), order, QStringLiteral("order by id_cor")}
        << QList<int>{1} << QStringList{select, from, where, QStringLiteral("where id_cor <> 3"), order, byName}
        << "Azul";
    QTest::newRow("where-marker-only") << QStringList{select, from, where} << QList<int>{1}
                                       << QStringList{select, from, where, order, byName} << "Amarelo";
    // A second click on the same title of the classic grid does not turn the order round, unlike
    // in the grid view.
    QTest::newRow("same-title-twice-stays-ascending")
        << TF_CorLista::statement() << QList<int>{1, 1} << QStringList{select, from, where, order, byName} << "Amarelo";
    // Five clicks leave one order line, the last one's. Column 0 was clicked last, so the rows go
    // by ID_COR and Verde, id 1, is first.
    QTest::newRow("many-clicks-one-section")
        << QStringList{select, from} << QList<int>{1, 0, 1, 1, 0} << QStringList{select, from, where, order, byCode}
        << "Verde";
    // A marker at position 0 counts as missing, so a second one is appended. The statement still
    // runs because the markers are SQL comments.
    QTest::newRow("order-marker-on-the-first-line-is-not-found")
        << QStringList{order + u' ' + select, from} << QList<int>{1}
        << QStringList{order + u' ' + select, from, where, order, byName} << "Amarelo";
}

void EntryGrid5Test::titleClickOrders()
{
    QFETCH(QStringList, statement);
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, expected);
    QFETCH(QString, first);
    m_fx->logIn(QStringLiteral("ADMIN"));
    auto list = createForm<TF_CorLista>();
    // The statement has to be in place before the show, because showing the window opens the query
    // with it.
    list->MainTable.setSql(statement);
    showActive(*list);
    // Moves off the first row, so that recNo 1 after the clicks proves the reopened query starts
    // at the top and does not keep the old position.
    list->MainTable.moveTo(2);
    for (int column : clicks)
        clickTitle(list->DBGrid1, column);
    // Compares the whole statement line by line, so a duplicated marker or a leftover order line
    // fails here even where the rows come out right.
    QCOMPARE(list->MainTable.sql(), expected);
    QVERIFY(list->MainTable.isActive());
    QCOMPARE(firstDescription(list->MainTable), first);
    QCOMPARE(list->MainTable.recNo(), 1);
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
}

void EntryGrid5Test::failedReorderKeepsTheSectionAndTheQueryClosed()
{
    auto list = openList(QStringLiteral("ADMIN"));
    QSqlQuery rename(m_fx->session().connection());
    // Renamed after the list has opened, so the first query succeeds and the reopening caused by
    // the title click is what fails.
    QVERIFY(rename.exec(QStringLiteral("ALTER TABLE \"korva_pcp.cor\" RENAME TO cor_fora")));
    clickTitle(list->DBGrid1, 1);
    QCOMPARE(m_fx->ui().messages().shown().size(), 1);
    QCOMPARE(m_fx->ui().messages().shown()[0].kind, MessageKind::Error);
    // The new order line stays in the statement although the query could not run with it; five
    // lines in total mean that it replaced the old one instead of being added.
    QCOMPARE(list->MainTable.sql().last(), QStringLiteral("ORDER BY \"DESCRICAO\""));
    QCOMPARE(list->MainTable.sql().size(), 5);
    QVERIFY(!list->MainTable.isActive());
    // No override cursor may remain, so a cursor set for the duration of the reorder has to be
    // restored on the failing path too.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// A column whose field name is misspelt: its title click fails as on the server, where
// SQLite alone would sort by the quoted name as if it were text.
void EntryGrid5Test::titleOfAMisspeltFieldFails_data()
{
    QTest::addColumn<bool>("gridView");
    QTest::newRow("grid") << false;
    QTest::newRow("grid view") << true;
}

void EntryGrid5Test::titleOfAMisspeltFieldFails()
{
    QFETCH(bool, gridView);
    auto list = openList(QStringLiteral("ADMIN"));
    // Works on a copy of the columns, so the misspelling takes effect when the copy is set, here
    // on both grids. Index 1 is the DESCRICAO column.
    QList<GridColumn> columns = list->DBGrid1->columns();
    columns[1].fieldName = QStringLiteral("DESCRICA");
    list->DBGrid1->setColumns(columns);
    list->cxGrid1->setColumns(columns);
    DbGrid *grid = list->DBGrid1;
    if (gridView) {
        // The browse window wires its grid view itself: the clicked title decides.
        grid = list->cxGrid1;
        grid->setSelectedIndex(1);
    }
    clickTitle(grid, 1);
    QCOMPARE(m_fx->ui().messages().shown().size(), 1);
    QCOMPARE(m_fx->ui().messages().shown()[0].kind, MessageKind::Error);
    // The column name in the message ties the error to the misspelt field; any other failure would
    // also give one error message and a closed query.
    QVERIFY2(m_fx->ui().messages().shown()[0].text.contains(QLatin1String("no such column: DESCRICA")),
             qPrintable(m_fx->ui().messages().shown()[0].text));
    // Compares the beginning alone because the grid view adds a direction after the name, while
    // the classic grid adds none.
    QVERIFY(list->MainTable.sql().last().startsWith(QLatin1String("ORDER BY \"DESCRICA\"")));
    QVERIFY(!list->MainTable.isActive());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void EntryGrid5Test::gridViewTitleAlternatesTheDirection()
{
    auto list = openList(QStringLiteral("ADMIN"));
    list->cxGrid1->setSelectedIndex(0); // the current cell stands in another column
    // Keeps the four lines up to and including the ORDER BY marker; the fifth is the order line
    // that each click replaces.
    const QStringList lines = TF_CorLista::statement().mid(0, 4);
    const QStringList directions{QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("ASC")};
    const QStringList firsts{QStringLiteral("Amarelo"), QStringLiteral("Verde"), QStringLiteral("Amarelo")};
    // The first click gives ASC and Amarelo, the second DESC and Verde, the third ASC and Amarelo
    // again, so the direction flips on each click and does not stop at DESC.
    for (int i = 0; i < directions.size(); ++i) {
        clickTitle(list->cxGrid1, 1); // the clicked title decides, not the current cell
        QCOMPARE(list->MainTable.sql(), lines + QStringList{QStringLiteral("ORDER BY \"DESCRICAO\" ") + directions[i]});
        QCOMPARE(firstDescription(list->MainTable), firsts[i]);
    }
}

void EntryGrid5Test::mainGridsAreWiredOnce_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("orders"); // the last line after each of two title clicks
    QTest::newRow("classic grid: the clicked title, ascending")
        << "DBGrid1" << QStringList{"ORDER BY \"DESCRICAO\"", "ORDER BY \"DESCRICAO\""};
    QTest::newRow("grid view: the clicked column, alternating")
        << "cxGrid1" << QStringList{"ORDER BY \"DESCRICAO\" ASC", "ORDER BY \"DESCRICAO\" DESC"};
}

// A screen names its grids with setMainGrid: they are the grids the listing prints,
// and a title click orders the rows by the rule of the grid's kind.
void EntryGrid5Test::mainGridsAreWiredOnce()
{
    QFETCH(QString, grid);
    QFETCH(QStringList, orders);
    auto list = openList(QStringLiteral("ADMIN"));
    QCOMPARE(list->Grid, list->DBGrid1);
    QCOMPARE(list->cxGridTV, list->cxGrid1);
    QCOMPARE(list->cxGridBandTV, nullptr);
    // Finds the grid by object name, so the names in the data rows must match those set on the
    // form.
    auto *clicked = list->findChild<DbGrid *>(grid);
    clicked->setSelectedIndex(1);
    // Two clicks show whether the title is connected once. With two connections a single click on
    // the grid view would flip the direction twice and already read DESC after the first.
    for (const QString &order : orders) {
        clickTitle(clicked, 1);
        QCOMPARE(list->MainTable.sql().last(), order);
        QVERIFY(list->MainTable.isActive());
    }
    QVERIFY(m_fx->ui().messages().shown().isEmpty());

    // The parent ClientArea owns this grid and deletes it with the window, so the test does not.
    auto *banded = new DbGrid(list->ClientArea);
    // Kind and view are set before setMainGrid is called, so that it finds a banded suite grid and
    // stores it in cxGridBandTV, which was null until now.
    banded->setKind(DbGrid::Kind::Suite);
    banded->setView(DbGrid::View::Banded);
    list->setMainGrid(banded);
    QCOMPARE(list->cxGridBandTV, banded);
}

void EntryGrid5Test::doubleClickOnTheMainGridChangesThatRow_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("changeEnabled");
    QTest::newRow("classic grid") << "DBGrid1" << true;
    QTest::newRow("grid view") << "cxGrid1" << true;
    QTest::newRow("change disabled: nothing opens") << "cxGrid1" << false;
}

// A double click on a row of a main grid is a click on B_Altera while it is enabled:
// the editor opens in change mode on the row double-clicked.
void EntryGrid5Test::doubleClickOnTheMainGridChangesThatRow()
{
    QFETCH(QString, grid);
    QFETCH(bool, changeEnabled);
    auto list = openList(QStringLiteral("ADMIN"));
    // Set after the window is shown, because showing it would work out the state again from the
    // rights and rows.
    list->B_Altera->setEnabled(changeEnabled);
    QString edited;
    db::Query::State state = db::Query::State::Inactive;
    // The state and the row are recorded inside the dialog, since the edit is over when the double
    // click returns. With change disabled no step is queued, as nothing may open.
    if (changeEnabled)
        m_fx->ui().modal().respond(QDialog::Rejected, [&](QDialog &) {
            state = list->MainTable.state();
            edited = list->MainTable.fieldByName(QStringLiteral("DESCRICAO")).asString();
        });
    auto *clicked = list->findChild<DbGrid *>(grid);
    // Row and column count from zero, so (1, 1) is the description in the second row, Azul. The
    // list opens on Verde, so an editor that ignored the clicked row would show the wrong colour.
    const QRect cell = clicked->visualRect(clicked->model()->index(1, 1));
    // A plain click on the same cell goes first, as it does when a user double-clicks.
    QTest::mouseClick(clicked->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(clicked->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_fx->ui().modal().shown(), changeEnabled ? QStringList{QStringLiteral("F_CorDetalhe")} : QStringList());
    QCOMPARE(m_fx->ui().modal().pendingSteps(), 0);
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
    if (!changeEnabled)
        return;
    QCOMPARE(state, db::Query::State::Edit);
    QCOMPARE(edited, QStringLiteral("Azul"));
    // Leaving the editor as rejected must also end the edit, otherwise the row would stay in edit
    // state behind the closed dialog.
    QCOMPARE(list->MainTable.state(), db::Query::State::Browse);
}

void EntryGrid5Test::enterIsNotPreviewed()
{
    auto list = openList(QStringLiteral("ADMIN"));
    list->edtBusca->setFocus();
    QTest::keyClick(list->edtBusca, Qt::Key_Return);
    // Return sent straight to the edit box neither moves the focus nor closes the window; the next
    // test sends it to the window itself, with the opposite result.
    QVERIFY(list->edtBusca->hasFocus());
    QVERIFY(list->isVisible());
}

void EntryGrid5Test::enterSentToTheWindowMovesToTheNextControl()
{
    auto list = openList(QStringLiteral("ADMIN"));
    list->edtBusca->setFocus();
    // The click takes the focus out of the edit box and leaves it nowhere. That is the starting
    // point needed here: with no focused control, the next one is edtBusca.
    QTest::mouseClick(list->B_Localiza, Qt::LeftButton);
    QVERIFY(!list->edtBusca->hasFocus());
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(list.get(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), list->edtBusca);
}

void EntryGrid5Test::enterInAPlainGridSelectsTheNextColumn()
{
    auto list = openList(QStringLiteral("ADMIN"));
    list->DBGrid1->setFocus();
    // Column 1 is the last of the two, so the next column wraps round to 0. The wrap stays in the
    // same record, which the recNo check below confirms.
    list->DBGrid1->setSelectedIndex(1);
    QChar key(u'\r');
    list->FormKeyPress(key);
    QCOMPARE(key, QChar(u'\r')); // the grid still gets it
    QCOMPARE(list->DBGrid1->selectedIndex(), 0);
    QCOMPARE(list->MainTable.recNo(), 1);
}

void EntryGrid5Test::escapeAndExitCloseTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit-button") << "button";
    QTest::newRow("menu-item") << "menu";
    QTest::newRow("escape") << "escape";
}

void EntryGrid5Test::escapeAndExitCloseTheWindow()
{
    QFETCH(QString, how);
    auto list = openList(QStringLiteral("ADMIN"));
    QSignalSpy clicked(list->B_Sair, &QToolButton::clicked);
    if (how == QLatin1String("button"))
        QTest::mouseClick(list->B_Sair, Qt::LeftButton);
    else if (how == QLatin1String("menu"))
        list->Sair1->trigger();
    else
        QTest::keyClick(list->edtBusca, Qt::Key_Escape);
    // One click is expected for the menu item and Escape as well, so all three ways go through
    // B_Sair and share whatever its click does.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!list->isVisible());
    QVERIFY(!list->Q_Criterio_Filtro2.isActive());
}

void EntryGrid5Test::criteriaLiveWhileTheWindowIsOpen()
{
    auto list = openList(QStringLiteral("ADMIN"));
    // The reference stays good across close and reopen, because closing the window hides it
    // without destroying it.
    db::Query &criteria = list->Q_Criterio_Filtro2;
    QVERIFY(criteria.isActive());
    QCOMPARE(criteria.recordCount(), 0);
    criteria.append();
    criteria.fieldByName(QStringLiteral("CAMPO")).setValue(QStringLiteral("DESCRICAO"));
    criteria.post();
    QCOMPARE(criteria.recordCount(), 1);
    // Closing the window closes the criteria query, and showing it again opens the query empty:
    // the count goes from 1 to 0, so criteria do not carry over from one opening to the next.
    list->close();
    QVERIFY(!criteria.isActive());
    showActive(*list);
    QVERIFY(criteria.isActive());
    QCOMPARE(criteria.recordCount(), 0);
}

void EntryGrid5Test::destroyingTheWindowClosesTheMainQuery()
{
    auto list = openList(QStringLiteral("ADMIN"));
    bool closed = false;
    // The handler writes to a local variable by reference, so the window has to be destroyed
    // inside this test, while that variable still exists.
    list->MainTable.afterClose = [&closed](db::Query &) { closed = true; };
    list->close();
    // Unlike the criteria query, the main query stays open when the window is closed; destroying
    // the window is what closes it.
    QVERIFY(!closed);
    list.reset();
    QVERIFY(closed);
}

namespace {

// The colours the list shows, in its order: "3|Amarelo;1|Verde".
QString shownColours(const db::Query &table)
{
    // Reads by row number and leaves the current record alone. Column 0 is the id and column 1 the
    // description, so the helper fits a statement that selects them in that order.
    QStringList rows;
    for (int row = 0; row < table.recordCount(); ++row)
        rows << table.rowValue(row, 0).toString() + u'|' + table.rowValue(row, 1).toString();
    return rows.join(u';');
}

// Joins the fields of a criterion with a bar and the criteria with a semicolon. An empty last
// field still leaves its bar, as in "E|DESCRICAO|DIFERENTE|Azul|", and no criteria at all give an
// empty string. Trimming drops padding around the stored values.
QString criteriaText(const db::Query &criteria)
{
    QStringList rows;
    for (int row = 0; row < criteria.recordCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < criteria.fieldCount(); ++column)
            cells << criteria.rowValue(row, column).toString().trimmed();
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

// The filter window as the user meets it: what it was handed, then criteria typed and OK.
ScriptedModalService::Action confirmFilter(QString *offered, const QList<test::TypedCriterion> &criteria)
{
    // The step runs after this function has returned, so the criteria are captured by copy and the
    // caller's string by pointer; that string must live until the dialog has been answered. What
    // the window was handed is read before typing, or the new criteria would be mixed in.
    return [offered, criteria](QDialog &dialog) {
        auto &window = static_cast<TF_FiltroGlobal2 &>(dialog);
        *offered = criteriaText(window.Q_Criterio);
        test::typeCriteria(window, criteria);
        QTest::mouseClick(window.B_OK, Qt::LeftButton);
    };
}

} // namespace

// A title click, then a filter, then another title click: each keeps what the other
// did, and the confirmed criteria come back at the next filter action.
void EntryGrid5Test::filterKeepsTheOrderAndTheCriteria()
{
    auto list = openList(QStringLiteral("ADMIN"));
    clickTitle(list->DBGrid1, 1);
    QCOMPARE(shownColours(list->MainTable), QStringLiteral("3|Amarelo;2|Azul;1|Verde"));

    QString offered;
    // DIFERENTE Azul takes row 2 out of 3, 2, 1, which leaves 3|Amarelo;1|Verde in the order the
    // title click had set.
    m_fx->ui().modal().respond(QDialog::Rejected, confirmFilter(&offered, {{"E", "DESCRICAO", "DIFERENTE", "Azul", ""}}));
    QTest::mouseClick(list->B_Filtro, Qt::LeftButton);

    QCOMPARE(offered, QString());
    QCOMPARE(shownColours(list->MainTable), QStringLiteral("3|Amarelo;1|Verde"));
    QCOMPARE(list->MainTable.sql().last(), QStringLiteral("ORDER BY \"DESCRICAO\""));
    QCOMPARE(criteriaText(list->Q_Criterio_Filtro2), QStringLiteral("E|DESCRICAO|DIFERENTE|Azul|"));
    // The pointer to the filter window must be null again once the window has closed.
    QVERIFY(!list->F_FiltroGlobal2);

    clickTitle(list->DBGrid1, 0);
    // Ordering by id again still leaves out 2|Azul, so the title click replaced the order and kept
    // the filter's condition.
    QCOMPARE(shownColours(list->MainTable), QStringLiteral("1|Verde;3|Amarelo"));

    // The navigator puts a new criterion before the current one.
    m_fx->ui().modal().respond(QDialog::Rejected, confirmFilter(&offered, {{"E", "ID_COR", "MAIOR", "1", ""}}));
    QTest::mouseClick(list->B_Filtro, Qt::LeftButton);

    // The second window is handed the criterion confirmed in the first, which is how the two
    // filters come to work together.
    QCOMPARE(offered, QStringLiteral("E|DESCRICAO|DIFERENTE|Azul|"));
    // Both conditions apply: ID_COR above 1 removes Verde, DIFERENTE Azul removes Azul, and
    // Amarelo is left.
    QCOMPARE(shownColours(list->MainTable), QStringLiteral("3|Amarelo"));
    QCOMPARE(list->MainTable.sql().last(), QStringLiteral("ORDER BY \"ID_COR\""));
    QCOMPARE(criteriaText(list->Q_Criterio_Filtro2),
             QStringLiteral("E|ID_COR|MAIOR|1|;E|DESCRICAO|DIFERENTE|Azul|"));
    QCOMPARE(m_fx->ui().modal().pendingSteps(), 0);
    QVERIFY(m_fx->ui().modal().failures().isEmpty());
}

void EntryGrid5Test::cancelledFilterKeepsEverything()
{
    auto list = openList(QStringLiteral("ADMIN"));
    QString offered;
    m_fx->ui().modal().respond(QDialog::Rejected, confirmFilter(&offered, {{"E", "DESCRICAO", "IGUAL", "Azul", ""}}));
    QTest::mouseClick(list->B_Filtro, Qt::LeftButton);
    // Taken after the first filter, so it is the filtered statement, not the original one, that
    // cancelling has to preserve.
    const QStringList filtered = list->MainTable.sql();

    m_fx->ui().modal().respond(QDialog::Rejected, [&offered](QDialog &dialog) {
        auto &window = static_cast<TF_FiltroGlobal2 &>(dialog);
        offered = criteriaText(window.Q_Criterio);
        // ID_COR above 0 holds for the three colours, so joining it by mistake would not change
        // the rows shown. The statement and the criteria are therefore compared as well.
        test::typeCriteria(window, {{"E", "ID_COR", "MAIOR", "0", ""}});
        QTest::mouseClick(window.B_Cancela, Qt::LeftButton);
    });
    // Opened from the menu this time, which also shows that Filtro1 leads to the same window and
    // criteria as B_Filtro.
    list->Filtro1->trigger();

    QCOMPARE(offered, QStringLiteral("E|DESCRICAO|IGUAL|Azul|"));
    QCOMPARE(list->MainTable.sql(), filtered);
    QCOMPARE(shownColours(list->MainTable), QStringLiteral("2|Azul"));
    QCOMPARE(criteriaText(list->Q_Criterio_Filtro2), QStringLiteral("E|DESCRICAO|IGUAL|Azul|"));
    QVERIFY(!list->F_FiltroGlobal2);
}

void EntryGrid5Test::printListsTheNamedGrid_data()
{
    QTest::addColumn<int>("grid"); // 0 none, 1 Grid, 2 cxGridTV
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("none-prints-nothing") << 0 << 1 << QString();
    QTest::newRow("classic-grid") << 1 << 1 << QStringLiteral("Listagem Cores");
    QTest::newRow("table-view-english") << 2 << 3 << QStringLiteral("ReportCores");
}

// The listing of the grid the screen named, titled "IDS_0" + caption, in the preview;
// read back from the PDF the preview saves.
void EntryGrid5Test::printListsTheNamedGrid()
{
    QFETCH(int, grid);
    QFETCH(int, language);
    QFETCH(QString, title);
    // The listing is read back with pdftotext, so the test cannot judge the result without it and
    // stops before opening the window.
    if (!test::PdfText::available())
        KORVA_SKIP("pdftotext is not installed");
    auto list = openList(QStringLiteral("ADMIN"));
    // Overrides the grids the window named for itself, so that at most one is set: value 0 clears
    // both, 1 leaves DBGrid1 and 2 leaves cxGrid1.
    list->Grid = grid == 1 ? list->DBGrid1 : nullptr;
    list->cxGridTV = grid == 2 ? list->cxGrid1 : nullptr;
    DataModule_Library->siLangDispatcher_Main.setLanguage(language);
    // The directory is deleted when this goes out of scope, so the PDF has to be read before the
    // test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
    // With no grid named, no preview may open, so nothing is queued. Otherwise the file path is
    // set first, because the save happens inside the preview while its step is running.
    if (grid) {
        m_fx->ui().fileDialog().scriptPath(pdf);
        m_fx->ui().modal().respond(QDialog::Rejected, [](QDialog &dialog) {
            QTest::mouseClick(static_cast<TF_Preview &>(dialog).B_SalvarPDF, Qt::LeftButton);
        });
    }

    // Returns once the preview has closed, so the PDF is already saved when it is read below.
    list->Imprime1->trigger();

    QCOMPARE(m_fx->ui().modal().shown().size(), grid ? 1 : 0);
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
    if (!grid)
        return;
    // The pages are joined, so the title and the colours are found on whichever page they fall; a
    // failed check prints the whole text.
    const QString text = test::PdfText::pages(pdf).join(u'\n');
    QVERIFY2(text.contains(title), qPrintable(text));
    for (const char *colour : {"Verde", "Azul", "Amarelo"})
        QVERIFY2(text.contains(QLatin1String(colour)), qPrintable(text));
}

// The test class has Q_OBJECT and is declared in a .cpp file, so the code moc writes for it has to
// be included at the end, after the class.
QTEST_MAIN(EntryGrid5Test)
#include "tst_entrygrid5.moc"
