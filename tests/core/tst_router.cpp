// Navigation: the route-tree operations on small fixtures, the guard and the initial load as a table
// of navigations, reloads, overtaken navigations and the navigation stores for each role.

#include "accountservice.h"
#include "appcontext.h"
#include "keepalivenamesstore.h"
#include "loadfixture.h"
#include "loadingscreen.h"
#include "localstore.h"
#include "navigationprogress.h"
#include "notifier.h"
#include "router.h"
#include "routerecord.h"
#include "routesliststore.h"
#include "routetable.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "tagsviewroutesstore.h"
#include "themeconfigstore.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Runs the router inside a complete interface load, with a ServicePeer playing the service where
// requests matter. A test prepares a SessionStore, builds a Load over it, calls navigate and waits
// for the router's name, path or signals to reach the expected state. A token in the session
// decides whether the guard lets a navigation on or sends it to the login screen, and a cached
// user record decides whether the initial load needs a request. The session is declared before the
// load that points to it, so it is destroyed later. The free route functions are tested first, on
// hand-built records without any load.
extern void qml_register_types_Mattress_Core();

namespace {

const QString Admin = QStringLiteral("ROLE_ADMIN");
const QString Customer = QStringLiteral("ROLE_CUSTOMER");

// The user record as the service returns it. The roles are the part that varies, since they decide
// which routes the initial load adds.
QJsonObject me(const QStringList &roles)
{
    return {{QStringLiteral("userId"), 1},
            {QStringLiteral("nickname"), QStringLiteral("值班员")},
            {QStringLiteral("roles"), QJsonArray::fromStringList(roles)},
            {QStringLiteral("permissions"), QJsonArray()}};
}

// The same user in the form kept under "userInfo" in the session store, where the name is held as
// username and not as nickname. With this and a token in place, the initial load finishes without
// a request.
QJsonObject cachedUser(const QStringList &roles)
{
    return {{QStringLiteral("userId"), 1},
            {QStringLiteral("username"), QStringLiteral("值班员")},
            {QStringLiteral("photo"), QString()},
            {QStringLiteral("time"), 1.0},
            {QStringLiteral("roles"), QJsonArray::fromStringList(roles)},
            {QStringLiteral("permissions"), QJsonArray()}};
}

/// One interface load (context plus core parts) over a session store that may outlive it.
struct Load : LoadFixture
{
    // The load borrows the session and does not own it, so two loads can run one after the other
    // over the same store, as a reload does.
    Load(SessionStore *session, const QString &base) : LoadFixture(base, session) {}
};

/// Runs whatever the navigation in hand left queued (continuations, zero timers, and what those
/// queue in turn), so that a check after it sees where the router ends up rather than a passing state.
/// Requests it would send are counted by the client at once, so nothing here waits on the clock.
void settle()
{
    // One round can queue work for the next, so a single pass is not enough. The fixed count keeps
    // an event that requeues itself from hanging the test.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

RouteRecord rec(const QString &path, const QString &name, const QVariantMap &meta = {},
                RouteList children = {})
{
    RouteRecord r;
    r.path = path;
    r.name = name;
    r.meta = meta;
    r.children = std::move(children);
    return r;
}

// Takes the names of one level only and keeps their order; nested children are checked by a call
// of their own.
QStringList names(const RouteList &routes)
{
    QStringList out;
    for (const RouteRecord &r : routes)
        out << r.name;
    return out;
}

// The counterpart of names() for routes exposed as variant maps. A map without a name adds an
// empty string, so it shows up in the comparison instead of vanishing.
QStringList namesOf(const QVariantList &routes)
{
    QStringList out;
    for (const QVariant &v : routes)
        out << v.toMap().value(QStringLiteral("name")).toString();
    return out;
}

// An empty list still sets the key, so roles({}) is not the same as a route without role metadata:
// filterRoutesByRoles shows the first to nobody and the second to everybody.
QVariantMap roles(const QStringList &list)
{
    return {{QStringLiteral("roles"), list}};
}

} // namespace

// QTest calls the slots in the order they are declared. There is no init or cleanup slot and no
// member data: each test builds its own session, peer and load, so no test relies on what an
// earlier one left behind.
class TestRouter : public QObject
{
    Q_OBJECT

  private slots:
    void flattenRouteTree();
    void buildTwoLevelRoutes();
    void buildTwoLevelRoutesWithoutTop();
    void filterRoutesByRoles();
    void tagsViewTitle_data();
    void tagsViewTitle();

    void storesForRole_data();
    void storesForRole();

    void guard_data();
    void guard();

