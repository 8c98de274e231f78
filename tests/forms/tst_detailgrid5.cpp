/*
 * Drives the colour editor through its modal loop and checks the screen, the caller's query and
 * the database after saving, discarding, deleting, consulting and closing. A test first hands
 * openEditor the user's actions, then makes the editor's call, which returns when the editor has
 * closed. What the actions see is therefore kept in locals and compared afterwards. An answer must
 * be scripted before the key or click that raises its question. failures() is checked ahead of the
 * locals, since they mean little if the actions broke off.
 */
#include "Abort.h"
#include "ColourEditorTestCase.h"
#include "DataSource.h"
#include "Database.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "EKorvaError.h"
#include "FormFactory.h"
#include "FormsFixture.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "TF_CorDetalhe.h"
#include "TranslationTable.h"
#include "U_Datamodule_Library.h"
#include "UpdateSql.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace korva;
using namespace korva::forms;
using namespace korva::test;
using namespace korva::ui;

using State = db::Query::State;

namespace {

// An editor that extends the save and the discard, as the sheet editor does: the
// base's step first, then its own.
class ExtendingEditor : public TF_CorDetalhe {
public:
    using TF_CorDetalhe::TF_CorDetalhe;

    // The steps and hooks that ran, in order; a test's OnCancel handler writes here too.
    QStringList log;

    void Grava() override
    {
        TF_CorDetalhe::Grava();
        // Written only when the base's step has returned, so a save that throws leaves no line.
        log << QStringLiteral("Grava");
    }
    void Cancela() override
    {
        TF_CorDetalhe::Cancela();
        // OnCancel has run by the time the base's step ends, which puts its line ahead of this
        // one.
        log << QStringLiteral("Cancela");
    }
};

} // namespace

// A slot with a _data twin runs once for each row of that twin. Qt Test calls init and cleanup
// around each such run, so rows share neither a database nor an editor.
class DetailGrid5Test : public ColourEditorTestCase {
    Q_OBJECT

private slots:
    void toolBarAndMenus();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void insertSavesTheRow_data();
    void insertSavesTheRow();
    void insertAndEscapeWithNothingTypedAsksNothing();
    void closingQuestion_data();
    void closingQuestion();
    void failingSaveRollsBackAndKeepsTheRow_data();
    void failingSaveRollsBackAndKeepsTheRow();
    void saveJoinsTheActiveTransaction_data();
    void saveJoinsTheActiveTransaction();
    void onCommitRunsInsideTheTransaction();
    void saveAndNew_data();
    void saveAndNew();
    void noInsertRightDisablesSaveAndNew();
    void deleteFollowsTheAnswer_data();
    void deleteFollowsTheAnswer();
    void failingDeleteLeavesTheRow_data();
    void failingDeleteLeavesTheRow();
    void failingRightsStopTheModeCall_data();
    void failingRightsStopTheModeCall();
    void readOnlyDisplayWithoutTheChangeRight();
    void insertCallRestoresTheControls_data();
    void insertCallRestoresTheControls();
    void consultModeRestoresTheFourStates_data();
    void consultModeRestoresTheFourStates();
    void exitHandlerRunsOnceWithTheNewValue();
    void failingExitHandlerStopsTheSave_data();
    void failingExitHandlerStopsTheSave();
    void keysInTheEditor();
    void titleClickInTheEditor_data();
    void titleClickInTheEditor();
    void detailGridDoubleClickClicksItsButton_data();
    void detailGridDoubleClickClicksItsButton();
    void derivedEditorExtendsSaveAndDiscard_data();
    void derivedEditorExtendsSaveAndDiscard();

private:
    static QString states(const TF_CorDetalhe &editor);
    // Empty when the modal service met no trouble; joined into one text so that QVERIFY2 can print
    // it.
    QString failures() const { return m_fx->ui().modal().failures().join(u'\n'); }
};

// Enabled (+) or not (-) for buttons and menu items, read-only (R) or not (W) for grids.
QString DetailGrid5Test::states(const TF_CorDetalhe &editor)
{
    QString text;
    for (const QWidget *w : {static_cast<const QWidget *>(editor.B_Novo), static_cast<const QWidget *>(editor.B_Grava),
                             static_cast<const QWidget *>(editor.B_Sair), static_cast<const QWidget *>(editor.b_Pesquisa),
                             static_cast<const QWidget *>(editor.b_Limpar)})
        text += w->objectName() + (w->isEnabled() ? u'+' : u'-') + u' ';
    // N1 has no text of its own but is listed all the same, because the read-only display switches
    // it off with the others.
    for (const QAction *a : {editor.Novo1, editor.Grava1, editor.N1, editor.Sair1, editor.Adiciona1, editor.Modifica1,
                             editor.Exclui1})
        text += a->objectName() + (a->isEnabled() ? u'+' : u'-') + u' ';
    text += QStringLiteral("DBGrid1") + (editor.DBGrid1->isReadOnly() ? u'R' : u'W');
    text += QStringLiteral(" cxGrid1") + (editor.cxGrid1->isReadOnly() ? u'R' : u'W');
    return text;
}

void DetailGrid5Test::toolBarAndMenus()
{
    TF_CorDetalhe &editor = *m_editor;
    QStringList order;
    // Follows the bar's actions, whose order is the one on the screen. A separator gives its name,
    // a button its name, text and hint; an action with another kind of widget is left out.
    for (QAction *action : editor.ToolBar1->actions()) {
        if (action->isSeparator())
            order << action->objectName();
        else if (auto *button = qobject_cast<QToolButton *>(editor.ToolBar1->widgetForAction(action)))
            order << button->objectName() + u'=' + button->text() + u'=' + button->toolTip();
    }
    QCOMPARE(order, QStringList({"Template_Separator1", "B_Novo=&Novo=Gravar e inserir um registro",
                                 "B_Grava=&Grava=Gravar e fechar a tela", "Template_Separator2",
                                 "B_Sair=&Sair=Fechar a janela"}));
    auto itemsOf = [](const QMenu *menu) {
        QStringList items;
        for (QAction *item : menu->actions())
            items << item->objectName() + u'=' + item->text() + u'=' + item->shortcut().toString();
        return items;
    };
    // An item is written as name=text=shortcut, so N1, which has neither text nor shortcut,
    // becomes "N1==".
    QCOMPARE(itemsOf(editor.PopupMenu1),
             QStringList({"Novo1=&Novo=Ins", "Grava1=&Grava=Ctrl+S", "N1==", "Sair1=&Sair=Esc"}));
    QCOMPARE(itemsOf(editor.PopupMenu2),
             QStringList({"Adiciona1=&Adiciona=Ins", "Modifica1=&Modifica=Return", "Exclui1=&Exclui=Ctrl+Del"}));
    QCOMPARE(editor.minimumSize(), editor.maximumSize()); // not resizable
    // The three hooks hold something callable before a test touches them, so a test that sets
    // OnCommit or OnCancel replaces a handler and does not fill a blank.
    QVERIFY(editor.OnCommit);
    QVERIFY(editor.OnCancel);
    QVERIFY(editor.OnShow);
    QCOMPARE(editor.FirstTabField, editor.edtCodigo);
    QCOMPARE(editor.SavedObjectsCount, 0);
    // The array has its full size before anything is recorded; only SavedObjectsCount tells how
    // many entries are in use.
    QCOMPARE(int(editor.SavedObjects.size()), 513);
}

