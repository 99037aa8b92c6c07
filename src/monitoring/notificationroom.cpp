/*
 * Starts with the whole column inside the margins as one free stretch, cuts two bands out of it
 * for each dialog that crosses the column, and returns the longest piece left, or height 0 if
 * nothing is.
 */
#include "notificationroom.h"

#include <algorithm>
#include <utility>

NotificationRoom NotificationRoom::find(qreal windowHeight, qreal left, qreal right,
                                        const QList<QRectF> &dialogs)
{
    // Stretches of the column still free, top to bottom; each kept band cuts them.
    QList<std::pair<qreal, qreal>> free{{Margin, std::max<qreal>(Margin, windowHeight - Margin)}};
    auto keep = [&free](qreal from, qreal to) {
        QList<std::pair<qreal, qreal>> next;
        for (const auto &[a, b] : std::as_const(free)) {
            if (to <= a || from >= b) {
                next.append({a, b});
                continue;
            }
            if (from > a)
                next.append({a, from});
            if (to < b)
                next.append({to, b});
        }
        free = next;
    };
    // In a window 800 high, a dialog from 100 to 500 keeps 84 to 168 and 392 to 516. That leaves
    // 16 to 84, 168 to 392 and 516 to 784, so the result is top 516, height 268.
    for (const QRectF &d : dialogs) {
        if (d.isEmpty() || d.right() <= left || d.left() >= right)
            continue;
        const qreal header = std::min(HeaderBand, d.height());
        const qreal footer = std::min(FooterBand, d.height());
        keep(d.top() - Margin, d.top() + header + Margin / 2);
        keep(d.bottom() - footer - Margin / 2, d.bottom() + Margin);
    }
    NotificationRoom best{Margin, 0};
    for (const auto &[a, b] : std::as_const(free)) {
        if (b - a > best.height)
            best = {a, b - a};
    }
    return best;
}