    void reloadWhileSignedInRunsTheInitialLoadOnceFromTheCache();
    void userWithoutMatchingRolesDoesNotReloadEveryTime();
    void initialLoadFailureAtTheFirstNavigationLeadsToLogin();
    void initialLoadFailureLaterKeepsThePreviousPage();
    void overtakenNavigationIsAbandoned();
    void reloadDuringTheInitialLoadKeepsTheSession();
    void loginScreenFlow();
    void sessionClearedRunsTheInitialLoadAgain();
    void progressBarFollowsTheNavigation();
    void documentTitleFollowsGlobalTitle();
    void navigationByName();
    void qmlNavigatesThroughTheLoadsRouter();
};

void TestRouter::flattenRouteTree()
{
    // Flattening is depth first with the parent ahead of its children: a, then b with its child c,
    // then d, and e last.
    const RouteList tree{rec("/a", "a", {}, {rec("/a/b", "b", {}, {rec("/a/b/c", "c")}), rec("/a/d", "d")}),
                         rec("/e", "e")};
    const RouteList flat = ::flattenRouteTree(tree);
    QCOMPARE(names(flat), (QStringList{"a", "b", "c", "d", "e"}));
    QCOMPARE(flat.at(0).children.size(), 2); // a route keeps its own children
    QCOMPARE(flat.at(1).children.size(), 1);
    QVERIFY(::flattenRouteTree({}).isEmpty());
}

void TestRouter::buildTwoLevelRoutes()
{
    const QVariantMap keep{{QStringLiteral("isKeepAlive"), true}};
    // The record at "/" becomes the top route and the remaining records become its children in
    // list order. The nested "more" record stays below "detail" and is not lifted to the second
    // level, because the input is expected to be flat already.
    const RouteList flat{rec("/", "/", keep), rec("/x", "x", keep), rec("/y", "y"),
                         rec("/detail/:id", "detail", keep, {rec("/detail/:id/more", "more")})};
    const auto result = ::buildTwoLevelRoutes(flat);
    // Checked before the first dereference: without a record at "/" there is no result to read.
    QVERIFY(result);
    QCOMPARE(result->top.path, QStringLiteral("/"));
    QCOMPARE(names(result->top.children), (QStringList{"x", "y", "detail"}));
    // The names come from the children with isKeepAlive set, so y is left out. The top route's own
    // name is not listed either, although its flag switches the whole list on.
    QCOMPARE(result->keepAliveNames, (QStringList{"x", "detail"}));
    const RouteRecord &dynamic = result->top.children.at(2);
    // A path with a parameter is marked as dynamic, and its pattern is copied into the metadata.
    // The plain path "/x" gets no such key at all, as the last check on this result shows.
    QCOMPARE(dynamic.meta.value(QStringLiteral("isDynamic")).toBool(), true);
    QCOMPARE(dynamic.meta.value(QStringLiteral("isDynamicPath")).toString(), QStringLiteral("/detail/:id"));
    QCOMPARE(dynamic.children.size(), 1); // shallow copy keeps its children
    QVERIFY(!result->top.children.at(0).meta.contains(QStringLiteral("isDynamic")));

    // Without keep-alive on the top route nothing is kept alive.
    const auto plain = ::buildTwoLevelRoutes({rec("/", "/"), rec("/x", "x", keep)});
    QVERIFY(plain);
    QVERIFY(plain->keepAliveNames.isEmpty());
}

void TestRouter::buildTwoLevelRoutesWithoutTop()
{
    // A list without "/" and an empty list both give no result, rather than a result with an empty
    // top route.
    QVERIFY(!::buildTwoLevelRoutes({rec("/x", "x")}));
    QVERIFY(!::buildTwoLevelRoutes({}));
}

void TestRouter::filterRoutesByRoles()
{
    // The fixture covers each case of the role rule: no role metadata, one role, two roles, an
    // empty role list, and children with and without roles under both an open and a restricted
    // parent.
    const RouteList routes{
        rec("/open", "open", {},
            {rec("/open/admin", "openAdmin", roles({Admin})), rec("/open/any", "openAny")}),
        rec("/admin", "admin", roles({Admin}), {rec("/admin/sub", "adminSub")}),
        rec("/both", "both", roles({Admin, Customer})),
        rec("/nobody", "nobody", roles({})),
    };
    // Filtering goes down the tree. For the customer, "open" stays but loses its admin child,
    // while "admin" is dropped together with "adminSub", even though that child names no roles
    // itself.
    const RouteList customer = ::filterRoutesByRoles(routes, {Customer});
    QCOMPARE(names(customer), (QStringList{"open", "both"}));
    QCOMPARE(names(customer.at(0).children), QStringList{"openAny"});

    const RouteList admin = ::filterRoutesByRoles(routes, {Admin});
    QCOMPARE(names(admin), (QStringList{"open", "admin", "both"}));
    QCOMPARE(names(admin.at(0).children), (QStringList{"openAdmin", "openAny"}));
    QCOMPARE(names(admin.at(1).children), QStringList{"adminSub"});

    // A user without roles keeps just the routes that carry no role metadata. "openAny" survives
    // below "open" by the same rule, though only the top level is compared here.
    QCOMPARE(names(::filterRoutesByRoles(routes, {})), QStringList{"open"});
}

void TestRouter::tagsViewTitle_data()
{
    QTest::addColumn<QVariantMap>("route");
    QTest::addColumn<QString>("title");
    const QVariantMap meta{{QStringLiteral("title"), QStringLiteral("首页")}};
    QTest::newRow("meta") << QVariantMap{{"meta", meta}} << "首页";
    // All three sources are present here, so the row fixes the precedence: the query's
    // tagsViewName is taken before the one in the params, and both before the title in the
    // metadata.
    QTest::newRow("query wins") << QVariantMap{{"meta", meta},
                                               {"query",
                                                QVariantMap{{"tagsViewName", QStringLiteral("张三的报告")}}},
                                               {"params", QVariantMap{{"tagsViewName", "p"}}}}
                                << "张三的报告";
    QTest::newRow("params") << QVariantMap{{"meta", meta}, {"params", QVariantMap{{"tagsViewName", "参数"}}}}
                            << "参数";
    // An empty tagsViewName counts as not given, so the title falls back to the metadata instead
    // of becoming blank.
    QTest::newRow("empty query value")
        << QVariantMap{{"meta", meta}, {"query", QVariantMap{{"tagsViewName", ""}}}} << "首页";
}

void TestRouter::tagsViewTitle()
{
    QFETCH(QVariantMap, route);
    QFETCH(QString, title);
    QCOMPARE(::tagsViewTitle(route), title);
}

void TestRouter::storesForRole_data()
{
    QTest::addColumn<QStringList>("userRoles");
    QTest::addColumn<QStringList>("menuNames");
    QTest::addColumn<QStringList>("menuChildNames"); // children of the last menu entry
    QTest::addColumn<QStringList>("tagNames");
    QTest::addColumn<QStringList>("keepAlive");
    QTest::addColumn<QStringList>("frameChildren");
    // The menu keeps its nesting, with systemDevice below device, whereas the tag candidates, the
    // keep-alive names and the frame's children are flat. The two error pages are children of the
    // frame but appear neither in the menu nor among the tags.
    QTest::newRow("admin") << QStringList{Admin} << QStringList{"home", "device"}
                           << QStringList{"systemDevice"} << QStringList{"home", "device", "systemDevice"}
                           << QStringList{"home", "device", "systemDevice"}
                           << QStringList{"home", "device", "systemDevice", "notFound", "noPower"};
    QTest::newRow("customer") << QStringList{Customer} << QStringList{"home"} << QStringList{}
                              << QStringList{"home"} << QStringList{"home"}
                              << QStringList{"home", "notFound", "noPower"};
    // With no matching role the stores end up empty, but the frame is still added with its error
    // pages, so an unknown path has somewhere to land.
    QTest::newRow("no matching role") << QStringList{"ROLE_OTHER"} << QStringList{} << QStringList{}
                                      << QStringList{} << QStringList{} << QStringList{"notFound", "noPower"};
}

void TestRouter::storesForRole()
{
    QFETCH(QStringList, userRoles);
    QFETCH(QStringList, menuNames);
    QFETCH(QStringList, menuChildNames);
    QFETCH(QStringList, tagNames);
    QFETCH(QStringList, keepAlive);
    QFETCH(QStringList, frameChildren);

    SessionStore session;
    session.setToken(QStringLiteral("t"));
    // The cached user has to be in the session before the initial load starts. It makes the load
    // independent of the service, so the base address given below is never asked for the user
    // record.
    session.set(QStringLiteral("userInfo"), cachedUser(userRoles));
    Load load(&session, QStringLiteral("http://127.0.0.1:9"));
    auto f = load.router()->initialLoad();
    // Checked without running the event loop: with a cached user the initial load has to be
    // complete when the call returns.
    QVERIFY(f.isFinished());
    QCOMPARE(f.result(), true);

    const QVariantList menus = load.stores()->routesList()->routesList();
    QCOMPARE(namesOf(menus), menuNames);
    // last() must not be called on an empty list, and the row without a matching role has no menu
    // entries.
    if (!menus.isEmpty())
        QCOMPARE(namesOf(menus.last().toMap().value(QStringLiteral("children")).toList()), menuChildNames);
    QCOMPARE(namesOf(load.stores()->tagsViewRoutes()->tagsViewRoutes()), tagNames);
    QCOMPARE(load.stores()->keepAliveNames()->keepAliveNames(), keepAlive);

    const QVariantList routes = load.router()->routes();
    // The initial load adds exactly one top-level route, the workspace frame, behind the static
    // ones. The role-dependent pages are its children, which is why the frame is read with last()
    // below.
    QCOMPARE(routes.size(), RouteTable::staticRoutes().size() + 1);
    const QVariantMap frame = routes.last().toMap();
    QCOMPARE(frame.value(QStringLiteral("path")).toString(), QStringLiteral("/"));
    QCOMPARE(frame.value(QStringLiteral("redirect")).toString(), QStringLiteral("/bus/customer"));
    QCOMPARE(namesOf(frame.value(QStringLiteral("children")).toList()), frameChildren);

    // The tag candidates carry the meta the tags bar reads.
    const QVariantList tags = load.stores()->tagsViewRoutes()->tagsViewRoutes();
    // The row without a matching role has no tags, so there is no first entry to read.
    if (!tags.isEmpty()) {
        const QVariantMap home = tags.first().toMap();
        QCOMPARE(home.value(QStringLiteral("path")).toString(), QStringLiteral("/home"));
        const QVariantMap meta = home.value(QStringLiteral("meta")).toMap();
        QCOMPARE(meta.value(QStringLiteral("title")).toString(), QStringLiteral("首页"));
        QCOMPARE(meta.value(QStringLiteral("isAffix")).toBool(), true);
        QCOMPARE(meta.value(QStringLiteral("icon")).toString(), QStringLiteral("iconfont icon-shouye"));
    }
}

// Each row: a fresh interface load, a session (token and cached user or not), one navigation.
void TestRouter::guard_data()
{
    QTest::addColumn<bool>("token");
    QTest::addColumn<QStringList>("userRoles");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("query");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");

    const QStringList none;
    const QString login = QStringLiteral("LoginPage.qml");
    const QString frame = QStringLiteral("WorkspaceFrame.qml");
    // Builds the query expected on the login screen: the wanted path goes into redirect without
    // its query, and that query goes into params as a JSON object, "{}" when there was none.
    auto loginQuery = [](const QString &redirect, const QString &params) {
        return QVariantMap{{"redirect", redirect}, {"params", params}};
    };

    QTest::newRow("no token at /") << false << none << "/"
                                   << "/login" << loginQuery("/", "{}") << "login" << login << ""
                                   << "LoginPage.qml"
                                   << "登录 - 后台管理系统";
    // The query is decoded before it is written as JSON, and its keys come out sorted: x=1 and the
    // encoded name turn into name first and x second, both as strings.
    QTest::newRow("no token keeps the query as params")
        << false << none << "/home?x=1&name=%E5%BC%A0"
        << "/login" << loginQuery("/home", QStringLiteral("{\"name\":\"张\",\"x\":\"1\"}")) << "login"
        << login << ""
        << "LoginPage.qml"
        << "登录 - 后台管理系统";
    QTest::newRow("no token at the board")
        << false << none << "/bus/customer"
        << "/login" << loginQuery("/bus/customer", "{}") << "login" << login << ""
        << "LoginPage.qml"
        << "登录 - 后台管理系统";
    QTest::newRow("no token at /login") << false << none << "/login"
                                        << "/login" << QVariantMap() << "login" << login << ""
                                        << "LoginPage.qml"
                                        << "登录 - 后台管理系统";
    // This page opens without a token, so there is no redirect and the uid stays in its own query.
    QTest::newRow("no token at /updatePwd keeps uid")
        << false << none << "/updatePwd?uid=42"
        << "/updatePwd" << QVariantMap{{"uid", "42"}} << "updatePwd"
        << "UpdatePasswordPage.qml"
        << ""
        << "UpdatePasswordPage.qml"
        << "修改密码 - 后台管理系统";
    // A signed-in user does not get the login screen but ends on the board, just as with a
    // navigation to "/".
    QTest::newRow("token at /login") << true << QStringList{Admin} << "/login"
                                     << "/bus/customer" << QVariantMap() << "customer"
                                     << "BoardPage.qml"
                                     << ""
                                     << "BoardPage.qml"
                                     << "用户管理 - 后台管理系统";
    QTest::newRow("token at /") << true << QStringList{Customer} << "/"
                                << "/bus/customer" << QVariantMap() << "customer"
                                << "BoardPage.qml"
                                << ""
                                << "BoardPage.qml"
                                << "用户管理 - 后台管理系统";
    // The redirect from "/" to the board carries the query along.
    QTest::newRow("token at / keeps the query") << true << QStringList{Admin} << "/?a=1"
                                                << "/bus/customer" << QVariantMap{{"a", "1"}} << "customer"
                                                << "BoardPage.qml"
                                                << ""
                                                << "BoardPage.qml"
                                                << "用户管理 - 后台管理系统";
    // The device route was filtered out for this role and so was never added. The path therefore
    // falls through to the not-found page, while the router keeps the path that was asked for.
    QTest::newRow("customer at /system/device")
        << true << QStringList{Customer} << "/system/device"
        << "/system/device" << QVariantMap() << "notFound" << frame << "NotFoundPage.qml"
        << "NotFoundPage.qml"
        << "找不到此页面 - 后台管理系统";
    // This page lies one level deeper than the others: the frame shows PageHost.qml, which in turn
    // holds HomePage.qml. It is the row in which child and page differ.
    QTest::newRow("admin at /system/device")
        << true << QStringList{Admin} << "/system/device"
        << "/system/device" << QVariantMap() << "systemDevice" << frame << "PageHost.qml"
        << "HomePage.qml"
        << "设备管理 - 后台管理系统";
    // The parent route has no page to show and redirects to its child, so both path and name are
    // those of the child.
    QTest::newRow("admin at /device")
        << true << QStringList{Admin} << "/device"
        << "/system/device" << QVariantMap() << "systemDevice" << frame << "PageHost.qml"
        << "HomePage.qml"
        << "设备管理 - 后台管理系统";
    QTest::newRow("customer at /home") << true << QStringList{Customer} << "/home"
                                       << "/home" << QVariantMap() << "home" << frame << "HomePage.qml"
                                       << "HomePage.qml"
                                       << "首页 - 后台管理系统";
    // The title's first part comes from the decoded tagsViewName and not from the route's
    // metadata; the global title after the dash is unchanged.
    QTest::newRow("tagsViewName titles the page")
        << true << QStringList{Admin} << "/home?tagsViewName=%E5%BA%8A%E4%BD%8D%E4%B8%80"
        << "/home" << QVariantMap{{"tagsViewName", QStringLiteral("床位一")}} << "home" << frame
        << "HomePage.qml"
        << "HomePage.qml"
        << "床位一 - 后台管理系统";
    QTest::newRow("unknown path") << true << QStringList{Admin} << "/no/such/page"
                                  << "/no/such/page" << QVariantMap() << "notFound" << frame
                                  << "NotFoundPage.qml"
                                  << "NotFoundPage.qml"
                                  << "找不到此页面 - 后台管理系统";
    QTest::newRow("no-permission page") << true << QStringList{Admin} << "/401"
                                        << "/401" << QVariantMap() << "noPower" << frame << "NoPowerPage.qml"
                                        << "NoPowerPage.qml"
                                        << "没有权限 - 后台管理系统";
}

void TestRouter::guard()
{
    QFETCH(bool, token);
    QFETCH(QStringList, userRoles);
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFETCH(QVariantMap, query);
    QFETCH(QString, name);
    QFETCH(QString, component);
    QFETCH(QString, child);
    QFETCH(QString, page);
    QFETCH(QString, title);

    ServicePeer peer;
    // Signed-in rows have a token but no cached user, so the initial load has to fetch this
    // record. The roles in it come from the row.
    peer.answerJson(ServicePeer::ok(me(userRoles)));
    SessionStore session;
    if (token)
        session.setToken(QStringLiteral("t"));
    else
        session.set(QStringLiteral("userInfo"), cachedUser({Admin})); // stale: must be cleared
    Load load(&session, peer.base());
    Router *router = load.router();

    router->navigate(target);
    // The first comparison waits for the path to appear. After settle() it is repeated, so a
    // further redirect that moved the router on again would be noticed.
    QTRY_COMPARE(router->path(), path);
    settle();
    QCOMPARE(router->path(), path);
    QCOMPARE(router->query(), query);
    QCOMPARE(router->name(), name);
    QCOMPARE(router->component(), component);
    QCOMPARE(router->childComponent(), child);
    QCOMPARE(router->pageComponent(), page);
    // The last matched component is the innermost one, which is what pageComponent() reports too.
    QCOMPARE(router->matchedComponents().last(), page);
    QCOMPARE(router->documentTitle(), title);
    QCOMPARE(router->matched().last().toMap().value(QStringLiteral("name")).toString(), name);
    // Rows that land on the login screen by redirect must have lost the stale user. Direct
    // navigations to /login and /updatePwd have no redirect in their query and must still have it.
    // None of these rows may send a request.
    if (!token) {
        // Only a redirect to the login screen clears the session store.
        QCOMPARE(!session.get(QStringLiteral("userInfo")).has_value(),
                 query.contains(QStringLiteral("redirect")));
        QCOMPARE(peer.requests.size(), 0);
    } else {
        QCOMPARE(peer.requests.size(), 1); // the user record, once
        QCOMPARE(peer.requests.first().path, QStringLiteral("/rest/system/user/me"));
        QVERIFY(router->initialLoadDone());
    }
}

void TestRouter::reloadWhileSignedInRunsTheInitialLoadOnceFromTheCache()
{
    ServicePeer peer;
    peer.answerJson(ServicePeer::ok(me({Admin})));
    SessionStore session; // outlives the interface loads, as in the program
    session.setToken(QStringLiteral("t"));
    {
        // The inner scope ends the first load while the session lives on. What remains for the
        // second load is the token and the user record that the first one cached.
        Load first(&session, peer.base());
        first.router()->navigate(QStringLiteral("/home"));
        QTRY_COMPARE(first.router()->name(), QStringLiteral("home"));
    }
    QCOMPARE(peer.requests.size(), 1);

    // The reload: a new router and stores over the same session store.
    Load second(&session, peer.base());
    // The spy is connected before the navigation and counts how often the menu is filled, which
    // stands for the number of initial loads.
    QSignalSpy menus(second.stores()->routesList(), &RoutesListStore::routesListChanged);
    Router *router = second.router();
    router->navigate(QStringLiteral("/system/device?tagsViewName=%E8%AE%BE%E5%A4%87"));
    QTRY_COMPARE(router->name(), QStringLiteral("systemDevice"));
    QCOMPARE(router->query().value(QStringLiteral("tagsViewName")).toString(), QStringLiteral("设备"));
    QCOMPARE(peer.requests.size(), 1); // the user record came from the cache
    QCOMPARE(menus.size(), 1);
    // The reload shows the loading screen until the page hides it.
    QCOMPARE(second.loading()->layers(), 1);
    QCOMPARE(second.loading()->flag(), LoadingScreen::On);

    // Two more navigations, one inside the frame and one to the board outside it, must neither
    // fill the menu again, nor send a request, nor add a loading layer.
    router->navigate(QStringLiteral("/home"));
    QTRY_COMPARE(router->name(), QStringLiteral("home"));
    router->navigate(QStringLiteral("/bus/customer"));
    QTRY_COMPARE(router->name(), QStringLiteral("customer"));
    settle();
    QCOMPARE(menus.size(), 1); // the initial load ran once
    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(second.loading()->layers(), 1);
}

// An initial load that yields an empty menu still counts as done. If the router took the empty
// menu as a sign that nothing was loaded yet, each navigation would run the load and refill the
// stores again.
void TestRouter::userWithoutMatchingRolesDoesNotReloadEveryTime()
{
    ServicePeer peer;
    peer.answerJson(ServicePeer::ok(me({QStringLiteral("ROLE_NURSE")})));
    SessionStore session;
    session.setToken(QStringLiteral("t"));
    Load load(&session, peer.base());
    QSignalSpy menus(load.stores()->routesList(), &RoutesListStore::routesListChanged);
    Router *router = load.router();

    router->navigate(QStringLiteral("/bus/customer"));
    // The board is reached although the menu is empty, because it does not belong to the routes
    // filtered by role.
    QTRY_COMPARE(router->name(), QStringLiteral("customer"));
    QVERIFY(load.stores()->routesList()->routesList().isEmpty());
    QVERIFY(router->initialLoadDone());

    router->navigate(QStringLiteral("/home"));
    // The home page was filtered out for this role, so its path leads to the not-found page and
    // not to another load.
    QTRY_COMPARE(router->name(), QStringLiteral("notFound"));
    router->navigate(QStringLiteral("/bus/customer?page=2"));
    QTRY_COMPARE(router->query().value(QStringLiteral("page")).toString(), QStringLiteral("2"));
    settle();
    QCOMPARE(peer.requests.size(), 1);
    // Three navigations, one request and one filling of the menu.
    QCOMPARE(menus.size(), 1);
}

void TestRouter::initialLoadFailureAtTheFirstNavigationLeadsToLogin()
{
    ServicePeer peer;
    // The failing answer is the one to the user record request, the only request this navigation
    // causes.
    peer.answerJson({{"message", QStringLiteral("数据库不可用")}}, 500);
    SessionStore session;
    session.setToken(QStringLiteral("t"));
    Load load(&session, peer.base());
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    Router *router = load.router();

    router->navigate(QStringLiteral("/home?x=1"));
    // With no earlier page to stay on, the router goes to the login screen and keeps the wanted
    // target in redirect and params, as it does for a navigation without a token.
    QTRY_COMPARE(router->name(), QStringLiteral("login"));
    QCOMPARE(router->query().value(QStringLiteral("redirect")).toString(), QStringLiteral("/home"));
    QCOMPARE(router->query().value(QStringLiteral("params")).toString(), QStringLiteral("{\"x\":\"1\"}"));
    // The token has to go as well. If it stayed, the guard would treat the user as signed in and
    // send the login screen on to the board.
    QVERIFY(!session.token());
    QVERIFY(!router->initialLoadDone());
    QCOMPARE(toasts.size(), 1); // the service client's message, nothing more
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("数据库不可用"));
    // The layer the initial load put up is taken down again.
    QTRY_COMPARE(load.loading()->layers(), 0);
}

