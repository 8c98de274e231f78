/*
 * Checks the layer through which windows talk to the user: message boxes, modal windows, file
 * dialogs, clipboard, desktop and busy cursor, and the guard that turns an exception into a
 * report. Most tests create a ScriptedUiServices, which is what UiServices::current() returns
 * while it lives; they queue answers first, run the call, then read what was recorded. The tests
 * of the real message box and file dialogs build a plain UiServices and replace only its modal
 * service, so that real widgets are driven without a user. Answers are used up in the order they
 * were queued.
 */
#include "Abort.h"
#include "BusyCursor.h"
#include "DatabaseError.h"
#include "HandlerGuard.h"
#include "MemoryClipboard.h"
#include "MessageBoxService.h"
#include "ModalService.h"
#include "OpenFileDialog.h"
#include "QtTranslation.h"
#include "RecordingDesktop.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageService.h"
#include "ScriptedModalService.h"
#include "ScriptedUiServices.h"
#include "UiServices.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace korva::ui;

// QTest::addColumn accepts only types known to Qt's meta-object system, and the data tables below
// have columns of both enums. The macro has to stand outside any namespace, with the full name of
// the type.
Q_DECLARE_METATYPE(korva::ui::MessageButtons)
Q_DECLARE_METATYPE(korva::ui::MessageAnswer)

namespace {

// A small dialog with an edit box and OK / Cancel, as the module's windows have.
class SampleDialog : public QDialog {
public:
    SampleDialog()
    {
        // The modal double records a window under its object name; the tests compare shown() with
        // this text.
        setObjectName(QStringLiteral("F_Sample"));
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit1"));
        auto *ok = new QPushButton(QStringLiteral("&OK"), this);
        // ScriptedModalService::clickButton finds a button by this object name, not by its
        // caption.
        ok->setObjectName(QStringLiteral("B_OK"));
        auto *cancel = new QPushButton(QStringLiteral("&Cancela"), this);
        cancel->setObjectName(QStringLiteral("B_Cancela"));
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        // The two buttons are what gives the dialog its result: a click on OK ends it with
        // Accepted, one on Cancela with Rejected.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    // Owned by the dialog as its child, and public so that a test can read the typed text after
    // the dialog has closed.
    QLineEdit *edit;
};

// Receiver for the form of connectGuarded that takes a member function. It needs no Q_OBJECT,
// since connections to member pointers do not look slots up by name.
class Clicker : public QObject {
public:
    void fail() { throw std::runtime_error("member handler failed"); }
    void takeValue(int v) { value = v; }
    int value = 0;
};

} // namespace

class UiServicesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void scriptedMessagesAnswerAndRecordInOrder();
    void unansweredQuestionIsAFaultOfTheTest_data();
    void unansweredQuestionIsAFaultOfTheTest();

    void guardRoutesErrors_data();
    void guardRoutesErrors();
    void guardShowsAPlainErrorBoxByDefault();
    void failingErrorHandlerDoesNotEscape();
    void noExceptionLeavesASignalHandler();
    void guardedConnectionPassesTheSignalsArguments();

    void modalRespondRunsTheActionWithoutALoop();
    void modalRespondClosesAWindowLeftOpen();
    void modalRunModalRunsTheRealLoop();
    void modalWindowLeftOpenByItsActionIsRejected();
    void unscriptedModalWindowThrows();

    void realMessageBoxReturnsTheClickedButton_data();
    void realMessageBoxReturnsTheClickedButton();
    void realFileDialogGoesThroughTheModalService();

    void saveDialogsAddTheSuffix();
    void installationsNestAndRestore();
    void otherDoublesRecord();
    void busyCursorIsRestoredOnEveryWayOut();
};

