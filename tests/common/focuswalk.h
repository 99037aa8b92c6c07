#pragma once

// Walking a live Qt Quick window with the Tab key, as a keyboard user does, and reading what a
// screen reader would announce for each stop.

#include <QAccessible>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QtTest>

/// One place the keyboard focus reached.
struct FocusStop
{
    QQuickItem *item = nullptr;
    /// What a screen reader announces: the item's accessible name.
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    /// Whether the item was visible when the focus reached it (a view may scroll it away later).
    bool visible = false;
};

inline QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

inline QAccessible::Role accessibleRole(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->role() : QAccessible::NoRole;
}

/// Whether a button draws its focus ring now: a visible item named "focusRing" inside it.
inline bool showsFocusRing(QQuickItem *item)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == QLatin1String("focusRing") && child->isVisible() && child->opacity() > 0)
            return true;
    }
    return false;
}

/// Presses Tab in @p window until the focus comes back to an item it has been on, and returns every
/// stop in order, starting where the first Tab led. An empty list when Tab reached nothing.
inline QList<FocusStop> walkWithTab(QQuickWindow *window, int limit = 300)
{
    QList<FocusStop> stops;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *now = window->activeFocusItem();
        if (!now || now == window->contentItem())
            return stops;
        for (const FocusStop &seen : std::as_const(stops)) {
            if (seen.item == now)
                return stops;
        }
        stops << FocusStop{now, accessibleName(now), accessibleRole(now), now->isVisible()};
    }
    return stops;
}

/// The names of @p stops, in order.
inline QStringList namesOf(const QList<FocusStop> &stops)
{
    QStringList out;
    for (const FocusStop &s : stops)
        out << s.name;
    return out;
}

/// @p stops turned so that the first one named @p name leads; unchanged when none is.
inline QList<FocusStop> startingAt(QList<FocusStop> stops, const QString &name)
{
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (stops.at(i).name == name)
            return stops.mid(i) + stops.mid(0, i);
    }
    return stops;
}

/// @p names turned so that @p first leads; unchanged when it is not among them.
inline QStringList startingAt(QStringList names, const QString &first)
{
    const qsizetype i = names.indexOf(first);
    return i <= 0 ? names : names.mid(i) + names.mid(0, i);
}
