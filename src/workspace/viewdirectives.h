#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

/// @brief The rules behind the view helpers: permission checks, ripple colours, dialog dragging.
namespace ViewDirectives {

/// `auth`: the user holds @p permission.
bool auth(const QStringList &userPermissions, const QString &permission);
/// `auths`: the user holds at least one of @p permissions.
bool auths(const QStringList &userPermissions, const QStringList &permissions);
/// `auth-all`: the user holds every one of @p permissions (repeats ignored); an empty list keeps.
bool authAll(const QStringList &userPermissions, const QStringList &permissions);

/// The ripple colour of a `waves` value; no value or an unknown name gives the dark default.
QColor rippleColour(const QString &name);
/// A ripple starts 20 px across and grows by this factor: to twice the element's width across.
double rippleScale(double elementWidth);

/// @brief A drag of a dialog by its handle, recorded when the handle is pressed.
struct DragStart
{
    QPointF press;    ///< pointer position at the press (window coordinates)
    QSizeF window;    ///< the window's client size
    QRectF dialog;    ///< the dialog's box in window coordinates at the press
    QPointF position; ///< the dialog's own position (x, y as set on it) at the press
};
/// The dialog's position for the pointer at @p pointer: the press position moved by the pointer's
/// offset, the offset held so that the dialog never leaves the window.
QPointF dragPosition(const DragStart &start, const QPointF &pointer);

} // namespace ViewDirectives