void UiServicesTest::initTestCase()
{
    // The default locale belongs to the process, so what is set here before the first test holds
    // for all the tests after it.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Only the questions use up answers; information, warning and error pass without one. The first
// confirm takes Yes and is true, the YesNoCancel question takes Cancel, and the second confirm
// takes No and is false, which leaves nothing pending.
void UiServicesTest::scriptedMessagesAnswerAndRecordInOrder()
{
    ScriptedUiServices doubles;
    MessageService &messages = doubles.services().messages();
    doubles.messages().scriptAnswer(MessageAnswer::Yes);
    doubles.messages().scriptAnswer(MessageAnswer::Cancel);
    doubles.messages().scriptAnswer(MessageAnswer::No);

    messages.information(QStringLiteral("Registro gravado"));
    QVERIFY(messages.confirm(QStringLiteral("Deseja excluir?")));
    messages.warning(QStringLiteral("Material não Encontrado!"));
    QCOMPARE(messages.show(MessageKind::Confirmation, QStringLiteral("Gravar alterações?"), MessageButtons::YesNoCancel),
             MessageAnswer::Cancel);
    QVERIFY(!messages.confirm(QStringLiteral("Deseja mover este item?")));
    messages.error(QStringLiteral("Operação não permitida!"));

    QCOMPARE(doubles.messages().texts(),
             QStringList({QStringLiteral("Registro gravado"), QStringLiteral("Deseja excluir?"),
                          QStringLiteral("Material não Encontrado!"), QStringLiteral("Gravar alterações?"),
                          QStringLiteral("Deseja mover este item?"), QStringLiteral("Operação não permitida!")}));
    // The entries stand in the order of the calls, messages and questions together, so index 3 is
    // the YesNoCancel question although it is only the second one asked.
    const QList<ShownMessage> &shown = doubles.messages().shown();
    QCOMPARE(shown[0].kind, MessageKind::Information);
    QCOMPARE(shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(shown[1].kind, MessageKind::Confirmation);
    QCOMPARE(shown[1].buttons, MessageButtons::YesNo);
    QCOMPARE(shown[1].answer, MessageAnswer::Yes);
    QCOMPARE(shown[2].kind, MessageKind::Warning);
    QCOMPARE(shown[3].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(shown[4].answer, MessageAnswer::No);
    QCOMPARE(shown[5].kind, MessageKind::Error);
    QCOMPARE(doubles.messages().pendingAnswers(), 0);
}

void UiServicesTest::unansweredQuestionIsAFaultOfTheTest_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<MessageAnswer>("answer");
    // With nothing scripted the answer column is not read; the Yes only fills the row.
    QTest::newRow("no-script") << MessageButtons::YesNo << false << MessageAnswer::Yes;
    // The scripted answer has to be one the buttons offer: Cancel is no answer to a YesNo
    // question, nor is Ok to a YesNoCancel one.
    QTest::newRow("cancel-for-yes-no") << MessageButtons::YesNo << true << MessageAnswer::Cancel;
    QTest::newRow("ok-for-a-question") << MessageButtons::YesNoCancel << true << MessageAnswer::Ok;
}

void UiServicesTest::unansweredQuestionIsAFaultOfTheTest()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(bool, scripted);
    QFETCH(MessageAnswer, answer);
    ScriptedMessageService messages;
    if (scripted)
        messages.scriptAnswer(answer);
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             messages.show(MessageKind::Confirmation, QStringLiteral("Continuar?"), buttons));
    // The question is recorded even though show() throws, so a failing test can still tell which
    // text was left without an answer.
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Continuar?")});
}

void UiServicesTest::guardRoutesErrors_data()
{
    // The first column is a label that guardRoutesErrors turns into a throw; the second lists the
    // texts the error handler must have received, empty where it must not be called.
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QStringList>("handled");
    QTest::newRow("abort") << "abort" << QStringList();
    QTest::newRow("runtime-error") << "runtime" << QStringList{QStringLiteral("falhou")};
    QTest::newRow("database-error") << "database" << QStringList{QStringLiteral("ORA-00001: unique constraint")};
    // An int carries no what(), so the guard itself has to supply a text and pass the handler a
    // std::exception in its place.
    QTest::newRow("not-an-exception") << "int" << QStringList{QStringLiteral("Unknown error")};
    QTest::newRow("nothing") << "none" << QStringList();
}