// The counterpart of the failure at the first navigation: here a page is already showing, so the
// navigation is given up and both the page and the token stay.
void TestRouter::initialLoadFailureLaterKeepsThePreviousPage()
{
    ServicePeer peer;
    peer.answerJson({{"message", "x"}}, 503);
    SessionStore session;
    Load load(&session, peer.base());
    Router *router = load.router();
    // Without a token the login screen opens with no initial load, so the failing answer is not
    // met yet.
    router->navigate(QStringLiteral("/login"));
    QTRY_COMPARE(router->name(), QStringLiteral("login"));
    load.loading()->done(); // the login screen hides the loading screen when mounted

    // Setting the token by hand stands for a sign-in that ran no initial load. The next navigation
    // has to run it and meets the 503.
    session.setToken(QStringLiteral("t"));
    QSignalSpy abandoned(router, &Router::navigationAbandoned);
    QSignalSpy navigated(router, &Router::navigated);
    router->navigate(QStringLiteral("/home"));
    // The end of the attempt is reported by navigationAbandoned, and navigated must not be emitted
    // for it as well.
    QTRY_COMPARE(abandoned.size(), 1);
    QCOMPARE(navigated.size(), 0);
    QCOMPARE(router->name(), QStringLiteral("login"));
    QCOMPARE(session.token(), std::optional<QString>(QStringLiteral("t")));
    QTRY_COMPARE(load.loading()->layers(), 0);
}

