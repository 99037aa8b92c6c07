#pragma once

#include <QString>
#include <QStringList>

/// @brief The rules behind the permission helpers (the click ripple and dialog dragging are the kit's).
namespace ViewDirectives {

/// `auth`: the user holds @p permission.
bool auth(const QStringList &userPermissions, const QString &permission);
/// `auths`: the user holds at least one of @p permissions.
bool auths(const QStringList &userPermissions, const QStringList &permissions);
/// `auth-all`: the user holds every one of @p permissions (repeats ignored); an empty list keeps.
bool authAll(const QStringList &userPermissions, const QStringList &permissions);

} // namespace ViewDirectives
