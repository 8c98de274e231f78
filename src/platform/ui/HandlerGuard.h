#pragma once

#include <QEvent>
#include <QObject>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace korva::ui {

// Runs an event handler so that no exception reaches Qt's event loop: Abort (the
// silent abort) is dropped, any other error goes to the installed unhandled-error
// handler (UiServices::handleError).
void guarded(const std::function<void()> &handler) noexcept;

// Hands an error to the installed handler; never throws.
void reportError(const std::exception &error) noexcept;

// The event dispatch of a window or control inside the guard, for its event()
// override: whatever handler the event reaches, no exception leaves it. An event
// whose handler failed counts as handled, so that it travels no further, except a
// close, which is refused: the window stays open.
bool guardedEvent(QEvent *event, const std::function<bool()> &dispatch) noexcept;

namespace detail {

// Calls the handler with the signal's arguments, or with none when it takes none.
template <typename Handler, typename... Args>
void invokeHandler(Handler &handler, Args &&...args)
{
    if constexpr (std::is_invocable_v<Handler &, Args...>)
        std::invoke(handler, std::forward<Args>(args)...);
    else
        std::invoke(handler);
}

template <typename Receiver, typename Method, typename... Args>
void invokeMember(Receiver *receiver, Method method, Args &&...args)
{
    if constexpr (std::is_invocable_v<Method, Receiver *, Args...>)
        std::invoke(method, receiver, std::forward<Args>(args)...);
    else
        std::invoke(method, receiver);
}

} // namespace detail

// connect() with the handler run inside the guard. The handler may take the signal's
// arguments or none:
//   connectGuarded(button, &QAbstractButton::clicked, this, [this] { B_SairClick(); });
template <typename Sender, typename Signal, typename Handler>
    requires(!std::is_member_function_pointer_v<Handler>)
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const QObject *context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto &&...args) mutable {
        guarded([&] { detail::invokeHandler(handler, args...); });
    });
}

// The same for a member function of the receiver: connectGuarded(b, &QAbstractButton::clicked, this, &Form::B_SairClick).
template <typename Sender, typename Signal, typename Object, typename Receiver, typename Result, typename... Params>
    requires std::is_base_of_v<Receiver, Object>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Object *receiver,
                                       Result (Receiver::*method)(Params...))
{
    return QObject::connect(sender, signal, receiver, [receiver, method](auto &&...args) {
        guarded([&] { detail::invokeMember(receiver, method, args...); });
    });
}

} // namespace korva::ui
