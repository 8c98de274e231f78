#include "ColourEditorTestCase.h"
#include "CursorText.h"
#include "DataSource.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseSnapshot.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FaultPlan.h"
#include "FormFactory.h"
#include "FormsFixture.h"
#include "Query.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "TF_CorDetalhe.h"
#include "TF_CorLista.h"
#include "U_KORVA.h"
#include "UpdateSql.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace korva;
using namespace korva::forms;
using namespace korva::test;
using namespace korva::ui;

using State = db::Query::State;
using db::FaultPlan;

namespace {

enum class SavePath { Grava, SaveAndNew, ClosingYes };
// How the connection goes away: not at all, before the save is pressed, or inside
// the save after the changes are written (just before the commit).
enum class Drop { None, BeforeSave, BeforeCommit };

const QString kColours = QStringLiteral("1|Verde;2|Azul;3|Amarelo");

// The snapshot with the colour table replaced: what the database must hold when
// exactly that change was written.
QString withColours(const QString &snapshot, const QString &colours)
{
    static const QRegularExpression line(QStringLiteral("^korva_pcp\\.cor: .*$"),
                                         QRegularExpression::MultilineOption);
    QString text = snapshot;
    text.replace(line, QStringLiteral("korva_pcp.cor: ") + colours);
    return text;
}

// The colours as the snapshot writes them (rows sorted as text).
QString sortedColours(const QString &rows)
{
    return sortedRows(rows);
}

} // namespace

Q_DECLARE_METATYPE(SavePath)
Q_DECLARE_METATYPE(Drop)

// Every write path of the framework with a failure injected at each of its
// statements in turn, and with the connection lost.
class FaultWalksTest : public ColourEditorTestCase {
    Q_OBJECT

private slots:
    void editorSaveWalk_data();
    void editorSaveWalk();
    void browseDeleteWalk_data();
    void browseDeleteWalk();
    void applyUpdatesWalk_data();
    void applyUpdatesWalk();
    void lostConnectionDuringSave_data();
    void lostConnectionDuringSave();
    void droppedConnectionWhileIdle_data();
    void droppedConnectionWhileIdle();

private:
    struct SaveCase {
        SavePath path = SavePath::Grava;
        bool inserting = true;
        bool outer = false;
    };
    // What a save run left behind: right after the save was pressed, and at the end.
    struct SaveRun {
        QString before;
        int statements = 0;
        int injected = 0;
        bool open = false;
        State state = State::Inactive;
        QString values;
        QString boxes;
        bool pending = false;
        bool changed = false;
        bool inTransaction = true;
        QString tables;
        QStringList errors;
        bool openAtEnd = true;
        QString final;
        QStringList finalErrors;
        QString modalFailures;
        State finalState = State::Inactive;
        bool finalPending = true;
    };

    void press(TF_CorDetalhe &editor, SavePath path);
    SaveRun runSave(const SaveCase &save, int failAt, Drop drop);
    QString snapshot() { return DatabaseSnapshot::take(m_fx->session().connection()); }
    QStringList errors() const;
    QString currentRow() const;
    QString queryRows() const;
    std::unique_ptr<TF_CorLista> openList();
    QString failureText() const { return FaultPlan::failureText(m_fx->db().engine().dialect()); }
    QString lostText() const { return FaultPlan::lostConnectionText(m_fx->db().engine().dialect()); }
};

void FaultWalksTest::press(TF_CorDetalhe &editor, SavePath path)
{
    switch (path) {
    case SavePath::Grava:
        QTest::mouseClick(editor.B_Grava, Qt::LeftButton);
        break;
    case SavePath::SaveAndNew:
        QTest::mouseClick(editor.B_Novo, Qt::LeftButton);
        break;
    case SavePath::ClosingYes:
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::keyClick(editor.edtDescricao, Qt::Key_Escape);
        break;
    }
}

// What the unhandled-error handler got, in order.
QStringList FaultWalksTest::errors() const
{
    QStringList texts;
    for (const ShownMessage &message : m_fx->ui().messages().shown())
        if (message.kind == MessageKind::Error)
            texts << message.text;
    return texts;
}

QString FaultWalksTest::currentRow() const
{
    return m_query->fieldByName(QStringLiteral("ID_COR")).asString() + u'|'
           + m_query->fieldByName(QStringLiteral("DESCRICAO")).asString();
}

// Every row of the caller's query as the user sees it.
QString FaultWalksTest::queryRows() const
{
    QStringList rows;
    for (int row = 0; row < m_query->recordCount(); ++row)
        rows << cellText(m_query->rowValue(row, 0)) + u'|' + cellText(m_query->rowValue(row, 1));
    return rows.join(u';');
}