void DetailGrid5Test::textsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("ids0");
    QTest::addColumn<QString>("ids1");
    // Grava and Modifica have the same text in all three rows, so four of the six captions change
    // with the language.
    QTest::newRow("portuguese") << 1
                                << QStringList{"&Novo", "&Grava", "&Sair", "&Adiciona", "&Modifica", "&Exclui"}
                                << "Deseja excluir registro?" << "Dados alterados. Deseja gravar o registro?";
    QTest::newRow("spanish") << 2 << QStringList{"&Nuevo", "&Grava", "&Salir", "&Añade", "&Modifica", "&Borra"}
                             << "Desea borrar el registro?" << "Desea gravar el registro?";
    QTest::newRow("english") << 3 << QStringList{"&New", "&Grava", "E&xit", "&Adds", "&Modifica", "&Delete"}
                             << "Do you delete record?" << "Do you save record?";
}

void DetailGrid5Test::textsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QString, ids0);
    QFETCH(QString, ids1);
    // The editor already exists at this point, so the test also shows that an open form takes on a
    // new language.
    m_fx->session().dataModule().siLangDispatcher_Main.setLanguage(language);
    TF_CorDetalhe &e = *m_editor;
    QCOMPARE(QStringList({e.B_Novo->text(), e.B_Grava->text(), e.B_Sair->text(), e.Adiciona1->text(),
                          e.Modifica1->text(), e.Exclui1->text()}),
             captions);
    QCOMPARE(e.siLang_F_DetailGrid5->string(QStringLiteral("IDS_0")), ids0);
    QCOMPARE(e.siLang_F_DetailGrid5->string(QStringLiteral("IDS_1")), ids1);
    // The question is asked in the current language.
    m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
    // The question comes without the editor being shown, so no openEditor is needed, and the
    // scripted No keeps the row.
    m_editor->ExcluiRegistro(*m_query, true, TF_DetailGrid5::mrNone);
    QCOMPARE(m_fx->ui().messages().texts(), QStringList{ids0});
}

void DetailGrid5Test::insertSavesTheRow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("menu-item") << "menu";
    QTest::newRow("ctrl-s") << "key";
}

void DetailGrid5Test::insertSavesTheRow()
{
    QFETCH(QString, how);
    QWidget *focused = nullptr;
    openEditor([&](TF_CorDetalhe &e) {
        // Read before anything is typed, since typeInto moves the focus: this is where the editor
        // itself puts it.
        focused = e.focusWidget();
        typeInto(e.edtCodigo, QStringLiteral("4"));
        typeInto(e.edtDescricao, QStringLiteral("Preto"));
        if (how == QLatin1String("button"))
            QTest::mouseClick(e.B_Grava, Qt::LeftButton);
        else if (how == QLatin1String("menu"))
            e.Grava1->trigger();
        else
            QTest::keyClick(e.edtDescricao, Qt::Key_S, Qt::ControlModifier);
    });
    m_editor->NovoRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    QCOMPARE(focused, m_editor->edtCodigo);
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Verde;2|Azul;3|Amarelo;4|Preto"));
    // A finished save leaves nothing open: the row is posted, the cached change is written and
    // cleared, and the transaction has ended.
    QCOMPARE(m_query->state(), State::Browse);
    QCOMPARE(m_query->recordCount(), 4);
    QVERIFY(!m_query->updatesPending());
    QVERIFY(!m_fx->db().inTransaction());
    // One showing is one run of the handler, with the editor as sender. Save and new would add a
    // second entry.
    QCOMPARE(m_editor->shows, QStringList{QStringLiteral("F_CorDetalhe")});
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
}

void DetailGrid5Test::insertAndEscapeWithNothingTypedAsksNothing()
{
    // Starts with a state the test does not expect, so the comparison below fails if the action
    // did not run.
    State inside = State::Inactive;
    QSignalSpy exits(m_editor->B_Sair, &QToolButton::clicked);
    openEditor([&](TF_CorDetalhe &e) {
        inside = m_query->state();
        QTest::keyClick(e.edtCodigo, Qt::Key_Escape);
    });
    m_editor->NovoRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    QCOMPARE(inside, State::Insert);
    QCOMPARE(exits.count(), 1); // Esc goes through the exit button
    // A new row with nothing typed is dropped without a question, which brings the query back to
    // its three rows.
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
    QCOMPARE(m_query->state(), State::Browse);
    QCOMPARE(m_query->recordCount(), 3);
    QVERIFY(!m_query->updatesPending());
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Verde;2|Azul;3|Amarelo"));
}

void DetailGrid5Test::closingQuestion_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("colours");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("current");
    const QString before = QStringLiteral("1|Verde;2|Azul;3|Amarelo");
    QTest::newRow("insert-yes-saves") << true << MessageAnswer::Yes << before + QStringLiteral(";4|Preto") << 4
                                      << "Preto";
    // The insert call does not move the query first, so when the new row is dropped the first
    // colour is current again.
    QTest::newRow("insert-no-drops") << true << MessageAnswer::No << before << 3 << "Verde";
    // A Cancel row ends like its No row, because the test answers the second question with No.
    QTest::newRow("insert-cancel-keeps-editing") << true << MessageAnswer::Cancel << before << 3 << "Verde";
    QTest::newRow("change-yes-saves") << false << MessageAnswer::Yes
                                      << QStringLiteral("1|Verde;2|Anil;3|Amarelo") << 3 << "Anil";
    // The change call works on the second colour, which stays current with its old name.
    QTest::newRow("change-no-discards") << false << MessageAnswer::No << before << 3 << "Azul";
    QTest::newRow("change-cancel-keeps-editing") << false << MessageAnswer::Cancel << before << 3 << "Azul";
}