void UiServicesTest::guardRoutesErrors()
{
    QFETCH(QString, thrown);
    QFETCH(QStringList, handled);
    ScriptedUiServices doubles;
    QStringList seen;
    // Once a handler is set, the guard calls it instead of showing a box. It collects the texts so
    // that both the number of calls and their content can be compared.
    doubles.services().setErrorHandler([&](const std::exception &e) { seen << QString::fromUtf8(e.what()); });
    bool after = false;
    guarded([&] {
        if (thrown == QLatin1String("abort"))
            throw Abort();
        if (thrown == QLatin1String("runtime"))
            throw std::runtime_error("falhou");
        if (thrown == QLatin1String("database"))
            throw korva::db::DatabaseError(QStringLiteral("ORA-00001: unique constraint"));
        if (thrown == QLatin1String("int"))
            throw 42;
        // Reached only when nothing was thrown, which shows that the guard ends the guarded
        // function at the throw and does not resume it.
        after = true;
    });
    QCOMPARE(seen, handled);
    QCOMPARE(after, thrown == QLatin1String("none"));
    QVERIFY(doubles.messages().shown().isEmpty()); // the installed handler replaced the box
}

// With no handler set, the guard reports through the message service with the text of what(). The
// Abort that follows must add nothing, hence one box after two throws.
void UiServicesTest::guardShowsAPlainErrorBoxByDefault()
{
    ScriptedUiServices doubles;
    guarded([] { throw std::runtime_error("Tabela inexistente"); });
    guarded([] { throw Abort(); });
    QCOMPARE(doubles.messages().shown().size(), 1);
    QCOMPARE(doubles.messages().shown()[0].kind, MessageKind::Error);
    QCOMPARE(doubles.messages().shown()[0].text, QStringLiteral("Tabela inexistente"));
}

void UiServicesTest::failingErrorHandlerDoesNotEscape()
{
    ScriptedUiServices doubles;
    doubles.services().setErrorHandler([](const std::exception &) { throw std::runtime_error("handler broke"); });
    // Announces the one critical message expected; the test fails if it does not appear word for
    // word. It names both errors, the one from the handler and the one being reported, so that the
    // first is not lost.
    QTest::ignoreMessage(QtCriticalMsg, "Unhandled error: handler broke (while reporting: first)");
    guarded([] { throw std::runtime_error("first"); });
    // An abort raised by the handler itself is silent too.
    doubles.services().setErrorHandler([](const std::exception &) { throw Abort(); });
    guarded([] { throw std::runtime_error("second"); });
    // A handler that fails does not make the guard fall back on the message box, neither after the
    // error nor after the abort.
    QVERIFY(doubles.messages().shown().isEmpty());
}