// One run of a save path of the editor: the user types, the fault is armed, the
// save is pressed; after a failure the fault is removed and the same save retried.
FaultWalksTest::SaveRun FaultWalksTest::runSave(const SaveCase &save, int failAt, Drop drop)
{
    freshSession();
    SaveRun run;
    run.before = snapshot();
    auto plan = std::make_shared<FaultPlan>();
    openEditor([&](TF_CorDetalhe &e) {
        if (save.inserting)
            typeInto(e.edtCodigo, QStringLiteral("4"));
        typeInto(e.edtDescricao, save.inserting ? QStringLiteral("Preto") : QStringLiteral("Anil"));
        if (save.outer) {
            m_fx->db().startTransaction();
            m_fx->run(QStringLiteral("insert into korva_pcp.cor (id_cor, descricao) values (8, 'Cinza')"));
        }
        if (failAt > 0)
            plan->failStatement(failAt);
        if (drop == Drop::BeforeSave)
            plan->dropConnection();
        if (drop == Drop::BeforeCommit)
            e.OnCommit = [plan](bool) { plan->dropConnection(); };
        m_fx->db().setFaultPlan(plan);
        press(e, save.path);
        run.statements = plan->statementsSeen();
        run.injected = plan->failuresInjected();
        e.OnCommit = [](bool) {};
        if (drop == Drop::None)
            m_fx->db().setFaultPlan(nullptr);
        else
            plan->restoreConnection(); // the reconnect; the plan stays between
        run.open = e.isVisible();
        run.state = m_query->state();
        run.values = currentRow();
        run.boxes = e.edtCodigo->text() + u'|' + e.edtDescricao->text();
        run.pending = m_query->updatesPending();
        run.changed = RegistroAlterado(m_query.get());
        run.inTransaction = m_fx->db().inTransaction();
        if (!run.inTransaction)
            run.tables = snapshot();
        run.errors = errors();
        if (!run.errors.isEmpty())
            press(e, save.path);
        if (e.isVisible()) // save and new: the fresh row is empty, nothing is asked
            QTest::keyClick(e.edtDescricao, Qt::Key_Escape);
        run.openAtEnd = e.isVisible();
    });
    callEditor(save.inserting);
    m_fx->db().setFaultPlan(nullptr);
    run.modalFailures = m_fx->ui().modal().failures().join(u'\n');
    run.final = snapshot();
    run.finalErrors = errors();
    run.finalState = m_query->state();
    run.finalPending = m_query->updatesPending();
    return run;
}

void FaultWalksTest::editorSaveWalk_data()
{
    QTest::addColumn<SavePath>("path");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("outer");
    QTest::newRow("grava-insert") << SavePath::Grava << true << false;
    QTest::newRow("grava-change") << SavePath::Grava << false << false;
    QTest::newRow("save-and-new-insert") << SavePath::SaveAndNew << true << false;
    QTest::newRow("save-and-new-change") << SavePath::SaveAndNew << false << false;
    QTest::newRow("closing-question-yes-insert") << SavePath::ClosingYes << true << false;
    QTest::newRow("closing-question-yes-change") << SavePath::ClosingYes << false << false;
    QTest::newRow("grava-insert-joins-outer-transaction") << SavePath::Grava << true << true;
    QTest::newRow("grava-change-joins-outer-transaction") << SavePath::Grava << false << true;
}