void TestRouter::overtakenNavigationIsAbandoned()
{
    ServicePeer peer;
    // Requests stay unanswered until release() is called, which gives the second navigation time
    // to arrive while the first still waits for the user record.
    peer.holdReplies();
    SessionStore session;
    session.setToken(QStringLiteral("t"));
    Load load(&session, peer.base());
    Router *router = load.router();
    QSignalSpy navigated(router, &Router::navigated);

    router->navigate(QStringLiteral("/home"));
    QTRY_COMPARE(peer.requests.size(), 1); // the initial load waits for the user record
    // The second navigation takes over while the initial load is running. It must join that run,
    // not start its own, so the number of requests stays at one.
    router->navigate(QStringLiteral("/bus/customer"));
    settle();
    QCOMPARE(load.context()->client()->inFlight(), 1); // one run serves both navigations
    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(navigated.size(), 0);

    // Answers the held request, number 0. Both navigations were waiting for it, but only the later
    // one may complete.
    peer.release(0, ServicePeer::ok(me({Admin})));
    QTRY_COMPARE(navigated.size(), 1);
    settle();
    // Checked again after settle(), so that a late completion of the overtaken navigation to /home
    // would be counted.
    QCOMPARE(navigated.size(), 1);
    QCOMPARE(router->name(), QStringLiteral("customer"));
    QCOMPARE(navigated.first().at(0).toMap().value(QStringLiteral("path")).toString(),
             QStringLiteral("/bus/customer"));
}

