/*
 * Drives the module's own windows by object name and button click, and grabs each one to a PNG.
 * The list must be on screen already; the editor is then opened through the list's button and
 * handled by a timer callback while the click is still in progress. The callback reports through a
 * shared failure text, which is thrown only after the click has returned and the list is closed.
 */
#include "ScreenPictures.h"

#include "HostError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace korva::host {

namespace {

QWidget *shownWindow(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == name)
            return window;
    return nullptr;
}

void savePicture(QWidget *window, const QString &path)
{
    // Pending layout and paint events are handled first, so that the grab shows the window in its
    // settled state.
    QApplication::processEvents();
    if (!window->grab().save(path, "PNG"))
        throw HostError(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

void saveScreenPictures(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw HostError(QStringLiteral("cannot create the folder %1").arg(folder));
    const QDir dir(folder);
    QWidget *list = shownWindow(QStringLiteral("F_FichaTecnica"));
    if (!list)
        throw HostError(QStringLiteral("the list of technical sheets is not shown"));
    savePicture(list, dir.filePath(QStringLiteral("lista.png")));

    auto *modify = list->findChild<QAbstractButton *>(QStringLiteral("B_Altera"));
    if (!modify || !modify->isEnabled())
        throw HostError(QStringLiteral("the list has no sheet to open"));
    // The editor is modal: it is pictured and closed from inside its own event loop.
    QString failure = QStringLiteral("the sheet editor did not open");
    QTimer::singleShot(0, list, [&] {
        QWidget *editor = shownWindow(QStringLiteral("F_FichaTecnicaDetalhe"));
        if (!editor)
            return;
        // An exception must not travel through Qt's event loop, so the error is kept as text and
        // thrown again after the click.
        try {
            savePicture(editor, dir.filePath(QStringLiteral("editor.png")));
            failure.clear();
        } catch (const HostError &error) {
            failure = QString::fromStdString(error.what());
        }
        editor->close();
    });
    modify->click();
    list->close();
    if (!failure.isEmpty())
        throw HostError(failure);
}

} // namespace korva::host
