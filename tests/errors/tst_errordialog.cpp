/*
 * Feeds made-up errors to the error dialog's Translate and checks what is shown, what is kept as
 * technical text and which accounting rows remain. No user is needed: a test queues a step with
 * modal().respond(), and the step runs while the dialog is up, inside the Translate call. What a
 * step observes is mostly copied to locals and compared once Translate returns. Errors without the
 * marker CTB_ONLINE open F_Erro; errors with it bring up the list of the session's pending
 * inconsistencies instead, or nothing when there are none.
 */
#include "Abort.h"
#include "EKorvaError.h"
#include "ErrorsFixture.h"
#include "HandlerGuard.h"
#include "MemoryClipboard.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>

using namespace korva;
using namespace korva::ui;

namespace {

// What the user saw in the dialog while it was up.
struct SeenDialog {
    QStringList lines;
    bool visible = false;
};

ScriptedModalService::Action noteDialog(QList<SeenDialog> &seen)
{
    // The list is held by reference and filled later, during Translate, so it must outlive the
    // queued step. The cast is unchecked: queue this step where the next dialog is a TF_Erro.
    return [&seen](QDialog &dialog) {
        const auto &erro = static_cast<const TF_Erro &>(dialog);
        seen << SeenDialog{erro.Memo1->toPlainText().split(u'\n'), erro.isVisible()};
    };
}

} // namespace

class ErrorDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void serverTextShownLineByLine_data();
    void serverTextShownLineByLine();
    void closing_data();
    void closing();
    void copyTechnicalInformation();
    void lowerCaseMarkerTakesTheDialogBranch();
    void accountingErrorWithoutInconsistencies();
    void accountingErrorWithInconsistencies();
    void accountingFailureStillClearsTheTable();
    void failingMessageQueryShowsTheRawText();
    void secondErrorIsShownAfterTheFirst();
    void silentAbortThroughTheGuardShowsNothing();

private:
    // Built anew for each test function and each data row, so rows, queued steps and technical
    // text of one case do not reach the next.
    std::unique_ptr<test::ErrorsFixture> m_fixture;
};

void ErrorDialogTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void ErrorDialogTest::init()
{
    m_fixture = std::make_unique<test::ErrorsFixture>();
}

void ErrorDialogTest::cleanup()
{
    // Must happen before the next init(): assigning over a live fixture would run the old
    // destructor after the new constructor, and so null the F_Erro just set.
    m_fixture.reset();
}

void ErrorDialogTest::layout()
{
    const TF_Erro &erro = m_fixture->dialog();
    QCOMPARE(erro.objectName(), QStringLiteral("F_Erro"));
    QCOMPARE(erro.windowTitle(), QStringLiteral("Mensagem"));
    QVERIFY(erro.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(erro.size(), QSize(479, 208));
    QCOMPARE(erro.Memo1->geometry(), QRect(159, 71, 305, 90));
    QVERIFY(erro.Memo1->isReadOnly());
    QCOMPARE(erro.Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
    QCOMPARE(erro.SpeedButton1->geometry(), QRect(270, 169, 100, 25));
    QCOMPARE(erro.SpeedButton1->text(), QStringLiteral("&OK"));
    QCOMPARE(erro.Image1->geometry(), QRect(0, 0, 479, 208));
    QCOMPARE(erro.Image1->pixmap().size(), QSize(479, 208));
    QCOMPARE(erro.Image2->geometry(), QRect(164, 14, 53, 57));
    QCOMPARE(erro.Image2->pixmap().size(), QSize(53, 57));
    QCOMPARE(erro.PopupMenu1->actions(), (QList<QAction *>{erro.Copiarinformaestcnicas1, erro.Fechar1}));
    QCOMPARE(erro.Copiarinformaestcnicas1->text(), QStringLiteral("Copiar informações técnicas"));
    QCOMPARE(erro.Fechar1->text(), QStringLiteral("Fechar"));
    QCOMPARE(erro.Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
}

void ErrorDialogTest::serverTextShownLineByLine_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two-lines-from-the-server")
        << QStringLiteral("ORA-00001: unique constraint (KORVA_PCP.PK_FICHA) violated")
        << QStringList{QStringLiteral("Já existe um registro com os mesmos dados."),
                       QStringLiteral("Verifique os valores informados.")};
    QTest::newRow("own-pattern-three-lines") << QStringLiteral("ORA-20777: pedido bloqueado")
                                             << QStringList{QStringLiteral("Pedido bloqueado."), QString(),
                                                            QStringLiteral("Procure o setor comercial.")};
    QTest::newRow("no-pattern-gives-the-raw-text")
        << QStringLiteral("falha sem padrão conhecido") << QStringList{QStringLiteral("falha sem padrão conhecido")};
}

void ErrorDialogTest::serverTextShownLineByLine()
{
    QFETCH(QString, raw);
    QFETCH(QStringList, lines);
    // Inserted for every data row, though one text fits it: ORA-20777: pedido bloqueado matches
    // %ORA-20777%, and the double line break in the message becomes the empty middle line.
    m_fixture->addMessagePattern(1, QStringLiteral("%ORA-20777%"),
                                 QStringLiteral("Pedido bloqueado.\n\nProcure o setor comercial."));
    QList<SeenDialog> seen;
    m_fixture->ui().modal().respond(QDialog::Accepted, noteDialog(seen));

    m_fixture->dialog().Translate(nullptr, EKorvaError(raw));

    QCOMPARE(m_fixture->ui().modal().shown(), QStringList{QStringLiteral("F_Erro")});
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen[0].visible);
    QCOMPARE(seen[0].lines, lines);
    // The plain text shows a line break inside a paragraph and a new paragraph alike, so the block
    // count is what proves that each line is its own paragraph.
    QCOMPARE(m_fixture->dialog().Memo1->document()->blockCount(), lines.size());
    QCOMPARE(m_fixture->dialog().sMensagemTecnica, raw);
    // The dialog is hidden, not destroyed, so its memo and technical text can still be read after
    // the call.
    QVERIFY(!m_fixture->dialog().isVisible());
}

void ErrorDialogTest::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("ok-button") << QStringLiteral("ok") << true;
    QTest::newRow("fechar-menu-item") << QStringLiteral("fechar") << true;
    QTest::newRow("enter-in-the-text") << QStringLiteral("enter") << true;
    QTest::newRow("escape-does-nothing") << QStringLiteral("escape") << false;
}

