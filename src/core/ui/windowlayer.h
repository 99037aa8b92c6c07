#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The one stacking order of the window's popup layer, back to front, and who takes input.
 *
 * Everything a page draws (pages, the settings drawer, toasts) lies under the popup layer. In it:
 * - `Popups`: dialogs, message boxes, menus and drop-down lists, stacked in the order they open; a
 *   modal one takes the input of everything under it.
 * - `Lock`: the lock screen, modal above every dialog, so that nothing left open can keep the
 *   operator from unlocking; what lies under it stays as it was, unsaved input included.
 * - `AlarmModal`: an alarm's sentence is readable even while the program is locked; closing it
 *   returns to whatever lies under it, the lock included.
 * - `AlarmNotifications`: the corner notifications, above everything that takes input, never modal.
 * - `Watermark`: drawn over everything and takes no input at all.
 * A view that adds a popup names its layer from here instead of a number of its own.
 */
namespace WindowLayer {
Q_NAMESPACE
QML_NAMED_ELEMENT(WindowLayer)

enum Layer
{
    Popups = 0,
    Lock = 5000,
    AlarmModal = 6000,
    AlarmNotifications = 10000,
    Watermark = 20000,
};
Q_ENUM_NS(Layer)

} // namespace WindowLayer
