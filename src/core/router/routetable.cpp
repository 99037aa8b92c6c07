/*
 * Supplies the fixed routes as freshly built records, so callers may change what they get. The
 * records are put together by route(), which looks up the page by route name through componentFor,
 * so a name and its entry in the page table must change together. The meta values steer the rest:
 * roles decide who gets a route, and isKeepAlive has to be set on both "/" and a child for that
 * child's name to be kept alive.
 */
#include "routetable.h"

#include <QHash>

namespace {

RouteRecord route(const QString &path, const QString &name, QVariantMap meta, const QString &redirect = {},
                  RouteList children = {})
{
    RouteRecord r;
    r.path = path;
    r.name = name;
    // A name that is not in the page table leaves the component empty without any error.
    r.component = RouteTable::componentFor(name);
    r.redirect = redirect;
    r.meta = std::move(meta);
    r.children = std::move(children);
    return r;
}

} // namespace

namespace RouteTable {

QString componentFor(const QString &routeName)
{
    // Built once, on the first call. Several names may share a page, as home and systemDevice do.
    static const QHash<QString, QString> pages{
        {QStringLiteral("login"), QStringLiteral("LoginPage.qml")},
        {QStringLiteral("updatePwd"), QStringLiteral("UpdatePasswordPage.qml")},
        {QStringLiteral("customer"), QStringLiteral("BoardPage.qml")},
        {QStringLiteral("notFound"), QStringLiteral("NotFoundPage.qml")},
        {QStringLiteral("noPower"), QStringLiteral("NoPowerPage.qml")},
        {QStringLiteral("/"), QStringLiteral("WorkspaceFrame.qml")},
        {QStringLiteral("home"), QStringLiteral("HomePage.qml")},
        {QStringLiteral("systemDevice"), QStringLiteral("HomePage.qml")},
        {QStringLiteral("device"), QStringLiteral("PageHost.qml")},
    };
    return pages.value(routeName);
}

RouteRecord notFoundRoute()
{
    // Names no roles, so it must bypass routeHasAnyRole. The initial load appends it after
    // buildTwoLevelRoutes, so it gets no isDynamic mark there although its path contains "/:".
    return route(
        QStringLiteral("/:path(.*)*"), QStringLiteral("notFound"),
        {{QStringLiteral("title"), QStringLiteral("找不到此页面")}, {QStringLiteral("hidden"), true}});
}

RouteRecord noPowerRoute()
{
    return route(QStringLiteral("/401"), QStringLiteral("noPower"),
                 {{QStringLiteral("title"), QStringLiteral("没有权限")}, {QStringLiteral("hidden"), true}});
}

RouteList staticRoutes()
{
    // These must resolve before any user is loaded: the guard sends operators to "/login" and
    // "/bus/customer", and a location without a route is abandoned.
    return {
        notFoundRoute(),
        noPowerRoute(),
        route(QStringLiteral("/login"), QStringLiteral("login"),
              {{QStringLiteral("title"), QStringLiteral("登录")}}),
        route(QStringLiteral("/updatePwd"), QStringLiteral("updatePwd"),
              {{QStringLiteral("title"), QStringLiteral("修改密码")}}),
        route(QStringLiteral("/bus/customer"), QStringLiteral("customer"),
              {{QStringLiteral("title"), QStringLiteral("用户管理")}}),
    };
}

RouteList workspaceRouteTree()
{
    const QString homeIcon = QStringLiteral("iconfont icon-shouye");
    const QVariantMap home{
        {QStringLiteral("title"), QStringLiteral("首页")},
        {QStringLiteral("icon"), homeIcon},
        {QStringLiteral("roles"), QStringList{QStringLiteral("ROLE_ADMIN"), QStringLiteral("ROLE_CUSTOMER")}},
        {QStringLiteral("isKeepAlive"), true},
        {QStringLiteral("isAffix"), true},
        {QStringLiteral("hidden"), false},
        {QStringLiteral("isIframe"), false},
        {QStringLiteral("link"), QString()},
    };
    // Only ROLE_ADMIN is listed, so for ROLE_CUSTOMER filterRoutesByRoles drops this route
    // together with "/system/device" below it.
    const QVariantMap device{
        {QStringLiteral("title"), QStringLiteral("设备管理")},
        {QStringLiteral("icon"), homeIcon},
        {QStringLiteral("roles"), QStringList{QStringLiteral("ROLE_ADMIN")}},
        {QStringLiteral("isKeepAlive"), true},
        {QStringLiteral("isAffix"), true},
        {QStringLiteral("hidden"), false},
        {QStringLiteral("isIframe"), false},
        {QStringLiteral("link"), QString()},
    };
    // Needs roles of its own although its parent has them: after flattening, routeHasAnyRole
    // judges each entry alone and would drop this one even for ROLE_ADMIN.
    const QVariantMap systemDevice{
        {QStringLiteral("title"), QStringLiteral("设备管理")},
        {QStringLiteral("icon"), QStringLiteral("iconfont icon-caidan")},
        {QStringLiteral("roles"), QStringList{QStringLiteral("ROLE_ADMIN")}},
        {QStringLiteral("isKeepAlive"), true},
        {QStringLiteral("isAffix"), false},
        {QStringLiteral("isIframe"), false},
    };
    // "/" must stay the first entry, since the menu is taken from the children of first(). It
    // names no roles on purpose of the filter: with roles, a user lacking them would lose "/" and
    // buildTwoLevelRoutes would return no value. Child paths are written in full because
    // flattening does not join them to the parent's.
    return {
        route(QStringLiteral("/"), QStringLiteral("/"), {{QStringLiteral("isKeepAlive"), true}},
              QStringLiteral("/bus/customer"),
              {
                  route(QStringLiteral("/home"), QStringLiteral("home"), home),
                  route(QStringLiteral("/device"), QStringLiteral("device"), device,
                        QStringLiteral("/system/device"),
                        {route(QStringLiteral("/system/device"), QStringLiteral("systemDevice"),
                               systemDevice)}),
              }),
    };
}

} // namespace RouteTable