void DetailGrid5Test::closingQuestion()
{
    QFETCH(bool, inserting);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, colours);
    QFETCH(int, rows);
    QFETCH(QString, current);
    ScriptedMessageService &messages = m_fx->ui().messages();
    bool openAfterCancel = false;
    State stateAfterCancel = State::Inactive;
    QString typedAfterCancel;
    openEditor([&](TF_CorDetalhe &e) {
        if (inserting)
            typeInto(e.edtCodigo, QStringLiteral("4"));
        typeInto(e.edtDescricao, inserting ? QStringLiteral("Preto") : QStringLiteral("Anil"));
        messages.scriptAnswer(answer);
        QTest::keyClick(e.edtDescricao, Qt::Key_Escape);
        // After Yes or No the editor has closed; only Cancel leaves an open one to look at.
        if (answer != MessageAnswer::Cancel)
            return;
        openAfterCancel = e.isVisible();
        stateAfterCancel = m_query->state();
        typedAfterCancel = m_query->fieldByName(QStringLiteral("DESCRICAO")).asString();
        // The editor's call returns only when the editor closes, so it is closed a second time,
        // now with No.
        messages.scriptAnswer(MessageAnswer::No);
        QTest::mouseClick(e.B_Sair, Qt::LeftButton);
    });
    callEditor(inserting);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    const QString question = QStringLiteral("Dados alterados. Deseja gravar o registro?");
    // Cancel leads to two questions, one for Esc and one for the exit button afterwards.
    const QStringList asked = answer == MessageAnswer::Cancel ? QStringList{question, question} : QStringList{question};
    QCOMPARE(messages.texts(), asked);
    QCOMPARE(messages.shown()[0].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(messages.shown()[0].kind, MessageKind::Confirmation);
    if (answer == MessageAnswer::Cancel) {
        QVERIFY(openAfterCancel);
        // Cancel leaves the row as it was: still being inserted or edited, with the typed text in
        // the field.
        QCOMPARE(stateAfterCancel, inserting ? State::Insert : State::Edit);
        QCOMPARE(typedAfterCancel, inserting ? QStringLiteral("Preto") : QStringLiteral("Anil"));
    }
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_fx->colours(), colours);
    QCOMPARE(m_query->state(), State::Browse);
    QCOMPARE(m_query->recordCount(), rows);
    QVERIFY(!m_query->updatesPending());
    QCOMPARE(m_query->fieldByName(QStringLiteral("DESCRICAO")).asString(), current);
}

void DetailGrid5Test::failingSaveRollsBackAndKeepsTheRow_data()
{
    QTest::addColumn<bool>("inserting");
    // The code typed for the try that must fail; fixedCode is typed for the second try, which must
    // succeed.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fixedCode");
    QTest::addColumn<bool>("hookRefuses");
    QTest::addColumn<QString>("saved");
    const QString before = QStringLiteral("1|Verde;2|Azul;3|Amarelo");
    QTest::newRow("insert-key-violation") << true << "1" << "4" << false << before + QStringLiteral(";4|Preto");
    // An empty code is not typed at all, so the row is saved without its key.
    QTest::newRow("insert-missing-key") << true << "" << "4" << false << before + QStringLiteral(";4|Preto");
    // The code 4 is free, so the statement itself succeeds and the refusal comes from the hook
    // after the write.
    QTest::newRow("insert-refused-after-the-write") << true << "4" << "4" << true << before + QStringLiteral(";4|Preto");
    // Changing 2 to 1 meets Verde's key. The second try with 5 moves the same row, so 2 is missing
    // from the result.
    QTest::newRow("change-key-violation") << false << "1" << "5" << false << QStringLiteral("1|Verde;3|Amarelo;5|Preto");
    QTest::newRow("change-refused-after-the-write") << false << "2" << "2" << true
                                                    << QStringLiteral("1|Verde;2|Preto;3|Amarelo");
}

void DetailGrid5Test::failingSaveRollsBackAndKeepsTheRow()
{
    QFETCH(bool, inserting);
    QFETCH(QString, code);
    QFETCH(QString, fixedCode);
    QFETCH(bool, hookRefuses);
    QFETCH(QString, saved);
    const QString before = m_fx->colours();
    int commits = 0;
    m_editor->OnCommit = [&](bool deleting) {
        // A failing QVERIFY in here leaves only the lambda, but the test is still marked as
        // failed.
        QVERIFY(!deleting);
        // Refuses the first save only. The count goes up just where the hook is to refuse, so the
        // second try gets through.
        if (hookRefuses && ++commits == 1)
            throw EKorvaError(QStringLiteral("Cor bloqueada"));
    };
    bool open = false;
    // True at first, so that the check for a finished transaction cannot pass unless the action
    // has read the real value.
    bool inTransaction = true;
    State state = State::Inactive;
    QString values, tableAfterFailure;
    int errors = 0;
    openEditor([&](TF_CorDetalhe &e) {
        if (!code.isEmpty())
            typeInto(e.edtCodigo, code);
        typeInto(e.edtDescricao, QStringLiteral("Preto"));
        QTest::mouseClick(e.B_Grava, Qt::LeftButton);
        // The click returns normally although the save failed: the button's path turns the
        // exception into a message, and the editor stays open.
        open = e.isVisible();
        state = m_query->state();
        inTransaction = m_fx->db().inTransaction();
        values = m_query->fieldByName(QStringLiteral("ID_COR")).asString() + u'|'
                 + m_query->fieldByName(QStringLiteral("DESCRICAO")).asString();
        tableAfterFailure = m_fx->colours();
        // Counted before the second try, so it covers the failed save alone.
        errors = int(m_fx->ui().messages().shown().size());
        typeInto(e.edtCodigo, fixedCode);
        QTest::mouseClick(e.B_Grava, Qt::LeftButton);
    });
    callEditor(inserting);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    QVERIFY(open);
    // Edit also after a failed insert: the new row is already in the query, so it is taken up
    // again for editing and not inserted anew.
    QCOMPARE(state, State::Edit);
    QVERIFY(!inTransaction);
    // For the missing key the code is empty, so the expected text is "|Preto"; for the others it
    // is, for example, "1|Preto".
    QCOMPARE(values, code + QStringLiteral("|Preto"));
    QCOMPARE(tableAfterFailure, before); // rolled back, also what was already written
    QCOMPARE(errors, 1);
    QCOMPARE(m_fx->ui().messages().shown()[0].kind, MessageKind::Error);
    if (hookRefuses)
        QCOMPARE(m_fx->ui().messages().texts(), QStringList{QStringLiteral("Cor bloqueada")});
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_fx->colours(), saved);
    QCOMPARE(m_query->state(), State::Browse);
    QVERIFY(!m_query->updatesPending());
    // Still the one message from before, so the second try raised none.
    QCOMPARE(int(m_fx->ui().messages().shown().size()), 1);
}

