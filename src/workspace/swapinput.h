#pragma once

#include <QObject>
#include <QPointer>

/**
 * @brief Puts @p next into @p slot, one of @p receiver's typed inputs, unless it is there already;
 * every connection from the input it replaces to @p receiver ends first, so a dropped router or
 * store, still alive elsewhere in the load, no longer reaches the controller.
 *
 * Returns whether the input changed: the caller then connects the new one and tells its own
 * listeners.
 */
template <typename Input> bool swapInput(QPointer<Input> &slot, Input *next, const QObject *receiver)
{
    if (slot == next)
        return false;
    if (slot)
        QObject::disconnect(slot, nullptr, receiver, nullptr);
    slot = next;
    return true;
}