// The clean run counts the statements; then each of them fails once. A failure
// leaves the database as it was (an outer transaction of the caller is rolled back
// with it), the window open on the typed row with the change pending, and the error
// with the handler; the retry writes exactly the change.
void FaultWalksTest::editorSaveWalk()
{
    QFETCH(SavePath, path);
    QFETCH(bool, inserting);
    QFETCH(bool, outer);
    const SaveCase save{path, inserting, outer};
    const QString typed = inserting ? QStringLiteral("4|Preto") : QStringLiteral("2|Anil");
    const QString saved = inserting ? kColours + QStringLiteral(";4|Preto") : QStringLiteral("1|Verde;2|Anil;3|Amarelo");

    const SaveRun clean = runSave(save, 0, Drop::None);
    QVERIFY2(clean.modalFailures.isEmpty(), qPrintable(clean.modalFailures));
    QVERIFY(clean.errors.isEmpty());
    QCOMPARE(clean.injected, 0);
    QVERIFY(!clean.inTransaction); // an outer transaction is committed with the save
    const QString cleanColours = outer ? saved + QStringLiteral(";8|Cinza") : saved;
    QCOMPARE(clean.tables, withColours(clean.before, sortedColours(cleanColours)));
    QCOMPARE(clean.open, path == SavePath::SaveAndNew);
    const int count = clean.statements;
    QVERIFY2(count >= 2, qPrintable(QString::number(count))); // the write and the commit at least

    for (int n = 1; n <= count; ++n) {
        const SaveRun run = runSave(save, n, Drop::None);
        const QByteArray at = "failing statement " + QByteArray::number(n) + " of " + QByteArray::number(count);
        QVERIFY2(run.modalFailures.isEmpty(), (at + ": " + run.modalFailures.toUtf8()).constData());
        QVERIFY2(run.injected == 1, at.constData());
        QVERIFY2(!run.inTransaction, at.constData());
        QVERIFY2(run.tables == run.before, (at + "\n" + run.tables.toUtf8()).constData());
        QVERIFY2(run.open, at.constData());
        QVERIFY2(run.state == State::Edit, at.constData());
        QVERIFY2(run.values == typed, (at + ": " + run.values.toUtf8()).constData());
        QVERIFY2(run.boxes == typed, (at + ": " + run.boxes.toUtf8()).constData());
        QVERIFY2(run.pending, at.constData());
        QVERIFY2(run.errors == QStringList{failureText()}, (at + ": " + run.errors.join(u'/').toUtf8()).constData());
        // The retry, without the fault, writes the change alone (not the caller's rolled-back row).
        QVERIFY2(!run.openAtEnd, at.constData());
        QVERIFY2(run.finalErrors == run.errors, (at + ": " + run.finalErrors.join(u'/').toUtf8()).constData());
        QVERIFY2(run.final == withColours(run.before, sortedColours(saved)), (at + "\n" + run.final.toUtf8()).constData());
        QVERIFY2(run.finalState == State::Browse && !run.finalPending, at.constData());
    }
}

std::unique_ptr<TF_CorLista> FaultWalksTest::openList()
{
    auto list = createForm<TF_CorLista>();
    list->show();
    QApplication::setActiveWindow(list.get());
    if (!QTest::qWaitForWindowActive(list.get()))
        return nullptr;
    return list;
}

void FaultWalksTest::browseDeleteWalk_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("left");
    QTest::newRow("middle-row") << QString() << 2 << "1|Verde;3|Amarelo";
    QTest::newRow("last-row") << QString() << 3 << "1|Verde;2|Azul";
    QTest::newRow("first-row") << QString() << 1 << "2|Azul;3|Amarelo";
    QTest::newRow("only-row") << "delete from korva_pcp.cor where id_cor > 1" << 1 << "";
}

// Delete through the browse window's button, answered yes. A failure leaves the
// database as it was and the row back in the list's query as its current row, so
// that pressing delete again deletes that row.
void FaultWalksTest::browseDeleteWalk()
{
    QFETCH(QString, setup);
    QFETCH(int, row);
    QFETCH(QString, left);
    int count = 0;
    for (int n = 0; n == 0 || n <= count; ++n) {
        const QByteArray at = "failing statement " + QByteArray::number(n) + " of " + QByteArray::number(count);
        freshSession();
        if (!setup.isEmpty())
            m_fx->run(setup);
        auto list = openList();
        QVERIFY(list);
        const QString before = snapshot();
        db::Query &query = list->MainTable;
        const int rows = query.recordCount();
        query.moveTo(row);
        const QString target = query.fieldByName(QStringLiteral("ID_COR")).asString() + u'|'
                               + query.fieldByName(QStringLiteral("DESCRICAO")).asString();
        auto plan = std::make_shared<FaultPlan>();
        if (n > 0)
            plan->failStatement(n);
        m_fx->db().setFaultPlan(plan);
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::mouseClick(list->B_Exclui, Qt::LeftButton);
        m_fx->db().setFaultPlan(nullptr);
        QVERIFY2(!m_fx->db().inTransaction(), at.constData());
        if (n == 0) {
            count = plan->statementsSeen();
            QVERIFY2(count >= 2, qPrintable(QString::number(count)));
            QVERIFY(errors().isEmpty());
            QCOMPARE(snapshot(), withColours(before, left));
            continue;
        }
        QVERIFY2(plan->failuresInjected() == 1, at.constData());
        QVERIFY2(snapshot() == before, at.constData());
        QVERIFY2(errors() == QStringList{failureText()}, (at + ": " + errors().join(u'/').toUtf8()).constData());
        QVERIFY2(list->isVisible(), at.constData());
        QVERIFY2(query.recordCount() == rows && !query.updatesPending() && query.state() == State::Browse,
                 at.constData());
        const QString current = query.fieldByName(QStringLiteral("ID_COR")).asString() + u'|'
                                + query.fieldByName(QStringLiteral("DESCRICAO")).asString();
        QVERIFY2(current == target, (at + ": current row " + current.toUtf8()).constData());
        QVERIFY2(list->B_Exclui->isEnabled(), at.constData());
        // The retry on the row the list shows.
        m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
        QTest::mouseClick(list->B_Exclui, Qt::LeftButton);
        QVERIFY2(errors().size() == 1, (at + ": " + errors().join(u'/').toUtf8()).constData());
        QVERIFY2(snapshot() == withColours(before, left), at.constData());
        QVERIFY2(query.recordCount() == rows - 1 && !query.updatesPending(), at.constData());
    }
}