void DetailGrid5Test::saveJoinsTheActiveTransaction_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("colours");
    // Colour 8 is written by the test itself before the editor opens, and it is kept or lost
    // together with the editor's row.
    QTest::newRow("committed-with-the-save") << "4" << "1|Verde;2|Azul;3|Amarelo;4|Preto;8|Cinza";
    QTest::newRow("rolled-back-with-the-failure") << "1" << "1|Verde;2|Azul;3|Amarelo";
}

void DetailGrid5Test::saveJoinsTheActiveTransaction()
{
    QFETCH(QString, code);
    QFETCH(QString, colours);
    // The editor finds a transaction already active, with a change in it, and has to save within
    // that one.
    m_fx->db().startTransaction();
    m_fx->run(QStringLiteral("insert into korva_pcp.cor (id_cor, descricao) values (8, 'Cinza')"));
    bool failed = false;
    openEditor([&](TF_CorDetalhe &e) {
        typeInto(e.edtCodigo, code);
        typeInto(e.edtDescricao, QStringLiteral("Preto"));
        // Brings the text of the focused box into its field. It is called by hand because the save
        // below does not go through the button.
        e.ExecutaOnExit();
        try {
            // Called directly, so that a failure arrives here as an exception and not as a
            // message.
            e.Grava();
        } catch (const std::exception &) {
            failed = true;
            // After a failed save the row is still unsaved, so closing asks and needs an answer.
            // After a good save nothing is asked, and none is scripted.
            m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
        }
        QTest::mouseClick(e.B_Sair, Qt::LeftButton);
    });
    m_editor->NovoRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    QCOMPARE(failed, code == QLatin1String("1"));
    // Over in both cases, although the editor did not start it: the save commits the transaction
    // it joined, and a failure rolls it back.
    QVERIFY(!m_fx->db().inTransaction());
    QCOMPARE(m_fx->colours(), colours);
}

void DetailGrid5Test::onCommitRunsInsideTheTransaction()
{
    QStringList seen;
    m_editor->OnCommit = [&](bool deleting) {
        // The colours are read in the same session, so a change shows here before it is committed.
        seen << QStringLiteral("%1 transaction=%2 rows=%3")
                    .arg(deleting ? QStringLiteral("delete") : QStringLiteral("save"))
                    .arg(int(m_fx->db().inTransaction()))
                    .arg(m_fx->colours());
    };
    openEditor([&](TF_CorDetalhe &e) {
        typeInto(e.edtCodigo, QStringLiteral("4"));
        typeInto(e.edtDescricao, QStringLiteral("Preto"));
        QTest::mouseClick(e.B_Grava, Qt::LeftButton);
    });
    m_editor->NovoRegistro(*m_query);
    // The insert leaves its new row current, so Azul has to be looked up before the delete.
    m_query->locate(QStringLiteral("ID_COR"), 2.0);
    m_editor->ExcluiRegistro(*m_query, false, TF_DetailGrid5::mrYes);
    // An active transaction together with the changed table places the hook after the write and
    // before the commit, for a save and for a delete.
    QCOMPARE(seen, QStringList({"save transaction=1 rows=1|Verde;2|Azul;3|Amarelo;4|Preto",
                                "delete transaction=1 rows=1|Verde;3|Amarelo;4|Preto"}));
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Verde;3|Amarelo;4|Preto"));
}

void DetailGrid5Test::saveAndNew_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("button") << false;
    QTest::newRow("ins-key") << true;
}

void DetailGrid5Test::saveAndNew()
{
    QFETCH(bool, byKey);
    QString afterFirst;
    State state = State::Inactive;
    bool open = false;
    // Not empty at first, because an empty text is what the test expects.
    QString fields = QStringLiteral("not read");
    QWidget *focused = nullptr;
    openEditor([&](TF_CorDetalhe &e) {
        typeInto(e.edtCodigo, QStringLiteral("4"));
        typeInto(e.edtDescricao, QStringLiteral("Preto"));
        if (byKey)
            QTest::keyClick(e.edtDescricao, Qt::Key_Insert);
        else
            QTest::mouseClick(e.B_Novo, Qt::LeftButton);
        // Read while the editor is still open: the first row must be in the table before the
        // second is typed.
        afterFirst = m_fx->colours();
        state = m_query->state();
        open = e.isVisible();
        // Both fields joined, so the empty text expected below means that neither carries anything
        // over from the saved row.
        fields = m_query->fieldByName(QStringLiteral("ID_COR")).asString()
                 + m_query->fieldByName(QStringLiteral("DESCRICAO")).asString();
        focused = e.focusWidget();
        typeInto(e.edtCodigo, QStringLiteral("5"));
        typeInto(e.edtDescricao, QStringLiteral("Branco"));
        QTest::mouseClick(e.B_Grava, Qt::LeftButton);
    });
    m_editor->NovoRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    QCOMPARE(afterFirst, QStringLiteral("1|Verde;2|Azul;3|Amarelo;4|Preto"));
    QVERIFY(open);
    QCOMPARE(state, State::Insert);
    QCOMPARE(fields, QString());
    QCOMPARE(focused, m_editor->edtCodigo);
    // The second run belongs to the fresh row. Its sender is the button B_Novo, also when the Ins
    // key was pressed.
    QCOMPARE(m_editor->shows, QStringList({"F_CorDetalhe", "B_Novo"}));
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Verde;2|Azul;3|Amarelo;4|Preto;5|Branco"));
    QCOMPARE(m_query->recordCount(), 5);
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
}

void DetailGrid5Test::noInsertRightDisablesSaveAndNew()
{
    m_fx->logIn(QStringLiteral("APONTADOR"));
    QString inside;
    int rows = 0;
    State state = State::Inactive;
    openEditor([&](TF_CorDetalhe &e) {
        inside = states(e);
        // Ins would save and begin a new row; with the button off it must do nothing, so the query
        // keeps three rows and stays in Edit.
        QTest::keyClick(e.edtDescricao, Qt::Key_Insert);
        rows = m_query->recordCount();
        state = m_query->state();
        QTest::keyClick(e.edtDescricao, Qt::Key_Escape);
    });
    m_editor->AlteraRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    // Only B_Novo and its menu item Novo1 are off: this user may still change, so saving and the
    // detail controls stay on.
    QCOMPARE(inside, QStringLiteral("B_Novo- B_Grava+ B_Sair+ b_Pesquisa+ b_Limpar+ Novo1- Grava1+ N1+ Sair1+ "
                                    "Adiciona1+ Modifica1+ Exclui1+ DBGrid1W cxGrid1W"));
    QCOMPARE(rows, 3);
    QCOMPARE(state, State::Edit);
    QVERIFY(m_editor->NO_Insert);
    QVERIFY(!m_editor->NO_Update);
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Verde;2|Azul;3|Amarelo"));
}

