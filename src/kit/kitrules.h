#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The arithmetic behind the kit's gestures (QML singleton `KitRules` of Mattress.Kit): the
 * click ripple and dragging a dialog by its handle. Pure functions, so they are tested without a
 * window and the kit needs nothing of the workspace.
 */
class KitRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    using QObject::QObject;

    /// The ripple colour of a `waves` value; no value or an unknown name gives the dark default.
    Q_INVOKABLE static QColor rippleColour(const QString &name);
    /// A ripple starts 20 px across and grows by this factor: to twice the element's width across.
    Q_INVOKABLE static double rippleScale(double elementWidth);

    /// @brief A drag of a dialog by its handle, recorded when the handle is pressed.
    struct DragStart
    {
        QPointF press;    ///< pointer position at the press (window coordinates)
        QSizeF window;    ///< the window's client size
        QRectF dialog;    ///< the dialog's box in window coordinates at the press
        QPointF position; ///< the dialog's own position (x, y as set on it) at the press
    };
    /// The dialog's position for the pointer at @p pointer: the press position moved by the
    /// pointer's offset, the offset held so that the dialog never leaves the window.
    static QPointF dragPosition(const DragStart &start, const QPointF &pointer);
    /// The same for a view: the press, the window's size, the dialog's box and own position at the
    /// press, then the pointer now.
    Q_INVOKABLE static QPointF dragPosition(const QPointF &press, const QSizeF &window,
                                            const QRectF &dialogBox, const QPointF &position,
                                            const QPointF &pointer);
};
