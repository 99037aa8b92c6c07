#include "viewdirectives.h"

#include <QHash>
#include <algorithm>

namespace ViewDirectives {

bool auth(const QStringList &userPermissions, const QString &permission)
{
    return userPermissions.contains(permission);
}

bool auths(const QStringList &userPermissions, const QStringList &permissions)
{
    return std::any_of(permissions.cbegin(), permissions.cend(),
                       [&](const QString &p) { return userPermissions.contains(p); });
}

bool authAll(const QStringList &userPermissions, const QStringList &permissions)
{
    QStringList wanted = permissions;
    wanted.removeDuplicates();
    QStringList held = userPermissions;
    held.removeDuplicates();
    return std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString &p) { return held.contains(p); });
}

QColor rippleColour(const QString &name)
{
    static const QHash<QString, QColor> colours{
        {QStringLiteral("light"), QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.45f)},
        {QStringLiteral("red"), QColor(244, 67, 54, qRound(0.7 * 255))},
        {QStringLiteral("yellow"), QColor(255, 235, 59, qRound(0.7 * 255))},
        {QStringLiteral("orange"), QColor(255, 152, 0, qRound(0.7 * 255))},
        {QStringLiteral("purple"), QColor(156, 39, 176, qRound(0.7 * 255))},
        {QStringLiteral("green"), QColor(76, 175, 80, qRound(0.7 * 255))},
        {QStringLiteral("teal"), QColor(0, 150, 136, qRound(0.7 * 255))},
    };
    return colours.value(name, QColor(0, 0, 0, qRound(0.2 * 255)));
}

double rippleScale(double elementWidth)
{
    return elementWidth / 10.0;
}

QPointF dragPosition(const DragStart &start, const QPointF &pointer)
{
    const double minLeft = start.dialog.left();
    const double minTop = start.dialog.top();
    const double maxLeft = start.window.width() - start.dialog.right();
    const double maxTop = start.window.height() - start.dialog.bottom();
    double dx = pointer.x() - start.press.x();
    double dy = pointer.y() - start.press.y();
    if (dx < -minLeft)
        dx = -minLeft;
    else if (dx > maxLeft)
        dx = maxLeft;
    if (dy < -minTop)
        dy = -minTop;
    else if (dy > maxTop)
        dy = maxTop;
    return start.position + QPointF(dx, dy);
}

} // namespace ViewDirectives