void FaultWalksTest::applyUpdatesWalk_data()
{
    QTest::addColumn<bool>("outer");
    QTest::newRow("own-transaction") << false;
    QTest::newRow("joins-outer-transaction") << true;
}

// Several cached changes of one query (two changed rows, a new one, a deleted one)
// applied through the save pattern. A failure at any statement leaves the database
// as it was, rolls the caller's outer transaction back, passes the engine's error
// on and keeps every change cached for the retry.
void FaultWalksTest::applyUpdatesWalk()
{
    QFETCH(bool, outer);
    const QString edited = QStringLiteral("1|Verde Claro;3|Ouro;5|Branco");
    int count = 0;
    for (int n = 0; n == 0 || n <= count; ++n) {
        const QByteArray at = "failing statement " + QByteArray::number(n) + " of " + QByteArray::number(count);
        freshSession();
        db::Query &query = *m_query;
        query.moveTo(1);
        query.edit();
        query.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Verde Claro"));
        query.post();
        query.moveTo(3);
        query.edit();
        query.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Ouro"));
        query.post();
        query.moveTo(2);
        query.deleteRow();
        query.append();
        query.fieldByName(QStringLiteral("ID_COR")).setValue(5);
        query.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("Branco"));
        query.post();
        const QString cached = queryRows();
        db::Database &database = m_fx->db();
        const QString before = snapshot();
        if (outer) {
            database.startTransaction();
            m_fx->run(QStringLiteral("insert into korva_pcp.cor (id_cor, descricao) values (8, 'Cinza')"));
        }
        auto plan = std::make_shared<FaultPlan>();
        if (n > 0)
            plan->failStatement(n);
        database.setFaultPlan(plan);
        QString error;
        auto save = [&] {
            EmTransacao(database, [&] { query.applyUpdates(); });
            query.commitUpdates();
        };
        try {
            save();
        } catch (const db::DatabaseError &e) {
            error = e.message();
        }
        database.setFaultPlan(nullptr);
        QVERIFY2(!database.inTransaction(), at.constData());
        if (n == 0) {
            count = plan->statementsSeen();
            QVERIFY2(count >= 5, qPrintable(QString::number(count))); // four rows and the commit
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(snapshot(), withColours(before, sortedColours(outer ? edited + QStringLiteral(";8|Cinza") : edited)));
            QVERIFY(!query.updatesPending());
            continue;
        }
        QVERIFY2(plan->failuresInjected() == 1, at.constData());
        QVERIFY2(error == failureText(), (at + ": " + error.toUtf8()).constData());
        QVERIFY2(snapshot() == before, at.constData());
        QVERIFY2(query.updatesPending(), at.constData());
        QVERIFY2(queryRows() == cached, (at + ": " + queryRows().toUtf8()).constData());
        save();
        QVERIFY2(snapshot() == withColours(before, sortedColours(edited)), at.constData());
        QVERIFY2(!query.updatesPending() && queryRows() == cached, at.constData());
    }
}

void FaultWalksTest::lostConnectionDuringSave_data()
{
    QTest::addColumn<SavePath>("path");
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<Drop>("drop");
    QTest::newRow("grava-insert-before-save") << SavePath::Grava << true << Drop::BeforeSave;
    QTest::newRow("grava-change-before-save") << SavePath::Grava << false << Drop::BeforeSave;
    QTest::newRow("closing-question-before-save") << SavePath::ClosingYes << false << Drop::BeforeSave;
    QTest::newRow("save-and-new-before-save") << SavePath::SaveAndNew << true << Drop::BeforeSave;
    QTest::newRow("grava-insert-before-commit") << SavePath::Grava << true << Drop::BeforeCommit;
    QTest::newRow("grava-change-before-commit") << SavePath::Grava << false << Drop::BeforeCommit;
}

