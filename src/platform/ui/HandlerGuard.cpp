/*
 * Stops exceptions at the edge of Qt's event loop. guarded() runs a handler and passes failures to
 * reportError(), which tries the installed services and falls back to the log; guardedEvent() adds
 * an answer for Qt about whether the event was handled.
 */
#include "HandlerGuard.h"

#include "Abort.h"
#include "UiServices.h"

#include <QtGlobal>
#include <stdexcept>

namespace korva::ui {

void reportError(const std::exception &error) noexcept
{
    try {
        if (UiServices *services = UiServices::installed()) {
            services->handleError(error);
            return;
        }
        qCritical("Unhandled error: %s", error.what());
    } catch (const Abort &) {
    } catch (const std::exception &inner) {
        // The handler itself failed: nothing is left to show it, so it is logged.
        qCritical("Unhandled error: %s (while reporting: %s)", inner.what(), error.what());
    } catch (...) {
        qCritical("Unhandled error: %s (the error handler failed)", error.what());
    }
}

void guarded(const std::function<void()> &handler) noexcept
{
    try {
        handler();
    } catch (const Abort &) {
    } catch (const std::exception &error) {
        reportError(error);
    } catch (...) {
        reportError(std::runtime_error("Unknown error"));
    }
}

bool guardedEvent(QEvent *event, const std::function<bool()> &dispatch) noexcept
{
    // Starts as true and is cleared only after dispatch returns, because guarded() swallows the
    // exception and reports nothing back. A silent Abort therefore counts as a failure too.
    bool failed = true;
    bool handled = false;
    guarded([&] {
        handled = dispatch();
        failed = false;
    });
    if (!failed)
        return handled;
    if (event->type() == QEvent::Close)
        event->ignore();
    else
        event->accept();
    return true;
}

} // namespace korva::ui
