/*
 * Keeps two lists of page names for the views, one replaced whole and one edited from route maps,
 * and announces a change to either through the same signal.
 */
#include "keepalivenamesstore.h"

namespace {
bool isKeepAlive(const QVariantMap &route)
{
    // A missing "meta" or flag counts as false, because an absent variant converts to an empty map
    // and then to false.
    return route.value(QStringLiteral("meta")).toMap().value(QStringLiteral("isKeepAlive")).toBool();
}
QString nameOf(const QVariantMap &route)
{
    return route.value(QStringLiteral("name")).toString();
}
} // namespace

void KeepAliveNamesStore::setCacheKeepAlive(const QStringList &names)
{
    m_keepAliveNames = names;
    emit changed();
}

void KeepAliveNamesStore::addCachedView(const QVariantMap &route)
{
    if (!isKeepAlive(route))
        return;
    m_cachedViews.append(nameOf(route));
    emit changed();
}

void KeepAliveNamesStore::delCachedView(const QVariantMap &route)
{
    // An unknown name causes no signal.
    if (m_cachedViews.removeOne(nameOf(route)))
        emit changed();
}

void KeepAliveNamesStore::delOthersCachedViews(const QVariantMap &route)
{
    // A route without the flag leaves the list empty.
    m_cachedViews = isKeepAlive(route) ? QStringList{nameOf(route)} : QStringList{};
    emit changed();
}

void KeepAliveNamesStore::delAllCachedViews()
{
    m_cachedViews.clear();
    emit changed();
}