void DetailGrid5Test::deleteFollowsTheAnswer_data()
{
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<int>("answer"); // -1: nothing asked
    QTest::addColumn<int>("retorno");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("asked-yes") << true << int(MessageAnswer::Yes) << 0 << true;
    QTest::newRow("asked-no") << true << int(MessageAnswer::No) << 0 << false;
    // Without a question a 6 would delete, but here the user's No decides and the row stays.
    QTest::newRow("asked-no-ignores-retorno") << true << int(MessageAnswer::No) << 6 << false;
    // With nothing asked the caller's result decides: of the four values tried, 6 deletes and 0, 7
    // and 1 keep the row.
    QTest::newRow("not-asked-6") << false << -1 << 6 << true;
    QTest::newRow("not-asked-0") << false << -1 << 0 << false;
    QTest::newRow("not-asked-7") << false << -1 << 7 << false;
    QTest::newRow("not-asked-1") << false << -1 << 1 << false;
}

void DetailGrid5Test::deleteFollowsTheAnswer()
{
    QFETCH(bool, pergunta);
    QFETCH(int, answer);
    QFETCH(int, retorno);
    QFETCH(bool, deleted);
    QList<bool> commits;
    m_editor->OnCommit = [&](bool deleting) { commits << deleting; };
    if (answer >= 0)
        m_fx->ui().messages().scriptAnswer(MessageAnswer(answer));
    // Azul is the second row, the one missing from the expected colours when the delete goes
    // through.
    m_query->moveTo(2);
    m_editor->ExcluiRegistro(*m_query, pergunta, TF_DetailGrid5::TModalResult(retorno));
    QCOMPARE(m_fx->ui().messages().texts(),
             pergunta ? QStringList{QStringLiteral("Deseja excluir registro?")} : QStringList());
    if (pergunta)
        QCOMPARE(m_fx->ui().messages().shown()[0].buttons, MessageButtons::YesNo);
    QCOMPARE(m_fx->colours(), deleted ? QStringLiteral("1|Verde;3|Amarelo") : QStringLiteral("1|Verde;2|Azul;3|Amarelo"));
    QCOMPARE(m_query->recordCount(), deleted ? 2 : 3);
    // The hook is called once with true for a delete that takes place, and not at all when the row
    // is kept.
    QCOMPARE(commits, deleted ? QList<bool>{true} : QList<bool>());
    QVERIFY(!m_query->updatesPending());
    QCOMPARE(m_query->state(), State::Browse);
    // Deleting works on the query alone and does not show the editor.
    QVERIFY(m_fx->ui().modal().shown().isEmpty());
}

void DetailGrid5Test::failingDeleteLeavesTheRow_data()
{
    QTest::addColumn<bool>("rowGone");
    QTest::addColumn<QString>("colours");
    // Azul is missing here because the test removes it from the table itself; the editor's delete
    // then fails.
    QTest::newRow("row-changed-under-us") << true << "1|Verde;3|Amarelo";
    QTest::newRow("refused-after-the-write") << false << "1|Verde;2|Azul;3|Amarelo";
}

void DetailGrid5Test::failingDeleteLeavesTheRow()
{
    QFETCH(bool, rowGone);
    QFETCH(QString, colours);
    // The query read its rows before this, so it still holds Azul, and the editor's delete finds
    // no row in the table.
    if (rowGone)
        m_fx->run(QStringLiteral("delete from korva_pcp.cor where id_cor = 2"));
    else
        m_editor->OnCommit = [](bool) { throw EKorvaError(QStringLiteral("Cor em uso")); };
    m_query->moveTo(2);
    // There is no modal loop around a delete, so the exception reaches the caller and is not shown
    // as a message.
    QVERIFY_THROWS_EXCEPTION(std::exception, m_editor->ExcluiRegistro(*m_query, false, TF_DetailGrid5::mrYes));
    QVERIFY(!m_fx->db().inTransaction());
    QCOMPARE(m_fx->colours(), colours);
    // The row is back in the query in both cases, even where the table no longer has it, and no
    // change is left pending.
    QCOMPARE(m_query->recordCount(), 3);
    QVERIFY(m_query->locate(QStringLiteral("ID_COR"), 2.0));
    QCOMPARE(m_query->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Azul"));
    QVERIFY(!m_query->updatesPending());
    QCOMPARE(m_query->state(), State::Browse);
}

void DetailGrid5Test::failingRightsStopTheModeCall_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("insert") << true;
    QTest::newRow("change") << false;
}

void DetailGrid5Test::failingRightsStopTheModeCall()
{
    QFETCH(bool, inserting);
    QSqlQuery rename(m_fx->session().connection());
    // Moves away the table the rights are read from, so that reading them fails. This goes through
    // the plain connection, not through the database object the windows use.
    QVERIFY(rename.exec(QStringLiteral("ALTER TABLE \"korva.usuario\" RENAME TO usuario_fora")));
    if (inserting)
        QVERIFY_THROWS_EXCEPTION(std::exception, m_editor->NovoRegistro(*m_query));
    else
        QVERIFY_THROWS_EXCEPTION(std::exception, m_editor->AlteraRegistro(*m_query));
    // The caller has nothing to undo: no window was shown, and the query is still browsing its
    // three rows.
    QVERIFY(m_fx->ui().modal().shown().isEmpty());
    QCOMPARE(m_query->state(), State::Browse);
    QCOMPARE(m_query->recordCount(), 3);
}

