#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

/**
 * @brief One route: path, name, the QML page it shows, an optional redirect, `meta` and children.
 *
 * `meta` is a map because absent and false differ (a route without `roles` is open to everyone, one
 * with an empty `roles` list to nobody). Fields: title, icon, roles, isKeepAlive, isAffix, hidden,
 * link, isIframe, isDynamic, isDynamicPath.
 */
struct RouteRecord
{
    QString path;
    QString name;
    QString component; ///< QML file of the page, e.g. "HomePage.qml"
    QString redirect;  ///< empty: none
    QVariantMap meta;
    QList<RouteRecord> children;

    /// `meta.roles`, or no value when the route names no roles.
    std::optional<QStringList> roles() const;
    bool isKeepAlive() const;
    QString title() const;

    /// The record as QML and the stores see it: path, name, component, redirect, meta, children.
    QVariantMap toVariantMap() const;
    static RouteRecord fromVariantMap(const QVariantMap &map);
};

using RouteList = QList<RouteRecord>;

QVariantList toVariantList(const RouteList &routes);
RouteList routeListFromVariant(const QVariantList &list);

/// Every route of the tree in pre-order; each route keeps its own children.
RouteList flattenRouteTree(const RouteList &routes);

/// The result of buildTwoLevelRoutes: the top route "/" with every other route as a direct child, and
/// the names of the children that are kept alive (both the top route and the child have `isKeepAlive`).
struct TwoLevelRoutes
{
    RouteRecord top;
    QStringList keepAliveNames;
};
/// Makes "/" the single top route over a flat list; no value when the list holds no "/" route.
/// Children whose path contains "/:" get `meta.isDynamic` true and `meta.isDynamicPath` = their path.
std::optional<TwoLevelRoutes> buildTwoLevelRoutes(const RouteList &flat);

/// The routes (and, recursively, children) without `meta.roles` or sharing a role with @p roles.
RouteList filterRoutesByRoles(const RouteList &routes, const QStringList &roles);

/// True when the route names roles and at least one of them is in @p roles.
bool routeHasAnyRole(const RouteRecord &route, const QStringList &roles);

/// Title of a route for tags, breadcrumb and the document title: a non-empty `tagsViewName` of its
/// query, else of its params, else `meta.title`. @p route is a map with query, params and meta.
QString tagsViewTitle(const QVariantMap &route);
