/*
 * Converts route records to and from variant maps and reshapes lists of them without changing the
 * input. flattenRouteTree feeds buildTwoLevelRoutes, which looks only at the entries of the list
 * it is given, never at their children, so a tree has to be flattened first. The two role tests
 * treat a route without roles in opposite ways: filterRoutesByRoles keeps it, routeHasAnyRole
 * answers false for it.
 */
#include "routerecord.h"

#include <algorithm>

namespace {
const QString Meta = QStringLiteral("meta");

bool metaFlag(const QVariantMap &meta, const char *key)
{
    return meta.value(QLatin1String(key)).toBool();
}
} // namespace

std::optional<QStringList> RouteRecord::roles() const
{
    const auto it = meta.constFind(QStringLiteral("roles"));
    // A null value counts as a missing key, so such a route stays unrestricted; an empty list is
    // returned as a value and matches no role.
    if (it == meta.cend() || !it->isValid() || it->isNull())
        return std::nullopt;
    return it->toStringList();
}

bool RouteRecord::isKeepAlive() const
{
    return metaFlag(meta, "isKeepAlive");
}

QString RouteRecord::title() const
{
    return meta.value(QStringLiteral("title")).toString();
}

QVariantMap RouteRecord::toVariantMap() const
{
    return {{QStringLiteral("path"), path},
            {QStringLiteral("name"), name},
            {QStringLiteral("component"), component},
            {QStringLiteral("redirect"), redirect},
            {Meta, meta},
            {QStringLiteral("children"), toVariantList(children)}};
}

RouteRecord RouteRecord::fromVariantMap(const QVariantMap &map)
{
    RouteRecord r;
    r.path = map.value(QStringLiteral("path")).toString();
    r.name = map.value(QStringLiteral("name")).toString();
    r.component = map.value(QStringLiteral("component")).toString();
    r.redirect = map.value(QStringLiteral("redirect")).toString();
    r.meta = map.value(Meta).toMap();
    // Recurses through routeListFromVariant until a map has no children; missing keys give empty
    // fields, not an error.
    r.children = routeListFromVariant(map.value(QStringLiteral("children")).toList());
    return r;
}

QVariantList toVariantList(const RouteList &routes)
{
    QVariantList out;
    out.reserve(routes.size());
    for (const RouteRecord &r : routes)
        out << r.toVariantMap();
    return out;
}

RouteList routeListFromVariant(const QVariantList &list)
{
    RouteList out;
    out.reserve(list.size());
    for (const QVariant &v : list)
        out << RouteRecord::fromVariantMap(v.toMap());
    return out;
}

RouteList flattenRouteTree(const RouteList &routes)
{
    RouteList out;
    for (const RouteRecord &route : routes) {
        // The copy keeps its children, so a descendant appears both as an entry of its own and
        // inside its parent: "/" over "/home" gives two entries, the first still holding the
        // second.
        out << route;
        if (!route.children.isEmpty())
            out << flattenRouteTree(route.children);
    }
    return out;
}

std::optional<TwoLevelRoutes> buildTwoLevelRoutes(const RouteList &flat)
{
    const auto top =
        std::find_if(flat.cbegin(), flat.cend(), [](const RouteRecord &r) { return r.path == u"/"; });
    if (top == flat.cend())
        return std::nullopt;
    TwoLevelRoutes result;
    // Copied field by field to leave out the children: they are in the flat list already and would
    // otherwise be added twice.
    result.top.path = top->path;
    result.top.name = top->name;
    result.top.component = top->component;
    result.top.redirect = top->redirect;
    result.top.meta = top->meta;
    for (auto it = flat.cbegin(); it != flat.cend(); ++it) {
        // Compares positions, not paths, so a second "/" further on would become a child.
        if (it == top)
            continue;
        RouteRecord child = *it;
        // A path such as "/user/:id" gets isDynamic true and isDynamicPath "/user/:id"; "/home" is
        // left as it is.
        if (child.path.contains(QLatin1String("/:"))) {
            child.meta.insert(QStringLiteral("isDynamic"), true);
            child.meta.insert(QStringLiteral("isDynamicPath"), child.path);
        }
        if (result.top.isKeepAlive() && child.isKeepAlive())
            result.keepAliveNames << child.name;
        result.top.children << child;
    }
    return result;
}

bool routeHasAnyRole(const RouteRecord &route, const QStringList &roles)
{
    const auto wanted = route.roles();
    if (!wanted)
        return false;
    return std::any_of(wanted->cbegin(), wanted->cend(),
                       [&roles](const QString &r) { return roles.contains(r); });
}

RouteList filterRoutesByRoles(const RouteList &routes, const QStringList &roles)
{
    RouteList out;
    for (const RouteRecord &route : routes) {
        // A rejected route takes its whole subtree with it, even children whose own roles would
        // match.
        if (route.roles() && !routeHasAnyRole(route, roles))
            continue;
        RouteRecord kept = route;
        // Replaces the copied children; otherwise flattening the result would bring the filtered
        // ones back.
        kept.children = filterRoutesByRoles(route.children, roles);
        out << kept;
    }
    return out;
}

QString tagsViewTitle(const QVariantMap &route)
{
    const QString fromQuery =
        route.value(QStringLiteral("query")).toMap().value(QStringLiteral("tagsViewName")).toString();
    if (!fromQuery.isEmpty())
        return fromQuery;
    const QString fromParams =
        route.value(QStringLiteral("params")).toMap().value(QStringLiteral("tagsViewName")).toString();
    if (!fromParams.isEmpty())
        return fromParams;
    return route.value(Meta).toMap().value(QStringLiteral("title")).toString();
}
