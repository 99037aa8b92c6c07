#pragma once

// Finding what an operator sees in a live Qt Quick scene, for the view tests.

#include <QList>
#include <QQuickItem>
#include <QString>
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
