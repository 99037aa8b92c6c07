#pragma once

// Waiting on an outcome rather than on the clock: the event loop runs until the condition holds or
// the deadline passes, and the caller checks which it was.

#include <QFuture>
#include <QTest>
#include <functional>

inline bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    return QTest::qWaitFor(condition, ms);
}

template <typename T> bool waitFinished(const QFuture<T> &future, int ms = 10000)
{
    return QTest::qWaitFor([&future] { return future.isFinished(); }, ms);
}
