// An error thrown by a window's own event handler goes to the installed error handler
// and the window goes on: no exception crosses Qt's event loop.
#include "C_Form5.h"
#include "SampleWidgets.h"
#include "ScriptedMessageService.h"
#include "ScriptedUiServices.h"
#include "ShowActive.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

using namespace korva;
using namespace korva::forms;
using namespace korva::ui;
using korva::test::addNamed;
using korva::test::showActive;

namespace {

enum class Handler { Key, Mouse, Focus, Close };

// A window whose handlers fail while armed.
class FailingForm : public TF_Single_Form5 {
public:
    FailingForm()
    {
        setObjectName(QStringLiteral("F_Failing"));
        auto *layout = new QVBoxLayout(ClientArea);
        edtCodigo = addNamed<QLineEdit>(ClientArea, layout, QStringLiteral("edtCodigo"));
        // Focus by the keyboard only: a click must reach the mouse handler alone.
        setFocusPolicy(Qt::TabFocus);
        resize(300, 200);
    }

    QLineEdit *edtCodigo;
    bool armed = false;
    int handled = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override { handle("key", [&] { TF_Single_Form5::keyPressEvent(event); }); }
    void mousePressEvent(QMouseEvent *event) override
    {
        handle("mouse", [&] { TF_Single_Form5::mousePressEvent(event); });
    }
    void focusInEvent(QFocusEvent *event) override { handle("focus", [&] { TF_Single_Form5::focusInEvent(event); }); }
    void closeEvent(QCloseEvent *event) override { handle("close", [&] { TF_Single_Form5::closeEvent(event); }); }

private:
    // Counts the call; armed, fails instead of running the base handler.
    void handle(const char *what, const std::function<void()> &base)
    {
        ++handled;
        if (armed) {
            armed = false;
            throw std::runtime_error(std::string("failed in the ") + what + " handler");
        }
        base();
    }
};

} // namespace

Q_DECLARE_METATYPE(Handler)

class HandlerGuardTest : public QObject {
    Q_OBJECT

private slots:
    void errorOfAWindowHandlerReachesTheErrorHandler_data();
    void errorOfAWindowHandlerReachesTheErrorHandler();
};

void HandlerGuardTest::errorOfAWindowHandlerReachesTheErrorHandler_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QString>("message");
    QTest::newRow("key") << Handler::Key << "failed in the key handler";
    QTest::newRow("mouse") << Handler::Mouse << "failed in the mouse handler";
    QTest::newRow("focus") << Handler::Focus << "failed in the focus handler";
    QTest::newRow("close") << Handler::Close << "failed in the close handler";
}

void HandlerGuardTest::errorOfAWindowHandlerReachesTheErrorHandler()
{
    QFETCH(Handler, handler);
    QFETCH(QString, message);
    ScriptedUiServices ui;
    QStringList errors;
    ui.services().setErrorHandler([&](const std::exception &error) { errors << QString::fromUtf8(error.what()); });
    FailingForm window;
    showActive(window);
    const auto act = [&] {
        switch (handler) {
        case Handler::Key:
            QTest::keyClick(&window, Qt::Key_F7);
            break;
        case Handler::Mouse:
            QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, window.height() - 5));
            break;
        case Handler::Focus:
            window.edtCodigo->setFocus();
            window.setFocus(Qt::MouseFocusReason);
            break;
        case Handler::Close:
            window.close();
            break;
        }
    };
    const int handledBefore = window.handled;
    window.armed = true;
    act();
    QCOMPARE(errors, QStringList{message});
    QVERIFY(window.handled > handledBefore);
    // A close whose handler failed is refused.
    QVERIFY(window.isVisible());
    // The window goes on: it takes keys, and the same handler runs again.
    window.edtCodigo->setFocus();
    QTest::keyClicks(window.edtCodigo, QStringLiteral("42"));
    QCOMPARE(window.edtCodigo->text(), QStringLiteral("42"));
    const int handledAgain = window.handled;
    act();
    QVERIFY(window.handled > handledAgain);
    QCOMPARE(errors.size(), 1);
    QVERIFY(ui.messages().shown().isEmpty());
}

QTEST_MAIN(HandlerGuardTest)
#include "tst_handlerguard.moc"
