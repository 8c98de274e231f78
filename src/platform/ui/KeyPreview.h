#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QChar;
class QKeyEvent;
class QWidget;

namespace korva::ui {

// Lets a window see every character typed in it before its focused control does
// (the key preview of the module's dialogs). The handler runs inside the handler
// guard; setting the key to a null QChar swallows it. Enter and Return arrive as
// the character 13. Lives as long as the window that owns it.
class KeyPreview : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(QChar &key)>;

    KeyPreview(QWidget &window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool preview(QWidget *receiver, QKeyEvent *event);

    QPointer<QWidget> m_window;
    Handler m_handler;
};

} // namespace korva::ui
