/*
 * Answers permission checks by exact, case-sensitive text comparison and keeps no state between
 * calls.
 */
#include "viewdirectives.h"

#include <algorithm>

namespace ViewDirectives {

bool auth(const QStringList &userPermissions, const QString &permission)
{
    return userPermissions.contains(permission);
}

bool auths(const QStringList &userPermissions, const QStringList &permissions)
{
    // An empty list gives false, as nothing in it can match, whereas authAll() gives true for one.
    return std::any_of(permissions.cbegin(), permissions.cend(),
                       [&](const QString &p) { return userPermissions.contains(p); });
}

bool authAll(const QStringList &userPermissions, const QStringList &permissions)
{
    QStringList wanted = permissions;
    // Repeats do not affect the answer: wanted a, a, b against held a, b is true.
    wanted.removeDuplicates();
    QStringList held = userPermissions;
    held.removeDuplicates();
    return std::all_of(wanted.cbegin(), wanted.cend(), [&](const QString &p) { return held.contains(p); });
}

} // namespace ViewDirectives
