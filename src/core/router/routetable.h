#pragma once

#include "routerecord.h"

/// @brief The fixed route data: static routes and the workspace route tree, with their pages.
namespace RouteTable {

/// Present from the start, in registration order: notFound (catch-all), noPower, login, updatePwd,
/// customer.
RouteList staticRoutes();
/// The tree added by the initial load: "/" (workspace frame) over home and device (over systemDevice).
RouteList workspaceRouteTree();
/// The static catch-all and no-permission routes, also appended under "/" by the initial load.
RouteRecord notFoundRoute();
RouteRecord noPowerRoute();
/// The QML page file of a route name; empty for unknown names.
QString componentFor(const QString &routeName);

} // namespace RouteTable
