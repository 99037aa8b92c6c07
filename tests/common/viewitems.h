#pragma once

// Finding what an operator sees in a live Qt Quick scene, for the view tests.

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QVariant>

/// Every item below @p under whose objectName is @p name, in tree order.
inline QList<QQuickItem *> itemsNamed(QQuickItem *under, const QString &name)
{
    QList<QQuickItem *> found;
    const auto children = under->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name)
            found << child;
        found << itemsNamed(child, name);
    }
    return found;
}

/// The one item named @p name below @p under; null when there is none or more than one.
inline QQuickItem *itemNamed(QQuickItem *under, const QString &name)
{
    const auto found = itemsNamed(under, name);
    return found.size() == 1 ? found.first() : nullptr;
}

/// Whether a visible item below @p under shows exactly @p text.
inline bool showsText(QQuickItem *under, const QString &text)
{
    const auto children = under->childItems();
    for (QQuickItem *child : children) {
        if (child->isVisible() && child->property("text").toString() == text)
            return true;
        if (showsText(child, text))
            return true;
    }
    return false;
}

/// The popup (dialog, message box, menu) that shows @p item; null when it is on none. Its
/// `opened` property says when its enter transition has ended and it takes input as it will stay.
inline QObject *popupOf(QQuickItem *item)
{
    // Items declared in a popup belong to it as QObjects, while their visual parent is the frame
    // the popup draws in the window's overlay; climb both until one reaches the popup.
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        for (QObject *owner = at; owner; owner = owner->parent()) {
            if (owner->inherits("QQuickPopup"))
                return owner;
        }
    }
    return nullptr;
}

/// The first popup declared in @p owner (a date picker's calendar, a select's list); null when none.
inline QObject *popupIn(QObject *owner)
{
    const auto children = owner->findChildren<QObject *>();
    for (QObject *child : children) {
        if (child->inherits("QQuickPopup"))
            return child;
    }
    return nullptr;
}

/// Whether the popup that shows @p item has opened (its enter transition over).
inline bool popupOpened(QQuickItem *item)
{
    const QObject *popup = item ? popupOf(item) : nullptr;
    return popup && popup->property("opened").toBool();
}

/// Runs the event loop until @p window has drawn a frame begun after the call: whatever changed
/// before it (a size, a text, a scroll position) is laid out and placed by then. False when the
/// window drew none.
inline bool waitForFrame(QQuickWindow *window, int ms = 10000)
{
    int frames = 0;
    QObject receiver;
    // A frame may end on the render thread; count it on this one.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &receiver, [&frames] { ++frames; }, Qt::QueuedConnection);
    // The first swap may close a frame that was already under way when the call came.
    for (int round = 1; round <= 2; ++round) {
        window->update();
        if (!QTest::qWaitFor([&frames, round] { return frames >= round; }, ms))
            return false;
    }
    return true;
}