void DetailGrid5Test::readOnlyDisplayWithoutTheChangeRight()
{
    m_fx->logIn(QStringLiteral("LEITOR"));
    QString inside;
    QStringList recorded;
    int count = 0;
    bool showDetached = false, showKept = false, pending = true;
    openEditor([&](TF_CorDetalhe &e) {
        inside = states(e);
        count = e.SavedObjectsCount;
        // Entry 0 keeps the show handler, so the controls begin at 1: a count of 11 means ten
        // controls.
        for (int i = 1; i < e.SavedObjectsCount; ++i)
            recorded << e.SavedObjects[size_t(i)].SavedObject->objectName() + u':' + e.SavedObjects[size_t(i)].SavedClass;
        // While the display is read-only the handler is taken off the editor and kept in entry 0,
        // from where it can be put back.
        showDetached = !e.OnShow;
        showKept = bool(e.SavedObjects[0].OnShow);
        pending = e.SaveObjectsNow;
        typeInto(e.edtDescricao, QStringLiteral("Anil")); // edit boxes are left alone
        QTest::keyClick(e.edtDescricao, Qt::Key_Escape);
    });
    m_query->moveTo(2);
    m_editor->AlteraRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    // The exit controls stay on so that the window can be left. b_Limpar, a push button, and
    // cxGrid1, a suite grid, keep their state, while the classic grid turns read-only.
    QCOMPARE(inside, QStringLiteral("B_Novo- B_Grava- B_Sair+ b_Pesquisa- b_Limpar+ Novo1- Grava1- N1- Sair1+ "
                                    "Adiciona1- Modifica1- Exclui1- DBGrid1R cxGrid1W"));
    // The order of recording is not checked. Sorting goes by character code, which puts the
    // lower-case b_Pesquisa last.
    recorded.sort();
    QCOMPARE(recorded, QStringList({"Adiciona1:TMenuItem", "B_Grava:TSpeedButton", "B_Novo:TSpeedButton",
                                    "DBGrid1:TDBGrid", "Exclui1:TMenuItem", "Grava1:TMenuItem", "Modifica1:TMenuItem",
                                    "N1:TMenuItem", "Novo1:TMenuItem", "b_Pesquisa:TSpeedButton"}));
    QCOMPARE(count, 11);
    QVERIFY(showDetached);
    QVERIFY(showKept);
    QVERIFY(!pending);
    QCOMPARE(m_editor->shows, QStringList{QStringLiteral("F_CorDetalhe")}); // it ran before the switch
    QVERIFY(m_fx->ui().messages().shown().isEmpty()); // nothing asked on closing
    QCOMPARE(m_query->state(), State::Browse);
    // The box accepted the keys, but the colour's name in the row is the old one and nothing waits
    // to be written.
    QCOMPARE(m_query->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Azul"));
    QVERIFY(!m_query->updatesPending());
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Verde;2|Azul;3|Amarelo"));
}

void DetailGrid5Test::insertCallRestoresTheControls_data()
{
    QTest::addColumn<int>("changeCalls");
    QTest::newRow("after-one-change-call") << 1;
    QTest::newRow("after-two-change-calls") << 2;
    QTest::newRow("after-three-change-calls") << 3;
}

void DetailGrid5Test::insertCallRestoresTheControls()
{
    QFETCH(int, changeCalls);
    m_fx->logIn(QStringLiteral("LEITOR"));
    TF_CorDetalhe &editor = *m_editor;
    // States of the screen's own from before: some controls off already.
    editor.b_Pesquisa->setEnabled(false);
    editor.Adiciona1->setEnabled(false);
    editor.cxGrid1->setReadOnly(true);
    // The states to come back later, including the three just set, so a restore that simply
    // switched everything on would be noticed.
    const QString before = states(editor);
    QStringList readOnly;
    // Repeated change calls find the controls already off. If a later call recorded those states
    // as the screen's own, the insert call would bring back the read-only ones.
    for (int call = 0; call < changeCalls; ++call) {
        openEditor([&](TF_CorDetalhe &e) {
            readOnly << states(e);
            QTest::keyClick(e.edtDescricao, Qt::Key_Escape);
        });
        editor.AlteraRegistro(*m_query);
    }
    QString afterInsertCall;
    int count = -1;
    bool showAttached = false;
    openEditor([&](TF_CorDetalhe &e) {
        afterInsertCall = states(e);
        count = e.SavedObjectsCount;
        showAttached = bool(e.OnShow);
        QTest::keyClick(e.edtDescricao, Qt::Key_Escape);
    });
    // LEITOR may insert, so this call shows the editor with its normal controls and has to undo
    // what the change calls switched off.
    editor.NovoRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    const QString expectedReadOnly = QStringLiteral("B_Novo- B_Grava- B_Sair+ b_Pesquisa- b_Limpar+ Novo1- Grava1- "
                                                    "N1- Sair1+ Adiciona1- Modifica1- Exclui1- DBGrid1R cxGrid1R");
    // The display must not drift from call to call: with two change calls the same text is
    // expected twice. cxGrid1 is read-only in it because the test made it so.
    QCOMPARE(readOnly, QStringList(QList<QString>(changeCalls, expectedReadOnly)));
    QCOMPARE(afterInsertCall, before);
    // The record is empty again after the restore, so a later change call starts a new one.
    QCOMPARE(count, 0);
    QVERIFY(showAttached);
    // The show handler ran at every showing: change calls re-attach it, the insert call too.
    QCOMPARE(editor.shows.size(), changeCalls + 1);
    QCOMPARE(m_query->recordCount(), 3);
}

void DetailGrid5Test::consultModeRestoresTheFourStates_data()
{
    QTest::addColumn<bool>("grava");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("grava1");
    QTest::addColumn<bool>("novo1");
    QTest::newRow("all-enabled") << true << true << true << true;
    QTest::newRow("new-disabled") << true << false << true << false;
    // A button and its menu item differ here, so a state restored from the wrong one of the two
    // would show.
    QTest::newRow("mixed") << false << true << true << false;
}

void DetailGrid5Test::consultModeRestoresTheFourStates()
{
    QFETCH(bool, grava);
    QFETCH(bool, novo);
    QFETCH(bool, grava1);
    QFETCH(bool, novo1);
    TF_CorDetalhe &editor = *m_editor;
    editor.B_Grava->setEnabled(grava);
    editor.B_Novo->setEnabled(novo);
    editor.Grava1->setEnabled(grava1);
    editor.Novo1->setEnabled(novo1);
    // The rights are not read: a failing rights statement does not matter here.
    QSqlQuery rename(m_fx->session().connection());
    QVERIFY(rename.exec(QStringLiteral("ALTER TABLE \"korva.usuario\" RENAME TO usuario_fora")));
    QString inside;
    State state = State::Inactive;
    openEditor([&](TF_CorDetalhe &e) {
        inside = states(e);
        state = m_query->state();
        QTest::keyClick(e.edtCodigo, Qt::Key_S, Qt::ControlModifier); // Grava1 is off
        QTest::keyClick(e.edtCodigo, Qt::Key_Escape);
    });
    // The last row, so that the check of recNo below can tell whether consulting moved the query.
    m_query->moveTo(3);
    editor.ConsultaRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    // The four save and new controls are off whatever the row set before the call; the detail
    // controls and the grids stay as they were.
    QCOMPARE(inside, QStringLiteral("B_Novo- B_Grava- B_Sair+ b_Pesquisa+ b_Limpar+ Novo1- Grava1- N1+ Sair1+ "
                                    "Adiciona1+ Modifica1+ Exclui1+ DBGrid1W cxGrid1W"));
    // Consulting does not put the row into Edit, so there is nothing to ask about when Esc closes
    // the editor.
    QCOMPARE(state, State::Browse);
    QCOMPARE(m_query->recNo(), 3);
    QCOMPARE(editor.B_Grava->isEnabled(), grava);
    QCOMPARE(editor.B_Novo->isEnabled(), novo);
    QCOMPARE(editor.Grava1->isEnabled(), grava1);
    QCOMPARE(editor.Novo1->isEnabled(), novo1);
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Verde;2|Azul;3|Amarelo"));
}

void DetailGrid5Test::exitHandlerRunsOnceWithTheNewValue()
{
    QStringList runs;
    m_editor->edtDescricao->OnExit = [&](DbEdit &sender) {
        // Reads the field and not the box, which shows that the new text was already in the field
        // when the handler ran.
        runs << sender.objectName() + u'=' + sender.field()->asString();
    };
    QWidget *focusedAfter = nullptr;
    bool attachedAfter = false;
    QStringList runsAfterCommit;
    openEditor([&](TF_CorDetalhe &e) {
        typeInto(e.edtDescricao, QStringLiteral("Turquesa"));
        e.ExecutaOnExit();
        // A copy from before the save, so that the run made by ExecutaOnExit can be told from the
        // one the save makes.
        runsAfterCommit = runs;
        focusedAfter = e.focusWidget();
        attachedAfter = bool(e.edtDescricao->OnExit);
        QTest::mouseClick(e.B_Grava, Qt::LeftButton);
    });
    m_editor->AlteraRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    QCOMPARE(runsAfterCommit, QStringList{QStringLiteral("edtDescricao=Turquesa")});
    // The handler ran although the focus did not leave the box, and it is still attached for the
    // save that follows.
    QCOMPARE(focusedAfter, m_editor->edtDescricao);
    QVERIFY(attachedAfter);
    // The save ran it once more, and only once.
    QCOMPARE(runs, QStringList({"edtDescricao=Turquesa", "edtDescricao=Turquesa"}));
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Turquesa;2|Azul;3|Amarelo"));
}

void DetailGrid5Test::failingExitHandlerStopsTheSave_data()
{
    QTest::addColumn<bool>("silently");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("message") << false << QStringList{QStringLiteral("Descrição inválida")};
    QTest::newRow("silent-abort") << true << QStringList();
}

void DetailGrid5Test::failingExitHandlerStopsTheSave()
{
    QFETCH(bool, silently);
    QFETCH(QStringList, shown);
    m_editor->edtDescricao->OnExit = [silently](DbEdit &) {
        // Both exceptions stop the save, but Abort does so without a message, while the text of
        // the other one is shown.
        if (silently)
            throw Abort();
        throw EKorvaError(QStringLiteral("Descrição inválida"));
    };
    bool open = false, attached = false;
    QWidget *focused = nullptr;
    State state = State::Inactive;
    QStringList messages;
    QString table;
    openEditor([&](TF_CorDetalhe &e) {
        typeInto(e.edtDescricao, QStringLiteral("Turquesa"));
        QTest::mouseClick(e.B_Grava, Qt::LeftButton);
        // All of this is read before the next click: a second refusal could add another message to
        // the list.
        open = e.isVisible();
        attached = bool(e.edtDescricao->OnExit);
        focused = e.focusWidget();
        state = m_query->state();
        messages = m_fx->ui().messages().texts();
        table = m_fx->colours();
        QTest::mouseClick(e.B_Novo, Qt::LeftButton); // save and new stops too
        // Taken off so that it no longer throws while the editor is closing.
        e.edtDescricao->OnExit = nullptr;
        // Turquesa is still unsaved, so Esc asks, and No brings Verde back.
        m_fx->ui().messages().scriptAnswer(MessageAnswer::No);
        QTest::keyClick(e.edtDescricao, Qt::Key_Escape);
    });
    m_editor->AlteraRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    QVERIFY(open);
    QVERIFY(attached);
    QCOMPARE(focused, m_editor->edtDescricao);
    QCOMPARE(state, State::Edit);
    QCOMPARE(messages, shown);
    QCOMPARE(table, QStringLiteral("1|Verde;2|Azul;3|Amarelo"));
    QCOMPARE(m_fx->colours(), QStringLiteral("1|Verde;2|Azul;3|Amarelo"));
    QCOMPARE(m_query->recordCount(), 3);
    QCOMPARE(m_query->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Verde"));
}

void DetailGrid5Test::keysInTheEditor()
{
    QWidget *afterEnter = nullptr;
    QString memo;
    int column = -1;
    bool gridHasFocus = false;
    openEditor([&](TF_CorDetalhe &e) {
        e.edtCodigo->setFocus();
        // In an edit box Enter moves on to the next control, here from the code to the
        // description.
        QTest::keyClick(e.edtCodigo, Qt::Key_Return);
        afterEnter = e.focusWidget();
        e.memObs->setFocus();
        QTest::keyClicks(e.memObs, QStringLiteral("um"));
        // The memo keeps Enter for itself and starts a new line, so the text becomes "um\ndois".
        QTest::keyClick(e.memObs, Qt::Key_Return);
        QTest::keyClicks(e.memObs, QStringLiteral("dois"));
        memo = e.memObs->toPlainText();
        e.DBGrid1->setFocus();
        // The last of the two columns: Enter goes round from column 1 to column 0, and the grid
        // keeps the focus.
        e.DBGrid1->setSelectedIndex(1);
        QTest::keyClick(e.DBGrid1, Qt::Key_Return);
        column = e.DBGrid1->selectedIndex();
        gridHasFocus = e.focusWidget() == e.DBGrid1;
        // Esc closes the editor from inside the grid too. Nothing was typed into the colour's own
        // boxes, so no question comes.
        QTest::keyClick(e.DBGrid1, Qt::Key_Escape);
    });
    m_editor->NovoRegistro(*m_query);
    QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    QCOMPARE(afterEnter, m_editor->edtDescricao);
    QCOMPARE(memo, QStringLiteral("um\ndois"));
    QCOMPARE(column, 0);
    QVERIFY(gridHasFocus);
    QVERIFY(!m_editor->isVisible());
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
    QCOMPARE(m_query->recordCount(), 3);
}

void DetailGrid5Test::titleClickInTheEditor_data()
{
    QTest::addColumn<QStringList>("statement");
    // Column numbers in click order: 0 is the process code and 1 its description.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("first");
    const QString select = QStringLiteral("select id_processo, descricao");
    const QString from = QStringLiteral("  from korva_pcp.processo");
    const QString where = QStringLiteral("/* Clausula WHERE */");
    const QString order = QStringLiteral("/* Clausula ORDER BY */");
    const QString byName = QStringLiteral("ORDER BY \"DESCRICAO\"");
    const QString byCode = QStringLiteral("ORDER BY \"ID_PROCESSO\"");
    const QString filter = QStringLiteral("where id_processo > 0");
    // A statement without markers gets both of them and the order line at its end.
    QTest::newRow("no-markers-gains-three-lines")
        << QStringList{select, from} << QList<int>{1} << QStringList{select, from, where, order, byName}
        << "Acabamento";
    // The order marker is what counts. Without it the whole group of three lines is added, so the
    // WHERE marker stands there twice.
    QTest::newRow("where-marker-without-order-marker-gains-another")
        << QStringList{select, from, where, filter} << QList<int>{1}
        << QStringList{select, from, where, filter, where, order, byName} << "Acabamento";
    // With the order marker present, the line below it is replaced and the filter above stays as
    // it is.
    QTest::newRow("both-markers")
        << QStringList{select, from, where, filter, order, QStringLiteral("order by descricao desc")} << QList<int>{0}
        << QStringList{select, from, where, filter, order, byCode} << "Corte";
    // A marker on the first line counts as absent, so the three lines are added as if there were
    // none.
    QTest::newRow("order-marker-on-the-first-line-is-not-found")
        << QStringList{order + u' ' + select, from, where} << QList<int>{1}
        << QStringList{order + u' ' + select, from, where, where, order, byName} << "Acabamento";
    // Each click replaces the order line, so one section remains. The last click, on column 0,
    // gives ascending order although that column was clicked before.
    QTest::newRow("many-clicks-one-section")
        << QStringList{select, from} << QList<int>{0, 1, 1, 0} << QStringList{select, from, where, order, byCode}
        << "Corte";
}

void DetailGrid5Test::titleClickInTheEditor()
{
    QFETCH(QStringList, statement);
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, expected);
    QFETCH(QString, first);
    // Code 30 is last by code but first by name, so the two orders begin with different rows:
    // Corte, code 10, or Acabamento.
    m_fx->run(QStringLiteral("insert into korva_pcp.processo (id_processo, descricao) values (30, 'Acabamento')"));
    TF_CorDetalhe &editor = *m_editor;
    // Set before show, because the show handler is what opens the query.
    editor.Q_Processo.setSql(statement);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QHeaderView *header = editor.DBGrid1->horizontalHeader();
    // The section's place is read anew for each click, which lands 4 pixels inside its left edge,
    // halfway down the header.
    for (int column : clicks)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    QCOMPARE(editor.Q_Processo.sql(), expected);
    QVERIFY(editor.Q_Processo.isActive());
    QCOMPARE(editor.Q_Processo.fieldByName(QStringLiteral("DESCRICAO")).asString(), first);
    // After the new order the query stands on its first row, so the name checked above is that of
    // the first process.
    QCOMPARE(editor.Q_Processo.recNo(), 1);
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
    editor.close();
    QVERIFY(!editor.isVisible());
}

void DetailGrid5Test::detailGridDoubleClickClicksItsButton_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("button enabled") << true;
    QTest::newRow("button disabled") << false;
}

