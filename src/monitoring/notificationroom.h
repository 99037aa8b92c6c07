#pragma once

#include <QList>
#include <QRectF>

/**
 * @brief Where the alarm notifications may stand so that they never cover a button of a dialog.
 *
 * The notifications are drawn above every dialog (an alarm is never hidden), in a column at the
 * window's right edge. A dialog keeps its buttons in its title band (the close mark) and its footer
 * (the right-aligned button row); both bands, and a small gap around them, are kept free wherever
 * a dialog crosses the column. Of what is left, the longest free stretch of the column is used, the
 * upper one when two are as long.
 */
struct NotificationRoom
{
    /// Height kept free at a dialog's top: its title and close mark.
    static constexpr qreal HeaderBand = 60;
    /// Height kept free at a dialog's bottom: its button row and padding.
    static constexpr qreal FooterBand = 100;
    /// Distance kept to the window's edges and to a kept band.
    static constexpr qreal Margin = 16;

    qreal top = 0;
    qreal height = 0;

    /// The stretch of the column from @p left to @p right in a window @p windowHeight high, clear of
    /// the title and footer bands of @p dialogs (their rectangles in window coordinates).
    static NotificationRoom find(qreal windowHeight, qreal left, qreal right, const QList<QRectF> &dialogs);
};