void ErrorDialogTest::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);
    bool openAfter = true;
    int resultAfter = -1;
    // Left open, the scripted step closes it with a result the dialog never sets.
    const int leftOpen = 77;
    m_fixture->ui().modal().respond(leftOpen, [&](QDialog &dialog) {
        auto &erro = static_cast<TF_Erro &>(dialog);
        // A shortcut such as Return on Fechar1 is matched only in the active window, so the window
        // is activated and the text box focused before any input.
        QApplication::setActiveWindow(&erro);
        // A failure here leaves the lambda, not the test: Translate still finishes, and the checks
        // below see the start values true and -1.
        QVERIFY(QTest::qWaitForWindowActive(&erro));
        erro.Memo1->setFocus();
        if (how == QLatin1String("ok"))
            erro.SpeedButton1->click();
        else if (how == QLatin1String("fechar"))
            erro.Fechar1->trigger();
        else if (how == QLatin1String("enter"))
            QTest::keyClick(erro.Memo1, Qt::Key_Return);
        else
            QTest::keyClick(erro.Memo1, Qt::Key_Escape);
        // Read inside the step, before a dialog still open is closed with 77; after Translate it
        // would look closed in both cases.
        openAfter = erro.isVisible();
        resultAfter = erro.result();
    });

    m_fixture->dialog().Translate(nullptr, EKorvaError(QStringLiteral("qualquer")));

    QCOMPARE(openAfter, !closes);
    if (closes)
        QCOMPARE(resultAfter, int(QDialog::Accepted));
    QCOMPARE(m_fixture->dialog().result(), closes ? int(QDialog::Accepted) : leftOpen);
}

void ErrorDialogTest::copyTechnicalInformation()
{
    const QString raw = QStringLiteral("ORA-00001: unique constraint (KORVA_PCP.PK_FICHA) violated");
    m_fixture->ui().modal().respond(QDialog::Accepted,
                                    ScriptedModalService::triggerAction(QStringLiteral("Copiarinformaestcnicas1")));

    m_fixture->dialog().Translate(nullptr, EKorvaError(raw));

    // Two empty lines separate the shown text from the raw server text, and the raw text ends with
    // a line break as well. The text is read from the scripted clipboard, not the system's.
    QCOMPARE(m_fixture->ui().clipboard().text(),
             QStringLiteral("****** Mensagem Exibida ******\n"
                            "Já existe um registro com os mesmos dados.\n"
                            "Verifique os valores informados.\n"
                            "\n"
                            "\n"
                            "****** Mensagem Técnica ******\n")
                 + raw + QStringLiteral("\n"));
}

