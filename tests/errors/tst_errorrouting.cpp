/*
 * Follows errors thrown inside guarded() to the window that reports them, at the stages of the
 * module's life. Until DBSync has run, an EKorvaError ends in a plain message box; afterwards it
 * goes to F_Erro, which exists from loading onward and is released by LibExit. An Abort shows
 * nothing. Each test creates the module as a local, so it is gone before cleanup() takes down the
 * connection and the UI services.
 */
#include "Abort.h"
#include "EKorvaError.h"
#include "HandlerGuard.h"
#include "ModuleApplication.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"
#include "SqliteFixture.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"

#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using namespace korva;
using namespace korva::ui;

// Where the module sends errors that escape an event handler, before and after DBSync.
class ErrorRoutingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadCreatesTheErrorDialog();
    void beforeDBSyncAPlainErrorBox();
    void afterDBSyncTheErrorDialog();
    void silentAbortShowsNothing();
    void libExitReleasesTheErrorDialog();

private:
    // DBSync takes the host's connection as an untyped pointer; the address must stay valid while
    // the module uses it, which holds until cleanup() resets m_host.
    void *hostHandle() { return &m_host->connection(); }

    std::unique_ptr<ScriptedUiServices> m_ui;
    std::unique_ptr<test::SqliteFixture> m_host;
};

void ErrorRoutingTest::init()
{
    m_ui = std::make_unique<ScriptedUiServices>();
    m_host = std::make_unique<test::SqliteFixture>();
    m_host->open();
    m_host->db().setHandle(nullptr); // the module's session is the only one on the connection
}

void ErrorRoutingTest::cleanup()
{
    m_host.reset();
    m_ui.reset();
}

void ErrorRoutingTest::loadCreatesTheErrorDialog()
{
    ModuleApplication module;
    QVERIFY(F_Erro);
    QVERIFY(!F_Erro->isVisible());
    QVERIFY(F_Erro->sMensagemTecnica.isEmpty());
}

void ErrorRoutingTest::beforeDBSyncAPlainErrorBox()
{
    ModuleApplication module;
    guarded([] { throw EKorvaError(QStringLiteral("antes do DBSync")); });
    QCOMPARE(m_ui->messages().texts(), QStringList{QStringLiteral("antes do DBSync")});
    QVERIFY(m_ui->modal().shown().isEmpty());
}

void ErrorRoutingTest::afterDBSyncTheErrorDialog()
{
    ModuleApplication module;
    module.DBSync(hostHandle());
    QString shownText;
    m_ui->modal().respond(QDialog::Accepted, [&](QDialog &dialog) {
        shownText = static_cast<TF_Erro &>(dialog).Memo1->toPlainText();
    });

    guarded([] { throw EKorvaError(QStringLiteral("ORA-00001: unique constraint violated")); });

    QCOMPARE(m_ui->modal().shown(), QStringList{QStringLiteral("F_Erro")});
    QCOMPARE(shownText, QStringLiteral("Já existe um registro com os mesmos dados.\nVerifique os valores informados."));
    QVERIFY(m_ui->messages().shown().isEmpty());
    // The module's own handler, as DBSync installed it, goes to the same place.
    m_ui->modal().respond(QDialog::Accepted);
    // Calling the handler directly bypasses guarded(), so this checks the handler object itself.
    // The first step is already spent, hence the second respond().
    module.errorHandler().handle(EKorvaError(QStringLiteral("direto")));
    QCOMPARE(F_Erro->sMensagemTecnica, QStringLiteral("direto"));
}

void ErrorRoutingTest::silentAbortShowsNothing()
{
    ModuleApplication module;
    module.DBSync(hostHandle());
    guarded([] { throw Abort(); });
    QVERIFY(m_ui->modal().shown().isEmpty());
    QVERIFY(m_ui->messages().shown().isEmpty());
}

void ErrorRoutingTest::libExitReleasesTheErrorDialog()
{
    ModuleApplication module;
    module.DBSync(hostHandle());
    // Both globals must be null while the module object is still in scope; its destructor runs
    // after LibExit.
    module.LibExit();
    QVERIFY(!F_Erro);
    QVERIFY(!DataModule_Library);
}

QTEST_MAIN(ErrorRoutingTest)
#include "tst_errorrouting.moc"