// Qt does not support exceptions that pass through its signal delivery, so connectGuarded has to
// stop them inside the handler. Both its forms are tried, a function with a context object and a
// member function of a receiver. The connections are direct, so the errors are recorded by the
// time mouseClick returns.
void UiServicesTest::noExceptionLeavesASignalHandler()
{
    ScriptedUiServices doubles;
    QWidget window;
    auto *lambdaButton = new QPushButton(QStringLiteral("a"), &window);
    auto *memberButton = new QPushButton(QStringLiteral("b"), &window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(lambdaButton);
    window.layout()->addWidget(memberButton);
    Clicker clicker;
    connectGuarded(lambdaButton, &QPushButton::clicked, &window, [] { throw std::runtime_error("lambda handler failed"); });
    connectGuarded(memberButton, &QPushButton::clicked, &clicker, &Clicker::fail);
    window.show();
    QTest::mouseClick(lambdaButton, Qt::LeftButton);
    QTest::mouseClick(memberButton, Qt::LeftButton);
    QCOMPARE(doubles.messages().texts(),
             QStringList({QStringLiteral("lambda handler failed"), QStringLiteral("member handler failed")}));
}

void UiServicesTest::guardedConnectionPassesTheSignalsArguments()
{
    ScriptedUiServices doubles;
    QSpinBox spin;
    Clicker clicker;
    int fromLambda = 0;
    connectGuarded(&spin, &QSpinBox::valueChanged, &spin, [&](int v) { fromLambda = v; });
    connectGuarded(&spin, &QSpinBox::valueChanged, &clicker, &Clicker::takeValue);
    // A new spin box stands at 0 and emits valueChanged only on a real change, so the value set
    // must differ from 0 and lie within the default range of 0 to 99.
    spin.setValue(7);
    QCOMPARE(fromLambda, 7);
    QCOMPARE(clicker.value, 7);
}

void UiServicesTest::modalRespondRunsTheActionWithoutALoop()
{
    ScriptedUiServices doubles;
    // The result given to respond() counts only for a window its action leaves open. Here the
    // click on OK closes the dialog first, so exec returns Accepted; Rejected was passed to make
    // the two distinguishable.
    doubles.modal().respond(QDialog::Rejected, [](QDialog &d) {
        QTest::keyClicks(d.findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("abc"));
        ScriptedModalService::clickButton(QStringLiteral("B_OK"))(d);
    });
    SampleDialog dialog;
    QCOMPARE(UiServices::current().modal().exec(dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.edit->text(), QStringLiteral("abc"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(doubles.modal().shown(), QStringList{QStringLiteral("F_Sample")});
}

void UiServicesTest::modalRespondClosesAWindowLeftOpen()
{
    ScriptedUiServices doubles;
    // Accepted is 1 and Rejected is 0, so a result of 5 can only be the scripted one. With no
    // action given, the double itself has to close the window.
    doubles.modal().respond(5);
    SampleDialog dialog;
    QCOMPARE(UiServices::current().modal().exec(dialog), 5);
    QVERIFY(!dialog.isVisible());
}

void UiServicesTest::modalRunModalRunsTheRealLoop()
{
    ScriptedUiServices doubles;
    bool wasModal = false;
    // Unlike respond(), runModal() goes through the dialog's own modal loop, and the action runs
    // inside it. That is why modality and visibility are read in the action: after exec the window
    // is closed again.
    doubles.modal().runModal([&](QDialog &d) {
        wasModal = d.isModal() && d.isVisible();
        ScriptedModalService::clickButton(QStringLiteral("B_Cancela"))(d);
    });
    SampleDialog dialog;
    QCOMPARE(UiServices::current().modal().exec(dialog), int(QDialog::Rejected));
    QVERIFY(wasModal);
    QVERIFY(doubles.modal().failures().isEmpty());
}

// An action that does not close its window must not hang the test, so the window is rejected and a
// failure is noted. The first action gives one entry. The second gives two, since the missing
// button is noted and the window is still open afterwards, which makes three.
void UiServicesTest::modalWindowLeftOpenByItsActionIsRejected()
{
    ScriptedUiServices doubles;
    doubles.modal().runModal([](QDialog &) {});
    doubles.modal().runModal(ScriptedModalService::clickButton(QStringLiteral("B_Nada")));
    SampleDialog dialog;
    QCOMPARE(UiServices::current().modal().exec(dialog), int(QDialog::Rejected));
    QCOMPARE(UiServices::current().modal().exec(dialog), int(QDialog::Rejected));
    const QStringList failures = doubles.modal().failures();
    QCOMPARE(failures.size(), 3);
    QVERIFY(failures[0].contains(QStringLiteral("left open")));
    QVERIFY(failures[1].contains(QStringLiteral("no button B_Nada")));
}

void UiServicesTest::unscriptedModalWindowThrows()
{
    ScriptedUiServices doubles;
    SampleDialog dialog;
    QVERIFY_THROWS_EXCEPTION(std::logic_error, UiServices::current().modal().exec(dialog));
    // The window is recorded before the exception, so its name is known even though no script was
    // waiting for it.
    QCOMPARE(doubles.modal().shown(), QStringList{QStringLiteral("F_Sample")});
}

void UiServicesTest::realMessageBoxReturnsTheClickedButton_data()
{
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<int>("clicked"); // a QMessageBox::StandardButton, or 0 to close the box
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("ok") << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok;
    QTest::newRow("yes") << MessageButtons::YesNo << int(QMessageBox::Yes) << MessageAnswer::Yes;
    QTest::newRow("no") << MessageButtons::YesNo << int(QMessageBox::No) << MessageAnswer::No;
    QTest::newRow("cancel") << MessageButtons::YesNoCancel << int(QMessageBox::Cancel) << MessageAnswer::Cancel;
    // Closing the box without a click must give the most careful answer the buttons allow: No
    // where there is no Cancel, otherwise Cancel. It never counts as Yes.
    QTest::newRow("closed-yes-no") << MessageButtons::YesNo << 0 << MessageAnswer::No;
    QTest::newRow("closed-yes-no-cancel") << MessageButtons::YesNoCancel << 0 << MessageAnswer::Cancel;
}

void UiServicesTest::realMessageBoxReturnsTheClickedButton()
{
    QFETCH(MessageButtons, buttons);
    QFETCH(int, clicked);
    QFETCH(MessageAnswer, answer);
    UiServices services; // the real message boxes
    auto modal = std::make_unique<ScriptedModalService>();
    // setModal takes ownership, so the reference has to be taken before the move. It stays good
    // afterwards, because only the pointer moves and services lives to the end of the test.
    ScriptedModalService &scripted = *modal;
    services.setModal(std::move(modal));
    // Declared after services and so destroyed before it, which means current() does not refer to
    // an object that is already gone.
    UiServices::Installation installed(services);
    // The buttons speak the language of the translation of Qt the application installed.
    const korva::i18n::QtTranslation portuguese(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY2(portuguese.installed(), "Qt's Portuguese translation is missing (Debian package qt6-translations-l10n)");
    QString text;
    QStringList captions;
    scripted.respond(QDialog::Rejected, [&](QDialog &d) {
        // The modal service knows only QDialog; the cast holds because the real message service
        // shows a QMessageBox.
        auto &box = static_cast<QMessageBox &>(d);
        text = box.text();
        for (QAbstractButton *b : box.buttons())
            captions << b->text();
        // For a 0 nothing is clicked, the box stays open and respond() ends it with Rejected, as
        // if the user had closed the window.
        if (clicked != 0)
            box.button(QMessageBox::StandardButton(clicked))->click();
    });
    QCOMPARE(services.messages().show(MessageKind::Confirmation, QStringLiteral("Deseja excluir?"), buttons), answer);
    QCOMPARE(text, QStringLiteral("Deseja excluir?"));
    // The Ok row has neither a Yes nor a No button, so there is no such caption to look for.
    if (buttons != MessageButtons::Ok)
        QVERIFY(captions.contains(QStringLiteral("&Sim")) && captions.contains(QStringLiteral("&Não")));
}

void UiServicesTest::realFileDialogGoesThroughTheModalService()
{
    UiServices services;
    auto modal = std::make_unique<ScriptedModalService>();
    ScriptedModalService &scripted = *modal;
    services.setModal(std::move(modal));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("desenho.pdf"));
    QFile file(path);
    // The file is created empty, so that the path selected in the open dialog names a file that
    // exists.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    scripted.respond(QDialog::Accepted, [&](QDialog &d) { static_cast<QFileDialog &>(d).selectFile(path); });
    // The second request is cancelled, which openFile reports as an empty string and not as an
    // error.
    scripted.respond(QDialog::Rejected);
    QCOMPARE(services.fileDialog().openFile(nullptr, QStringLiteral("Documento"), dir.path(), QStringLiteral("*.pdf")), path);
    QCOMPARE(services.fileDialog().openFile(nullptr, QStringLiteral("Documento"), dir.path(), QString()), QString());
    QCOMPARE(scripted.shown(), QStringList({QStringLiteral("OpenDialog"), QStringLiteral("OpenDialog")}));
}

void UiServicesTest::saveDialogsAddTheSuffix()
{
    UiServices services;
    auto modal = std::make_unique<ScriptedModalService>();
    ScriptedModalService &scripted = *modal;
    services.setModal(std::move(modal));
    QTemporaryDir dir;
    // The name is selected without a suffix and the dialog is left open, so respond() accepts it.
    // A failing QCOMPARE in here returns from the lambda only; the test function goes on.
    scripted.respond(QDialog::Accepted, [&](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectFile(dir.filePath(QStringLiteral("relatorio")));
    });
    scripted.respond(QDialog::Rejected);
    QCOMPARE(services.fileDialog().saveFile(nullptr, QStringLiteral("Salvar PDF"), dir.path(), QStringLiteral("*.pdf"),
                                            QStringLiteral("pdf")),
             dir.filePath(QStringLiteral("relatorio.pdf")));
    QCOMPARE(services.fileDialog().saveFile(nullptr, QStringLiteral("Salvar PDF"), dir.path()), QString());
    QCOMPARE(scripted.shown(), QStringList({QStringLiteral("SaveDialog"), QStringLiteral("SaveDialog")}));

    // The scripted file dialog has to follow the same suffix rule as the real one: "/tmp/listagem"
    // becomes "/tmp/listagem.pdf", "/tmp/listagem.txt" keeps the suffix it has, and the empty path
    // of a cancelled dialog stays empty and does not turn into ".pdf".
    ScriptedUiServices doubles;
    doubles.fileDialog().scriptPath(QStringLiteral("/tmp/listagem"));
    doubles.fileDialog().scriptPath(QStringLiteral("/tmp/listagem.txt"));
    doubles.fileDialog().scriptPath(QString());
    UiServices &current = UiServices::current();
    const QString pdf = QStringLiteral("pdf");
    QCOMPARE(current.fileDialog().saveFile(nullptr, QStringLiteral("Salvar PDF"), {}, {}, pdf), QStringLiteral("/tmp/listagem.pdf"));
    QCOMPARE(current.fileDialog().saveFile(nullptr, QStringLiteral("Salvar PDF"), {}, {}, pdf), QStringLiteral("/tmp/listagem.txt"));
    QCOMPARE(current.fileDialog().saveFile(nullptr, QStringLiteral("Salvar PDF"), {}, {}, pdf), QString());
    QCOMPARE(doubles.fileDialog().requests().size(), 3);
    QVERIFY(doubles.fileDialog().requests()[0].save);
}

void UiServicesTest::installationsNestAndRestore()
{
    QVERIFY(!UiServices::installed());
    // Without an installation current() throws instead of making real services, so a test that
    // forgot its doubles cannot open a real window.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, UiServices::current());
    {
        ScriptedUiServices outer;
        {
            ScriptedUiServices inner;
            UiServices::current().messages().information(QStringLiteral("dentro"));
            QCOMPARE(inner.messages().texts(), QStringList{QStringLiteral("dentro")});
        }
        UiServices::current().messages().information(QStringLiteral("fora"));
        // The outer double holds "fora" alone: "dentro" went to the inner one only, and the end of
        // the inner scope made the outer one current again.
        QCOMPARE(outer.messages().texts(), QStringList{QStringLiteral("fora")});
    }
    QVERIFY(!UiServices::installed());
}

void UiServicesTest::otherDoublesRecord()
{
    ScriptedUiServices doubles;
    UiServices &services = UiServices::current();
    services.clipboard().setText(QStringLiteral("Mensagem técnica"));
    QCOMPARE(doubles.clipboard().text(), QStringLiteral("Mensagem técnica"));
    // The double returns the result set here, and still records the path, so a failed opening can
    // be checked as well.
    doubles.desktop().setResult(false);
    QVERIFY(!services.desktop().openFile(QStringLiteral("/tmp/a.pdf")));
    QCOMPARE(doubles.desktop().opened(), QStringList{QStringLiteral("/tmp/a.pdf")});
    doubles.fileDialog().scriptPath(QStringLiteral("/tmp/b.png"));
    QCOMPARE(services.fileDialog().openFile(nullptr, QStringLiteral("Imagem"), QStringLiteral("/tmp"), QStringLiteral("*.png")),
             QStringLiteral("/tmp/b.png"));
    QCOMPARE(doubles.fileDialog().requests().size(), 1);
    QCOMPARE(doubles.fileDialog().requests()[0].filter, QStringLiteral("*.png"));
    // A request with no path queued throws. A cancelled dialog is something else and has to be
    // scripted as an empty path.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, services.fileDialog().openFile(nullptr, QStringLiteral("Imagem")));
}

// Qt keeps override cursors on a stack. Each BusyCursor puts one on it and takes it off in its
// destructor, so the end of the nested one leaves the outer one in force, and the exception
// removes that one while the stack unwinds, before the catch block is entered.
void UiServicesTest::busyCursorIsRestoredOnEveryWayOut()
{
    QVERIFY(!QGuiApplication::overrideCursor());
    try {
        BusyCursor busy;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            BusyCursor nested;
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QVERIFY(QGuiApplication::overrideCursor());
        throw std::runtime_error("fails while busy");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Makes the QApplication that the widgets need and runs the slots. The moc file is included below
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(UiServicesTest)
#include "tst_uiservices.moc"