void ErrorDialogTest::lowerCaseMarkerTakesTheDialogBranch()
{
    const qint64 sessao = m_fixture->sessionId();
    m_fixture->addPending(sessao, 15, QStringLiteral("NF Entrada"), QDate(2025, 3, 5), QStringLiteral("Conta"));
    // The marker in lower case does not count as CTB_ONLINE, because the comparison is case
    // sensitive. The pending row of this session gives the accounting branch something to move,
    // had it been taken.
    const QString raw = QStringLiteral("ORA-20100: ctb_online: lançamento rejeitado");
    QList<SeenDialog> seen;
    m_fixture->ui().modal().respond(QDialog::Accepted, noteDialog(seen));

    m_fixture->dialog().Translate(nullptr, EKorvaError(raw));

    QCOMPARE(m_fixture->ui().modal().shown(), QStringList{QStringLiteral("F_Erro")});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].lines, QStringList{raw});
    QCOMPARE(m_fixture->dialog().sMensagemTecnica, raw);
    // Nothing of the accounting branch ran.
    QCOMPARE(m_fixture->count(QStringLiteral("korva_fis.inconsistencia_contabilizacao")), 0);
    QCOMPARE(m_fixture->count(QStringLiteral("korva_fis.inconsistencia_pendente")), 1);
}

void ErrorDialogTest::accountingErrorWithoutInconsistencies()
{
    m_fixture->dialog().sMensagemTecnica = QStringLiteral("anterior");
    // The session id plus one stands for another session's run: a row exists, but it is not ours,
    // so the error counts as having no inconsistencies.
    m_fixture->addPending(m_fixture->sessionId() + 1, 90, QStringLiteral("NF Saída"), QDate(2025, 3, 5),
                          QStringLiteral("De outra sessão"));

    // No step is queued, so an attempt to show a window would throw std::logic_error, as
    // accountingFailureStillClearsTheTable relies on.
    m_fixture->dialog().Translate(nullptr, EKorvaError(QStringLiteral("ORA-20001: CTB_ONLINE - erro na contabilização")));

    QVERIFY(m_fixture->ui().modal().shown().isEmpty());
    QVERIFY(m_fixture->ui().messages().shown().isEmpty());
    QCOMPARE(m_fixture->count(QStringLiteral("korva_fis.inconsistencia_contabilizacao")), 0);
    QCOMPARE(m_fixture->count(QStringLiteral("korva_fis.inconsistencia_pendente")), 1); // the other session's
    QCOMPARE(m_fixture->dialog().sMensagemTecnica, QStringLiteral("anterior"));
    QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
}

void ErrorDialogTest::accountingErrorWithInconsistencies()
{
    const qint64 sessao = m_fixture->sessionId();
    // Inserted as 15, 16, 14 so that insertion order cannot pass for sorting. Expected is 14 (4
    // March), then on 5 March 16 (Duplicata) before 15 (NF Entrada); 90 belongs to another session
    // and is left out.
    m_fixture->addPending(sessao, 15, QStringLiteral("NF Entrada"), QDate(2025, 3, 5), QStringLiteral("Conta contábil"));
    m_fixture->addPending(sessao, 16, QStringLiteral("Duplicata"), QDate(2025, 3, 5), QStringLiteral("Histórico"));
    m_fixture->addPending(sessao, 14, QStringLiteral("Cheque"), QDate(2025, 3, 4), QStringLiteral("Banco"));
    m_fixture->addPending(sessao + 1, 90, QStringLiteral("NF Saída"), QDate(2025, 3, 5), QStringLiteral("Outra"));
    QPointer<QDialog> shownForm;
    QStringList keys;
    QString footer;
    int rowsWhileShown = -1;
    m_fixture->ui().modal().respond(QDialog::Rejected, [&](QDialog &dialog) {
        auto &form = static_cast<TF_ProcessarContabilizacaoInconsistencia &>(dialog);
        shownForm = &form;
        QCOMPARE(F_ProcessarContabilizacaoInconsistencia, &form);
        // Column 2 is the key, after company and date.
        for (int row = 0; row < form.cxGrid1->model()->rowCount(); ++row)
            keys << form.cxGrid1->model()->index(row, 2).data().toString();
        footer = form.cxGrid1->footerText(0);
        // The rows are in this table while the list is up, so they are counted here; after
        // Translate it is empty again.
        rowsWhileShown = m_fixture->count(QStringLiteral("korva_fis.inconsistencia_contabilizacao"));
        form.B_Sair->click();
    });

    m_fixture->dialog().Translate(nullptr, EKorvaError(QStringLiteral("ORA-20001: CTB_ONLINE - erro na contabilização")));

    QCOMPARE(m_fixture->ui().modal().shown(), QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
    QCOMPARE(keys, (QStringList{QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("15")})); // by date, kind
    QCOMPARE(footer, QStringLiteral("Total:3"));
    QCOMPARE(rowsWhileShown, 3);
    QCOMPARE(m_fixture->count(QStringLiteral("korva_fis.inconsistencia_contabilizacao")), 0);
    QCOMPARE(m_fixture->count(QStringLiteral("korva_fis.inconsistencia_pendente")), 1);
    QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
    QVERIFY(shownForm); // released, gone once pending events are handled
    // No event loop runs here to carry out the pending deletion, so the deferred delete is sent by
    // type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shownForm);
}

void ErrorDialogTest::accountingFailureStillClearsTheTable()
{
    m_fixture->addPending(m_fixture->sessionId(), 15, QStringLiteral("NF Entrada"), QDate(2025, 3, 5),
                          QStringLiteral("Conta"));
    // No scripted step: showing the list fails.
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             m_fixture->dialog().Translate(nullptr, EKorvaError(QStringLiteral("CTB_ONLINE"))));

    // Both tables are empty: the row had already left the pending table when showing failed, and
    // the result table was cleared although the exception escaped Translate.
    QCOMPARE(m_fixture->count(QStringLiteral("korva_fis.inconsistencia_contabilizacao")), 0);
    QCOMPARE(m_fixture->count(QStringLiteral("korva_fis.inconsistencia_pendente")), 0);
    QVERIFY(!F_ProcessarContabilizacaoInconsistencia);
}

