// korva-host's own start-up code with its real event loop, as ./run.sh starts it (no
// --modal); the module's windows are driven by clicks and keys from inside that loop.
#include "Database.h"
#include "DatabaseFixture.h"
#include "HostOptions.h"
#include "HostProgram.h"
#include "ModalAnswers.h"
#include "SkipOrFail.h"
#include "Story.h"
#include "TechnicalSheetData.h"
#include "TestEngine.h"
#include "UserInput.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace userinput;

// One test function holds the whole run, because runHost() blocks until the host ends. The steps
// are therefore queued as timers beforehand and act from inside the host's loop, and m_done
// records which of them were reached.
class HostProgramTest : public QObject {
    Q_OBJECT

private slots:
    void theProgramLivesAsLongAsTheList();

private:
    void inHostLoop(QObject &context, const QString &name, const std::function<void()> &step);

    Story m_story;
    // The steps that ran, in order.
    QStringList m_done;
};

// The step runs once the host waits in its own loop; events processed before that
// (while the module starts) pass it on.
void HostProgramTest::inHostLoop(QObject &context, const QString &name, const std::function<void()> &step)
{
    // loopLevel() is 0 while events are merely being processed outside exec(), and then the step
    // queues itself again. `name` and `step` are copied because the caller's arguments are gone
    // when the timer fires, and destroying `context` cancels the timer.
    QTimer::singleShot(0, &context, [this, &context, name, step] {
        if (QThread::currentThread()->loopLevel() == 0) {
            inHostLoop(context, name, step);
            return;
        }
        // Steps are numbered by what has already run: with one name in m_done the next is step 2.
        m_story.begin(int(m_done.size()) + 1, name, QStringLiteral("TF_FichaTecnica"));
        m_story.run(step);
        m_done << name;
    });
}

void HostProgramTest::theProgramLivesAsLongAsTheList()
{
    KORVA_REQUIRE_ENGINE(korva::test::testEngine());
    korva::test::DatabaseFixture database;
    try {
        database.open();
        korva::test::loadTechnicalSheetData(database.db());
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
    database.db().setHandle(nullptr);
    const korva::host::HostOptions options = korva::host::parseHostOptions(
        {QStringLiteral("korva-host"), QStringLiteral("--database"), database.uri(), QStringLiteral("--user"),
         QStringLiteral("ana"), QStringLiteral("--library"), QStringLiteral(KORVA_MODULE_LIBRARY)},
        QString());

    m_story = Story();
    m_done.clear();
    ModalAnswers answers(m_story);
    QObject steps; // a step still waiting when the host has ended goes with it
    // click() returns after the editor has closed, so the check sees the list as the editor left
    // it. The editor's answer has to be registered before this is called.
    const auto openAndLeaveEditor = [&](const QString &how) {
        QDialog &list = topLevel(QStringLiteral("F_FichaTecnica"));
        activate(list);
        click(list, QStringLiteral("B_Altera"));
        m_story.check(list.isVisible(), QStringLiteral("the list closed with the editor (%1)").arg(how));
    };
    inHostLoop(steps, QStringLiteral("open a sheet and leave with Sair"), [&] {
        answers.expect(QStringLiteral("F_FichaTecnicaDetalhe"), [](QDialog &editor) { click(editor, QStringLiteral("B_Sair")); });
        openAndLeaveEditor(QStringLiteral("Sair"));
        // Queued only now, with the editor closed. A timer set together with the first step would
        // fire inside the editor's own loop, where loopLevel() is above 0 too, and the second step
        // would start with the first editor still open.
        inHostLoop(steps, QStringLiteral("open it again and leave with Escape"), [&] {
            answers.expect(QStringLiteral("F_FichaTecnicaDetalhe"), [](QDialog &editor) {
                QWidget *focused = QApplication::focusWidget();
                if (!focused || focused->window() != &editor)
                    throw std::runtime_error("no control of the editor has the focus");
                // Escape goes to the focused control and not to the dialog itself, so a control
                // that kept the key for itself would show up here.
                pressKey(*focused, Qt::Key_Escape);
            });
            openAndLeaveEditor(QStringLiteral("Escape"));
            inHostLoop(steps, QStringLiteral("close the list"),
                       [] { click(topLevel(QStringLiteral("F_FichaTecnica")), QStringLiteral("B_Sair")); });
        });
    });

    // A value other than the 0 expected below.
    int status = -1;
    try {
        status = korva::host::runHost(options);
    } catch (const std::exception &error) {
        QFAIL(qPrintable(QStringLiteral("the host failed: ") + QString::fromUtf8(error.what())));
    }

    QVERIFY2(!m_story.failed(), qPrintable(m_story.failures()));
    // A host that ended too early would drop the waiting steps without any fault in the story; the
    // list of names that ran exposes that.
    QCOMPARE(m_done, (QStringList{QStringLiteral("open a sheet and leave with Sair"),
                                  QStringLiteral("open it again and leave with Escape"), QStringLiteral("close the list")}));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(status, 0);
    for (const QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName() + QStringLiteral(" is still shown")));
}

QTEST_MAIN(HostProgramTest)
#include "tst_hostprogram.moc"
