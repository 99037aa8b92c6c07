#pragma once

#include "routerecord.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

/// The non-empty segments of a path ("/a//b/" gives "a", "b").
QStringList routePathSegments(const QString &path);

/// Score of route pattern @p pattern for the path @p segments: 2 all static, 1 with single parameters,
/// 0 with a repeatable one (the catch-all); -1 when it does not match. Static segments compare without
/// regard to case; the parameters found go into @p params (percent-decoded).
int matchRoutePattern(const QString &pattern, const QStringList &segments, QVariantMap &params);

/// The path of @p pattern with @p params filled in (percent-encoded); optional parameters without a
/// value leave their segment out.
QString fillRoutePattern(const QString &pattern, const QVariantMap &params);

/// Query values as the router keeps them: texts (lists of texts), null kept, absent values dropped.
QVariantMap normalizeRouteQuery(const QVariantMap &query);

/// Parses "a=1&b=x+y&b=z" ("+" is a space, repeated keys give lists, a key without "=" gives null).
QVariantMap parseRouteQueryText(const QString &text);

/// The query as it follows "?" in a full path: percent-encoded pairs, a null value as a bare key.
QString routeQueryText(const QVariantMap &query);

/// Same routes in the same order (by path and name).
bool sameRouteChain(const RouteList &a, const RouteList &b);