void TestRouter::reloadDuringTheInitialLoadKeepsTheSession()
{
    ServicePeer peer;
    peer.holdReplies();
    SessionStore session;
    session.setToken(QStringLiteral("t"));
    // Held by pointer so that the test can destroy the load while its request is still open.
    auto load = std::make_unique<Load>(&session, peer.base());
    QSignalSpy toasts(load->context()->notifier(), &Notifier::toastRequested);
    load->router()->navigate(QStringLiteral("/home"));
    QTRY_COMPARE(peer.requests.size(), 1);
    load.reset(); // the interface reloads: the request in flight is aborted
    // The aborted request must not be handled as a failed initial load, which would clear the
    // token and send the user to the login screen after the reload.
    QCOMPARE(session.token(), std::optional<QString>(QStringLiteral("t")));
    // The notifier went away with the load, but the spy keeps what it recorded, so a message shown
    // during the teardown would still be counted.
    QCOMPARE(toasts.size(), 0);
}

void TestRouter::loginScreenFlow()
{
    ServicePeer peer;
    // Answers by path: the sign-in gets a token as its data, and any other request gets the user
    // record of a customer.
    peer.handler = [](const PeerRequest &r) -> PeerReply {
        return PeerReply(r.path == u"/login" ? ServicePeer::ok(QStringLiteral("tok"))
                                             : ServicePeer::ok(me({Customer})));
    };
    SessionStore session;
    Load load(&session, peer.base());
    Router *router = load.router();
    router->navigate(QStringLiteral("/"));
    QTRY_COMPARE(router->name(), QStringLiteral("login"));
    // Stands for the login screen hiding the loading screen when it is mounted; the layer count
    // checked further down starts from this.
    load.loading()->done();
    const QString redirect = router->query().value(QStringLiteral("redirect")).toString();
    QCOMPARE(redirect, QStringLiteral("/"));

    auto signedIn = load.account()->login({{QStringLiteral("baseUrl"), peer.base()},
                                           {QStringLiteral("username"), QStringLiteral("u")},
                                           {QStringLiteral("password"), QStringLiteral("p")}});
    QTRY_VERIFY(signedIn.isFinished());
    // The login screen runs the initial load itself, before it navigates. The navigation that
    // follows must find it done and not repeat it.
    auto loaded = router->initialLoad();
    QTRY_VERIFY(loaded.isFinished());
    QCOMPARE(loaded.result(), true);
    QCOMPARE(load.loading()->layers(), 0); // the login screen decides when to show it
    // Going back to the stored redirect "/" ends on the board, because a token is present now.
    router->navigate(redirect);
    QTRY_COMPARE(router->name(), QStringLiteral("customer"));
    settle();
    QCOMPARE(peer.requests.size(), 2); // sign-in and user record, no second initial load
    QCOMPARE(namesOf(load.stores()->routesList()->routesList()), QStringList{"home"});
}

