#pragma once

#include "envelope.h"

#include <QFuture>
#include <QPointer>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

/**
 * One rule for continuing a service request on an object that may be gone by the time the answer
 * comes (a page closed, an interface torn down by a sign-out):
 * - nothing runs once the owner is destroyed;
 * - every failure arrives as a ServiceFailure, whatever was thrown along the chain;
 * - continuations take no context object: Qt 6.4 asserts in `then(context, …)` when the context is
 *   destroyed before the future settles, so the owner is watched with a QPointer instead. The service
 *   client settles its futures on the thread its owner lives on, so the continuations run there.
 */
namespace ServiceFuture {

/// The failure that @p error holds; anything that is not a ServiceFailure becomes a transport failure.
ServiceFailure failureOf(const std::exception_ptr &error);

namespace detail {
template <typename F, typename Arg> void callWith(F &f, Arg &&arg)
{
    if constexpr (std::is_invocable_v<F &, Arg>)
        f(std::forward<Arg>(arg));
    else
        f();
}
} // namespace detail

/**
 * Calls @p onResult with the value of @p future, or @p onFailure with its failure, unless @p owner
 * is gone by then. Either handler may take its argument or nothing.
 */
template <typename T, typename OnResult, typename OnFailure>
void settle(const QFuture<T> &future, const QObject *owner, OnResult onResult, OnFailure onFailure)
{
    QPointer<const QObject> guard(owner);
    // Shared by the two ends of the chain: a future canceled without a failure skips then().
    auto failed = std::make_shared<OnFailure>(std::move(onFailure));
    QFuture<T>(future)
        .then([guard, onResult = std::move(onResult), failed](QFuture<T> settled) mutable {
            if (!guard)
                return;
            std::optional<ServiceFailure> failure;
            try {
                settled.waitForFinished(); // throws what the chain failed with
            } catch (...) {
                failure = failureOf(std::current_exception());
            }
            if (failure) {
                detail::callWith(*failed, std::as_const(*failure));
                return;
            }
            if constexpr (std::is_void_v<T>)
                onResult();
            else
                detail::callWith(onResult, settled.result());
        })
        .onCanceled([guard, failed] {
            if (guard)
                detail::callWith(*failed, ServiceFailure::canceled());
        });
}

/// settle() for callers with nothing to do on failure (the client has told the operator already).
template <typename T, typename OnResult>
void settle(const QFuture<T> &future, const QObject *owner, OnResult onResult)
{
    settle(future, owner, std::move(onResult), [] {});
}

/**
 * The future of @p step applied to the value of @p future, for chains that hand a future on. The step
 * is skipped when @p owner is gone (the result then fails as canceled) or when @p future failed (the
 * failure is passed on unchanged).
 */
template <typename T, typename Step> auto then(const QFuture<T> &future, const QObject *owner, Step step)
{
    QPointer<const QObject> guard(owner);
    return QFuture<T>(future).then([guard, step = std::move(step)](const T &value) mutable {
        if (!guard)
            throw ServiceFailure::canceled();
        return step(value);
    });
}

} // namespace ServiceFuture
