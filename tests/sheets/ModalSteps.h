#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

// What a user does in the modal windows that come up, in their order: each window,
// once its own modal loop runs, is made the active one and gets the next expected
// action. Message boxes are answered by clicking one of their buttons. A window that
// comes unexpected or is another than the one expected, an action that throws, and a
// window its action leaves open are faults kept in failures(); such a window is closed
// so that the test cannot hang.
class ModalSteps : public QObject {
public:
    using Action = std::function<void(QDialog &)>;

    ModalSteps();
    ~ModalSteps() override;

    void expect(const QString &objectName, Action action);
    // A message box answered by a click on the button captioned `button` ("&" aside);
    // its text is kept in messages().
    void expectMessage(const QString &button = QStringLiteral("OK"));

    QStringList messages() const { return m_messages; }
    QStringList failures() const { return m_failures; }
    int pending() const { return int(m_expected.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Expected {
        QString objectName;
        Action action;
    };
    void runInLoop(QPointer<QDialog> dialog, Expected expected, int outerLevel);
    void run(QDialog &dialog, const Expected &expected);

    std::deque<Expected> m_expected;
    QStringList m_messages;
    QStringList m_failures;
};