void TestRouter::sessionClearedRunsTheInitialLoadAgain()
{
    ServicePeer peer;
    peer.answerJson(ServicePeer::ok(me({Admin})));
    SessionStore session;
    session.setToken(QStringLiteral("t"));
    Load load(&session, peer.base());
    Router *router = load.router();
    router->navigate(QStringLiteral("/home"));
    QTRY_COMPARE(router->name(), QStringLiteral("home"));
    session.clear(); // for instance an expired session (code 10000)
    // Clearing the session resets this at once, without waiting for the next navigation.
    QVERIFY(!router->initialLoadDone());
    // The token is gone too, so the same target that worked a moment ago now leads to the login
    // screen.
    router->navigate(QStringLiteral("/home"));
    QTRY_COMPARE(router->name(), QStringLiteral("login"));
    session.setToken(QStringLiteral("t2")); // a new sign-in without the login screen's own initial load
    router->navigate(QStringLiteral("/system/device"));
    QTRY_COMPARE(router->name(), QStringLiteral("systemDevice"));
    // One request for each sign-in. The cached user was cleared with the token, so the second load
    // had to ask again, and the header shows that it did so with the new token.
    QCOMPARE(peer.requests.size(), 2);
    QCOMPARE(peer.requests.last().header("lh-token"), QByteArray("t2"));
}

