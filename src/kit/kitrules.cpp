/*
 * Computes the ripple's colour and growth and the position of a dragged dialog from the arguments
 * alone, so a caller has to keep the values recorded at the press.
 */
#include "kitrules.h"

#include <QHash>

QColor KitRules::rippleColour(const QString &name)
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

double KitRules::rippleScale(double elementWidth)
{
    // A 200 px wide element gives 20, and 20 px times 20 is 400 px, twice its width.
    return elementWidth / 10.0;
}

QPointF KitRules::dragPosition(const DragStart &start, const QPointF &pointer)
{
    const double minLeft = start.dialog.left();
    const double minTop = start.dialog.top();
    const double maxLeft = start.window.width() - start.dialog.right();
    const double maxTop = start.window.height() - start.dialog.bottom();
    // The offset is measured from the press and not from the last move, so a pointer that
    // overshoots an edge and comes back meets the dialog at the same spot. With the dialog from
    // 100 to 500 in a window 1000 wide, dx is held between -100 and 500.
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

QPointF KitRules::dragPosition(const QPointF &press, const QSizeF &window, const QRectF &dialogBox,
                               const QPointF &position, const QPointF &pointer)
{
    return dragPosition(DragStart{press, window, dialogBox, position}, pointer);
}