// The detail grid named with its button: a double click on a row clicks the button
// while it is enabled.
void DetailGrid5Test::detailGridDoubleClickClicksItsButton()
{
    QFETCH(bool, enabled);
    TF_CorDetalhe &editor = *m_editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.b_Pesquisa->setEnabled(enabled);
    QSignalSpy clicked(editor.b_Pesquisa, &QToolButton::clicked);
    const QRect cell = editor.DBGrid1->visualRect(editor.DBGrid1->model()->index(0, 1));
    // A single click comes first, as from a real mouse. It must not press the button, so the count
    // expected below is 1 and not 2.
    QTest::mouseClick(editor.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(editor.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(clicked.count(), enabled ? 1 : 0);
    QVERIFY(m_fx->ui().messages().shown().isEmpty());
    editor.close();
}

void DetailGrid5Test::derivedEditorExtendsSaveAndDiscard_data()
{
    QTest::addColumn<int>("way"); // 0 save, 1 save and new, 2 closing yes, 3 closing no, 4 failed delete
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("colours");
    const QString before = QStringLiteral("1|Verde;2|Azul;3|Amarelo");
    const QString changed = QStringLiteral("1|Verde;2|Anil;3|Amarelo");
    QTest::newRow("save") << 0 << QStringList{"Grava"} << changed;
    // Closing drops the untouched fresh row, yet the expected log has no Cancela for it.
    QTest::newRow("save and new") << 1 << QStringList{"Grava"} << changed;
    QTest::newRow("closing, yes") << 2 << QStringList{"Grava"} << changed;
    // The hook's line stands before the derived step's own, and no Grava is expected.
    QTest::newRow("closing, no: the cancel hook runs") << 3 << QStringList{"OnCancel", "Cancela"} << before;
    // Azul is missing because the test deletes it beforehand; the editor's own delete changes
    // nothing.
    QTest::newRow("failed delete: the cancel hook runs") << 4 << QStringList{"OnCancel", "Cancela"}
                                                         << QStringLiteral("1|Verde;3|Amarelo");
}

// Every way of saving or discarding runs the derived editor's Grava or Cancela, whose
// base step keeps its behaviour.
void DetailGrid5Test::derivedEditorExtendsSaveAndDiscard()
{
    QFETCH(int, way);
    QFETCH(QStringList, log);
    QFETCH(QString, colours);
    auto created = createForm<ExtendingEditor>(m_source.get());
    // m_editor has the base type and takes over the new editor in place of the one init made, so
    // this pointer is kept to reach the log.
    ExtendingEditor *editor = created.get();
    m_editor = std::move(created);
    editor->OnCancel = [editor] { editor->log << QStringLiteral("OnCancel"); };
    if (way == 4) {
        m_fx->run(QStringLiteral("delete from korva_pcp.cor where id_cor = 2"));
        m_query->moveTo(2);
        // The row is already gone from the table, so the delete fails and the editor discards the
        // change.
        QVERIFY_THROWS_EXCEPTION(std::exception, editor->ExcluiRegistro(*m_query, false, TF_DetailGrid5::mrYes));
    } else {
        openEditor([&](TF_CorDetalhe &e) {
            typeInto(e.edtDescricao, QStringLiteral("Anil"));
            if (way == 0) {
                QTest::mouseClick(e.B_Grava, Qt::LeftButton);
                // The save has closed the editor, so the exit button must not be clicked as well.
                return;
            }
            if (way == 1)
                QTest::mouseClick(e.B_Novo, Qt::LeftButton); // the fresh row closes without a question
            else
                m_fx->ui().messages().scriptAnswer(way == 2 ? MessageAnswer::Yes : MessageAnswer::No);
            QTest::mouseClick(e.B_Sair, Qt::LeftButton);
        });
        callEditor(false);
        QVERIFY2(failures().isEmpty(), qPrintable(failures()));
    }
    // One Grava for a save shows that the button and the closing question both reach the derived
    // step, and reach it once.
    QCOMPARE(editor->log, log);
    QCOMPARE(m_fx->colours(), colours);
    QVERIFY(!m_fx->db().inTransaction());
}

// Makes a main function with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(DetailGrid5Test)
#include "tst_detailgrid5.moc"