void TestRouter::progressBarFollowsTheNavigation()
{
    SessionStore session;
    Load load(&session, QStringLiteral("http://127.0.0.1:9"));
    Router *router = load.router();
    QVector<double> seen;
    // Values are collected only while the bar is visible, so a change made while it is hidden does
    // not end up in the list.
    connect(router, &Router::progressChanged, this, [&] {
        if (router->progressVisible())
            seen << router->progress();
    });
    router->navigate(QStringLiteral("/updatePwd"));
    // No waiting is needed: this page requires no initial load, so the navigation is complete when
    // navigate() returns. The bar has then started at its minimum and reached 1.0, and it
    // disappears only later, once the event loop runs.
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first(), NavigationProgress::Minimum);
    QCOMPARE(router->progress(), 1.0); // finished, fading out
    QTRY_VERIFY(!router->progressVisible());
}

void TestRouter::documentTitleFollowsGlobalTitle()
{
    SessionStore session;
    Load load(&session, QStringLiteral("http://127.0.0.1:9"));
    Router *router = load.router();
    router->navigate(QStringLiteral("/login"));
    QCOMPARE(router->documentTitle(), QStringLiteral("登录 - 后台管理系统"));
    // The whole map is read, changed and set again, so the other theme settings keep their values.
    QVariantMap config = load.stores()->themeConfig()->themeConfig();
    config.insert(QStringLiteral("globalTitle"), QStringLiteral("护理监测"));
    load.stores()->themeConfig()->setThemeConfig(config);
    // The title is rebuilt when the setting changes, without a new navigation; the page's own part
    // in front of the dash stays.
    QCOMPARE(router->documentTitle(), QStringLiteral("登录 - 护理监测"));
}