void ErrorDialogTest::failingMessageQueryShowsTheRawText()
{
    // The quotes make the dot part of one table name instead of a schema separator. The same raw
    // text is translated in serverTextShownLineByLine, so the missing table alone explains the raw
    // output here.
    QSqlQuery drop(m_fixture->session().connection());
    QVERIFY2(drop.exec(QStringLiteral("DROP TABLE \"korva.mensagem_erro\"")), qPrintable(drop.lastError().text()));
    const QString raw = QStringLiteral("ORA-00001: unique constraint (KORVA_PCP.PK_FICHA) violated");
    QList<SeenDialog> seen;
    m_fixture->ui().modal().respond(QDialog::Accepted, noteDialog(seen));

    m_fixture->dialog().Translate(nullptr, EKorvaError(raw));

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].lines, QStringList{raw});
    QCOMPARE(m_fixture->dialog().sMensagemTecnica, raw);
}

void ErrorDialogTest::secondErrorIsShownAfterTheFirst()
{
    QList<SeenDialog> seen;
    QStringList technicalWhileShown;
    TF_Erro &erro = m_fixture->dialog();
    m_fixture->ui().modal().respond(QDialog::Accepted, [&](QDialog &dialog) {
        noteDialog(seen)(dialog);
        // The copy command fails while the dialog is up.
        guarded([] { throw EKorvaError(QStringLiteral("segundo erro")); });
        // Still the first text: a nested Translate that went ahead at once would have overwritten
        // it. The second error waits until the first dialog has closed and then uses the second
        // queued step.
        technicalWhileShown << erro.sMensagemTecnica;
    });
    m_fixture->ui().modal().respond(QDialog::Accepted, noteDialog(seen));
    m_fixture->ui().services().setErrorHandler([&](const std::exception &e) { erro.Translate(nullptr, e); });

    erro.Translate(nullptr, EKorvaError(QStringLiteral("primeiro erro")));

    QCOMPARE(m_fixture->ui().modal().shown(), QStringList({QStringLiteral("F_Erro"), QStringLiteral("F_Erro")}));
    QCOMPARE(m_fixture->ui().modal().pendingSteps(), 0);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].lines, QStringList{QStringLiteral("primeiro erro")});
    QCOMPARE(technicalWhileShown, QStringList{QStringLiteral("primeiro erro")});
    QCOMPARE(seen[1].lines, QStringList{QStringLiteral("segundo erro")});
    QCOMPARE(erro.sMensagemTecnica, QStringLiteral("segundo erro"));
}

void ErrorDialogTest::silentAbortThroughTheGuardShowsNothing()
{
    TF_Erro &erro = m_fixture->dialog();
    m_fixture->ui().services().setErrorHandler([&](const std::exception &e) { erro.Translate(nullptr, e); });
    // Queued before both errors: had the Abort opened the dialog, the step would be spent and
    // shown() would not be empty.
    m_fixture->ui().modal().respond(QDialog::Accepted);

    guarded([] { throw Abort(); });
    QVERIFY(m_fixture->ui().modal().shown().isEmpty());
    QVERIFY(m_fixture->ui().messages().shown().isEmpty());

    // An ordinary error on the same route does open the dialog, so the silence above is due to
    // Abort and not to a missing handler.
    guarded([] { throw EKorvaError(QStringLiteral("não é silencioso")); });
    QCOMPARE(m_fixture->ui().modal().shown(), QStringList{QStringLiteral("F_Erro")});
    QCOMPARE(erro.sMensagemTecnica, QStringLiteral("não é silencioso"));
}

QTEST_MAIN(ErrorDialogTest)
#include "tst_errordialog.moc"