// The server goes away before the save is pressed, or inside it after the row was
// written: the lost-connection error reaches the handler, nothing is half written,
// the window stays on the typed row, and after the reconnect the next save succeeds.
void FaultWalksTest::lostConnectionDuringSave()
{
    QFETCH(SavePath, path);
    QFETCH(bool, inserting);
    QFETCH(Drop, drop);
    const QString typed = inserting ? QStringLiteral("4|Preto") : QStringLiteral("2|Anil");
    const QString saved = inserting ? kColours + QStringLiteral(";4|Preto") : QStringLiteral("1|Verde;2|Anil;3|Amarelo");
    const SaveRun run = runSave({path, inserting, false}, 0, drop);
    QVERIFY2(run.modalFailures.isEmpty(), qPrintable(run.modalFailures));
    QCOMPARE(run.errors, QStringList{lostText()});
    QVERIFY(!run.inTransaction);
    QCOMPARE(run.tables, run.before);
    QVERIFY(run.open);
    QVERIFY(run.state == State::Edit || run.state == State::Insert);
    QCOMPARE(run.values, typed);
    QCOMPARE(run.boxes, typed);
    QVERIFY(run.pending || run.changed);
    QVERIFY(!run.openAtEnd);
    QCOMPARE(run.finalErrors, run.errors);
    QCOMPARE(run.final, withColours(run.before, sortedColours(saved)));
    QCOMPARE(run.finalState, State::Browse);
    QVERIFY(!run.finalPending);
}

void FaultWalksTest::droppedConnectionWhileIdle_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("title-click-reopens") << "title";
    QTest::newRow("change-button-reads-rights") << "change";
    QTest::newRow("delete-button") << "delete";
}

// The connection goes away while the list waits for the user: its next statement
// fails with the lost-connection text, the window stays usable, and after the
// reconnect the same action works.
void FaultWalksTest::droppedConnectionWhileIdle()
{
    QFETCH(QString, action);
    auto list = openList();
    QVERIFY(list);
    const QString before = snapshot();
    auto plan = std::make_shared<FaultPlan>();
    m_fx->db().setFaultPlan(plan);
    plan->dropConnection();
    QHeaderView *header = list->DBGrid1->horizontalHeader();
    auto act = [&] {
        if (action == QLatin1String("title")) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 4, header->height() / 2));
        } else if (action == QLatin1String("change")) {
            QTest::mouseClick(list->B_Altera, Qt::LeftButton);
        } else {
            list->MainTable.moveTo(2);
            m_fx->ui().messages().scriptAnswer(MessageAnswer::Yes);
            QTest::mouseClick(list->B_Exclui, Qt::LeftButton);
        }
    };
    act();
    QCOMPARE(errors(), QStringList{lostText()});
    QVERIFY(list->isVisible());
    QVERIFY(m_fx->ui().modal().shown().isEmpty()); // no editor on a failed rights read
    QVERIFY(!m_fx->db().inTransaction());
    QCOMPARE(snapshot(), before);
    if (action != QLatin1String("title")) {
        QCOMPARE(list->MainTable.recordCount(), 3);
        QCOMPARE(list->MainTable.state(), State::Browse);
        QVERIFY(!list->MainTable.updatesPending());
    }

    plan->restoreConnection();
    if (action == QLatin1String("change"))
        m_fx->ui().modal().runModal([](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    act();
    m_fx->db().setFaultPlan(nullptr);
    QCOMPARE(errors(), QStringList{lostText()});
    QVERIFY2(m_fx->ui().modal().failures().isEmpty(), qPrintable(m_fx->ui().modal().failures().join(u'\n')));
    QVERIFY(list->MainTable.isActive());
    if (action == QLatin1String("title")) {
        QCOMPARE(list->MainTable.sql().last(), QStringLiteral("ORDER BY \"DESCRICAO\""));
        QCOMPARE(list->MainTable.recordCount(), 3);
        QCOMPARE(list->MainTable.rowValue(0, 1).toString(), QStringLiteral("Amarelo"));
    } else if (action == QLatin1String("change")) {
        QCOMPARE(m_fx->ui().modal().shown(), QStringList{QStringLiteral("F_CorDetalhe")});
        QCOMPARE(snapshot(), before);
    } else {
        QCOMPARE(snapshot(), withColours(before, QStringLiteral("1|Verde;3|Amarelo")));
    }
}

QTEST_MAIN(FaultWalksTest)
#include "tst_faultwalks.moc"