void TestRouter::navigationByName()
{
    SessionStore session;
    session.setToken(QStringLiteral("t"));
    session.set(QStringLiteral("userInfo"), cachedUser({Admin}));
    Load load(&session, QStringLiteral("http://127.0.0.1:9"));
    Router *router = load.router();
    router->navigate(QStringLiteral("/home")); // the first navigation adds the workspace routes
    QTRY_COMPARE(router->name(), QStringLiteral("home"));
    // The target can also be a map with a route name and a query. The name is known only after the
    // first navigation has added the role-dependent routes, which is why /home comes before it.
    router->navigate(QVariantMap{{"name", "systemDevice"}, {"query", QVariantMap{{"a", 1}}}});
    QTRY_COMPARE(router->path(), QStringLiteral("/system/device"));
    // The number 1 comes back as the text "1", the same as if it had been read from a location.
    QCOMPARE(router->query(), (QVariantMap{{"a", "1"}}));
    QCOMPARE(router->fullPath(), QStringLiteral("/system/device?a=1"));
    QVERIFY(router->hasRoute(QStringLiteral("home")));
    // resolve() reports where a target would end up, redirect included.
    QCOMPARE(router->resolve(QStringLiteral("/device")).value(QStringLiteral("path")).toString(),
             QStringLiteral("/system/device"));
}

void TestRouter::qmlNavigatesThroughTheLoadsRouter()
{
    // Taking the function's address makes the linker keep the module's type registration, and
    // volatile stops the compiler from dropping the otherwise unused reference.
    volatile auto registration = &qml_register_types_Mattress_Core;
    Q_UNUSED(registration);
    SessionStore session;
    Load load(&session, QStringLiteral("http://127.0.0.1:9"));
    QQmlEngine engine;
    // The context is attached to the engine before the component is created, because the bindings
    // read App.router during creation.
    load.context()->attach(&engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Mattress.Core
        QtObject {
            property QtObject router: App.router
            property string page: App.router.component
            property string title: App.router.documentTitle
            function go() { App.router.navigate("/updatePwd", { uid: 9 }) }
            function tagTitle() { return App.router.setTagsViewNameI18n(App.router.currentRoute) }
        })",
                      QUrl(QStringLiteral("qrc:/router.qml")));
    // Declared after the engine and the load, so the object and its bindings are destroyed before
    // both.
    std::unique_ptr<QObject> object(component.create());
    // create() returns null when the text does not compile or an import is not found; the error
    // string then says which.
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("router").value<QObject *>(), load.router());
    QMetaObject::invokeMethod(object.get(), "go");
    // The property is a binding on App.router.component, so this also shows that the change signal
    // reaches QML.
    QTRY_COMPARE(object->property("page").toString(), QStringLiteral("UpdatePasswordPage.qml"));
    // The uid is passed from script as a number and, like other query values, is held as text.
    QCOMPARE(load.router()->query(), (QVariantMap{{"uid", "9"}}));
    QCOMPARE(object->property("title").toString(), QStringLiteral("修改密码 - 后台管理系统"));
    // An untyped QML function returns a QVariant, so the return argument has to be declared as one
    // for the call to be found.
    QVariant title;
    QMetaObject::invokeMethod(object.get(), "tagTitle", Q_RETURN_ARG(QVariant, title));
    // The tag title is the page's title alone, without the global title that the document title
    // appends.
    QCOMPARE(title.toString(), QStringLiteral("修改密码"));
}

// Creates the application object, whose event loop the waiting macros and settle() depend on, and
// then runs the slots.
QTEST_MAIN(TestRouter)
#include "tst_router.moc"
