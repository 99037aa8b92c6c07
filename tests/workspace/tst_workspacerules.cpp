/*
 * Checks the rules that shape the workspace's menus, breadcrumbs, frame sizes, links, page keys
 * and permission checks, by calling them as plain functions on values. The menu cases take trees
 * either from the real route table, filtered by role, or from a hand-built tree with hidden
 * entries, and usually pass them through `MenuRules::visibleTree` before the rule under test.
 * Small helpers turn nested results into flat string lists, so that one comparison covers order,
 * depth and content. Most rules are driven by tables: a `_data` slot adds rows of input and
 * expected result, and the slot of the same name fetches one row and compares. No state is shared
 * between the slots, so their order does not matter.
 */
#include "framerules.h"
#include "menurules.h"
#include "routerecord.h"
#include "routetable.h"
#include "viewdirectives.h"

#include <QtTest>

namespace {

/// The menu tree a user with @p roles gets, as the initial load leaves it in `routesList`.
QVariantList routesListFor(const QStringList &roles)
{
    // The route tree is a list whose first element is the frame's root; only the children of that
    // root are menu entries. `first()` needs a non-empty list, so the route table must return at
    // least one root.
    const RouteList tree = RouteTable::workspaceRouteTree();
    return toVariantList(filterRoutesByRoles(tree.first().children, roles));
}

// Builds one menu entry. The name comes from the path without its leading slash and with the other
// slashes turned into dashes, so "/sys/menu/edit" is named "sys-menu-edit". `children` and
// `redirect` are optional keys, not always-present empty values.
QVariantMap entry(const QString &path, const QString &title, bool hidden = false, QVariantList children = {},
                  const QString &redirect = {})
{
    QVariantMap e{
        {"path", path},
        {"name", path.mid(1).replace('/', '-')},
        {"meta", QVariantMap{{"title", title}, {"hidden", hidden}, {"icon", "iconfont icon-caidan"}}}};
    // The key is left out for a leaf, so rules that read `children` are also exercised on entries
    // that lack it.
    if (!children.isEmpty())
        e.insert("children", children);
    if (!redirect.isEmpty())
        e.insert("redirect", redirect);
    return e;
}

/// A tree with hidden entries at each depth.
QVariantList mixedTree()
{
    // "/secret/a" is not hidden itself and can only disappear together with its parent. "/sys"
    // redirects to its first child, while "/sys/menu" has no redirect, which gives the breadcrumb
    // cases one section of each kind.
    return {
        entry("/home", "首页"),
        entry("/secret", "隐藏", true, {entry("/secret/a", "甲")}),
        entry("/sys", "系统", false,
              {entry("/sys/user", "用户"), entry("/sys/hidden", "隐藏子页", true),
               entry("/sys/menu", "菜单", false,
                     {entry("/sys/menu/edit", "编辑", true), entry("/sys/menu/list", "列表")})},
              "/sys/user"),
    };
}

/// Paths of a tree, depth marked with dots: "/sys", ".sys/user"...
QStringList outline(const QVariantList &tree, int depth = 0)
{
    // Walks in pre-order: an entry's line comes before those of its children, and siblings keep
    // their order. The result therefore fixes the shape of the tree as well as its set of paths.
    QStringList out;
    for (const QVariant &v : tree) {
        const QVariantMap m = v.toMap();
        // The dots count levels and are not relative paths: "/sys/menu/list" at depth 2 becomes
        // "../sys/menu/list".
        out << QString(depth, '.') + m.value("path").toString();
        // A missing `children` key reads as an empty list, which ends the recursion at a leaf.
        out << outline(m.value("children").toList(), depth + 1);
    }
    return out;
}

// Builds the current route as the menu rules receive it. `query` defaults to empty and `params` is
// always an empty map, so a case sets only what matters to it.
QVariantMap route(const QString &path, const QString &name, const QVariantMap &meta,
                  const QVariantMap &query = {})
{
    return {{"path", path}, {"name", name}, {"meta", meta}, {"query", query}, {"params", QVariantMap()}};
}

// Pulls the titles out of a crumb list in order; a crumb without a title gives an empty string, so
// the length still matches the number of crumbs.
QStringList titles(const QVariantList &crumbs)
{
    QStringList out;
    for (const QVariant &c : crumbs)
        out << c.toMap().value("title").toString();
    return out;
}

} // namespace

// Qt Test calls each private slot as a test, and runs a slot that has a `_data` partner once per
// row. The name and type in each `addColumn` must match the `QFETCH` that reads it, or the fetch
// fails at run time.
class TestWorkspaceRules : public QObject
{
    Q_OBJECT
  private slots:
    // Hidden entries go at every depth; the store's list is left as it was.
    void visibleTreeDropsHiddenEntriesOnCopies()
    {
        const QVariantList tree = mixedTree();
        // Variant lists compare by value through all levels, so the later comparison notices a
        // change to a nested child as well as to the top level.
        const QVariantList before = tree;
        const QVariantList visible = MenuRules::visibleTree(tree);
        // "/secret/a" is missing although its own flag is not set: dropping a hidden entry drops
        // its whole subtree.
        QCOMPARE(outline(visible),
                 (QStringList{"/home", "/sys", "./sys/user", "./sys/menu", "../sys/menu/list"}));
        QCOMPARE(tree, before);
        // In the real table the page "/system/device" sits under the section "/device", so a
        // child's path need not begin with its parent's. Several cases below depend on this.
        QCOMPARE(outline(MenuRules::visibleTree(routesListFor({"ROLE_ADMIN"}))),
                 (QStringList{"/home", "/device", "./system/device"}));
        // Another role gets a shorter tree: the "/device" section is gone entirely, not left
        // behind as an empty one.
        QCOMPARE(outline(MenuRules::visibleTree(routesListFor({"ROLE_CUSTOMER"}))), QStringList{"/home"});
        QCOMPARE(MenuRules::visibleTree({}), QVariantList());
    }

    void menuGroup_data()
    {
        QTest::addColumn<QVariantList>("tree");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("k"); // -1: no item
        QTest::addColumn<QStringList>("children");
        const QVariantList admin = MenuRules::visibleTree(routesListFor({"ROLE_ADMIN"}));
        // Indexes refer to the filtered tree. With "/secret" dropped, "/sys" is at 1, where the
        // unfiltered list has it at 2.
        const QVariantList mixed = MenuRules::visibleTree(mixedTree());
        // An entry without children stands for itself.
        QTest::newRow("home stands for itself") << admin << "/home" << 0 << QStringList{"/home"};
        // The section is found by its own path, at index 1, and its child is listed although that
        // child's path starts with "/system".
        QTest::newRow("section of a child page") << admin << "/device" << 1 << QStringList{"/system/device"};
        // No top-level entry is "/system".
        QTest::newRow("page outside its section's path") << admin << "/system/device" << -1 << QStringList{};
        // The group is chosen by the first segment, "/sys", however deep the page is. The expected
        // children are the direct ones only; "/sys/menu/list" is a level further down.
        QTest::newRow("deep page") << mixed << "/sys/menu/list" << 1 << QStringList{"/sys/user", "/sys/menu"};
        QTest::newRow("hidden section matches nothing") << mixed << "/secret/a" << -1 << QStringList{};
        // "/" has no first segment to look up, so it must not fall back to the first entry.
        QTest::newRow("root path") << admin << "/" << -1 << QStringList{};
        QTest::newRow("empty tree") << QVariantList{} << "/home" << -1 << QStringList{};
    }
    void menuGroup()
    {
        QFETCH(QVariantList, tree);
        QFETCH(QString, path);
        QFETCH(int, k);
        QFETCH(QStringList, children);
        const QVariantMap group = MenuRules::menuGroup(path, tree);
        // Whether there is an item has to be checked separately: a missing `item` would read as
        // `k` 0, the same as a match on the first entry.
        QCOMPARE(group.contains("item"), k >= 0);
        if (k >= 0)
            QCOMPARE(group.value("item").toMap().value("k").toInt(), k);
        // Direct children have no dots in the outline and so start with a slash; the filter drops
        // the deeper lines. With no match the list is empty, as the -1 rows expect.
        QCOMPARE(outline(group.value("children").toList()).filter(QRegularExpression("^/")), children);
    }

    void topLevelOnlyDropsChildren()
    {
        const QVariantList top =
            MenuRules::topLevelOnly(MenuRules::visibleTree(routesListFor({"ROLE_ADMIN"})));
        // A surviving child would show up as an extra line, "./system/device", so this also proves
        // that the children are gone.
        QCOMPARE(outline(top), (QStringList{"/home", "/device"}));
    }

    void activeEntry_data()
    {
        QTest::addColumn<QVariantMap>("route");
        QTest::addColumn<bool>("classicTop");
        QTest::addColumn<QString>("active");
        const QVariantMap plain{{"hidden", false}};
        const QVariantMap hidden{{"hidden", true}};
        QTest::newRow("page") << route("/home", "home", plain) << false << "/home";
        QTest::newRow("child page") << route("/system/device", "systemDevice", plain) << false
                                    << "/system/device";
        // A hidden page has no menu entry to mark, so the mark goes to its first two segments:
        // "/sys/menu/edit" gives "/sys/menu". The next row has the same depth but is visible and
        // keeps its full path.
        QTest::newRow("hidden page three deep marks its parent")
            << route("/sys/menu/edit", "edit", hidden) << false << "/sys/menu";
        QTest::newRow("visible page three deep marks itself")
            << route("/sys/menu/list", "list", plain) << false << "/sys/menu/list";
        // With just two segments, cutting to the first two changes nothing, so the result is the
        // page's own path.
        QTest::newRow("hidden page two deep marks itself")
            << route("/sys/hidden", "h", hidden) << false << "/sys/hidden";
        // The cut keeps two segments and does not merely go up one level: "/sys/user/detail/:id"
        // gives "/sys/user", not "/sys/user/detail".
        QTest::newRow("dynamic hidden route uses its pattern")
            << route("/sys/user/detail/7", "detail",
                     {{"hidden", true}, {"isDynamic", true}, {"isDynamicPath", "/sys/user/detail/:id"}})
            << false << "/sys/user";
        // The flag for the classic top bar reduces the path to its first segment, since that bar
        // marks sections and not pages.
        QTest::newRow("classic top bar: first segment")
            << route("/system/device", "systemDevice", plain) << true << "/system";
        QTest::newRow("classic top bar: home") << route("/home", "home", plain) << true << "/home";
    }
    void activeEntry()
    {
        QFETCH(QVariantMap, route);
        QFETCH(bool, classicTop);
        QFETCH(QString, active);
        QCOMPARE(MenuRules::activeEntry(route, classicTop), active);
    }

    void entryHolds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("held");
        QTest::newRow("the entry itself") << "/system" << true;
        QTest::newRow("a child page") << "/system/device" << true;
        QTest::newRow("a grandchild page") << "/system/menu/list" << true;
        QTest::newRow("a page of another entry") << "/home" << false;
        // Guards against a plain prefix test: "/system/devices" begins with "/system/device" but
        // is a different page.
        QTest::newRow("a path that only starts alike") << "/system/devices" << false;
        QTest::newRow("no path") << "" << false;
    }
    void entryHolds()
    {
        QFETCH(QString, path);
        QFETCH(bool, held);
        // This entry is nested inside "/system", so finding "/system/menu/list" takes a search
        // below the direct children.
        const QVariantMap menu{{"path", "/system/menu"},
                               {"children", QVariantList{QVariantMap{{"path", "/system/menu/list"}}}}};
        const QVariantMap system{{"path", "/system"},
                                 {"children", QVariantList{QVariantMap{{"path", "/system/device"}}, menu}}};
        QCOMPARE(MenuRules::entryHolds(system, path), held);
    }

    void breadcrumbs_data()
    {
        QTest::addColumn<QVariantList>("routesList");
        QTest::addColumn<QVariantMap>("route");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("targets");
        const QVariantList admin = routesListFor({"ROLE_ADMIN"});
        const QVariantMap notFoundMeta{{"title", "找不到此页面"}, {"hidden", true}};
        QTest::newRow("/home") << admin << route("/home", "home", {{"title", "首页"}}) << QStringList{"首页"}
                               << QStringList{"/home"};
        // No top-level entry is "/system", so only the crumb of the first menu entry remains. It
        // keeps its target "/home" but takes the page's title; the title and target of the last
        // crumb can thus come from different places.
        QTest::newRow("/system/device")
            << admin << route("/system/device", "systemDevice", {{"title", "设备管理"}})
            << QStringList{"设备管理"} << QStringList{"/home"};
        // An address outside the menu gives the same single crumb, now with the not-found title. A
        // lone crumb is kept here, unlike in the not-found case under "/sys" below.
        QTest::newRow("unknown address") << admin << route("/no/such/page", "notFound", notFoundMeta)
                                         << QStringList{"找不到此页面"} << QStringList{"/home"};
        // `tagsViewName` in the query wins over the title in the route's meta.
        QTest::newRow("tag title from the query")
            << admin << route("/home", "home", {{"title", "首页"}}, {{"tagsViewName", "我的首页"}})
            << QStringList{"我的首页"} << QStringList{"/home"};
        // The trail starts with the first menu entry and then follows the path down. "/sys" links
        // to its redirect "/sys/user"; "/sys/menu" has none and links to itself.
        QTest::newRow("nested sections are links to their redirect")
            << mixedTree() << route("/sys/menu/list", "list", {{"title", "列表"}})
            << QStringList{"首页", "系统", "菜单", "列表"}
            << QStringList{"/home", "/sys/user", "/sys/menu", "/sys/menu/list"};
        // The trail would be "/home" and then "/sys". The first crumb goes, and the remaining one
        // shows the not-found title while still linking to the section's redirect.
        QTest::newRow("not found under a known section keeps the section, drops the first")
            << mixedTree() << route("/sys/gone", "notFound", notFoundMeta) << QStringList{"找不到此页面"}
            << QStringList{"/sys/user"};
        QTest::newRow("no menu entries, no crumbs")
            << QVariantList{} << route("/home", "home", {{"title", "首页"}}) << QStringList{}
            << QStringList{};
    }
    void breadcrumbs()
    {
        QFETCH(QVariantList, routesList);
        QFETCH(QVariantMap, route);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, targets);
        const QVariantList crumbs = MenuRules::breadcrumbs(routesList, route);
        // The fetched local `titles` hides the helper of the same name, so the helper needs the
        // `::` prefix.
        QCOMPARE(::titles(crumbs), titles);
        QStringList gotTargets;
        for (qsizetype i = 0; i < crumbs.size(); ++i) {
            gotTargets << crumbs.at(i).toMap().value("target").toString();
            // Exactly the final crumb carries `last`. The lengths already agree at this point,
            // because the titles were compared first.
            QCOMPARE(crumbs.at(i).toMap().value("last").toBool(), i == crumbs.size() - 1);
        }
        QCOMPARE(gotTargets, targets);
    }

    void columnTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QString>("shown");
        // The vertical arrangement shows at most four characters and the horizontal one at most
        // three, so "设备管理" stays whole here and becomes "设备管" in the next row. Shorter titles pass
        // unchanged.
        QTest::newRow("four, vertical") << "设备管理"
                                        << "columns-vertical"
                                        << "设备管理";
        QTest::newRow("four, horizontal") << "设备管理"
                                          << "columns-horizontal"
                                          << "设备管";
        QTest::newRow("five, vertical") << "系统设置中心"
                                        << "columns-vertical"
                                        << "系统设置";
        QTest::newRow("two, horizontal") << "首页"
                                         << "columns-horizontal"
                                         << "首页";
        QTest::newRow("three, horizontal") << "工作台"
                                           << "columns-horizontal"
                                           << "工作台";
    }
    void columnTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, arrangement);
        QFETCH(QString, shown);
        QCOMPARE(MenuRules::columnTitle(title, arrangement), shown);
    }

    // The frame root's step at the narrow-mode boundary and with odd stored layouts.
    void resize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("oldLayout");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("published");
        QTest::addColumn<bool>("collapseOff");
        QTest::addColumn<QString>("stored");
        // Below 1000 the published layout is "defaults" whatever was chosen, and the collapse is
        // switched off. Nothing is to be stored, because "columns" is already remembered.
        QTest::newRow("999: narrow") << 999 << "columns"
                                     << "columns"
                                     << "defaults" << true << "";
        // 1000 itself counts as wide. The remembered "columns" wins over the current "defaults",
        // which is how the chosen layout comes back after a narrow spell.
        QTest::newRow("1000: the chosen layout") << 1000 << "columns"
                                                 << "defaults"
                                                 << "columns" << false << "";
        QTest::newRow("1001: the chosen layout") << 1001 << "classic"
                                                 << "defaults"
                                                 << "classic" << false << "";
        // With nothing remembered, the current layout is handed back for storing in the same step
        // that replaces it with "defaults"; without that the choice would be lost.
        QTest::newRow("800, nothing remembered") << 800 << ""
                                                 << "transverse"
                                                 << "defaults" << true << "transverse";
        QTest::newRow("1280, nothing remembered") << 1280 << ""
                                                  << "transverse"
                                                  << "transverse" << false << "transverse";
        // A remembered value is used even if it is unknown, so the result is "defaults" and not
        // the current "classic".
        QTest::newRow("unknown remembered layout") << 1280 << "spiral"
                                                   << "classic"
                                                   << "defaults" << false << "";
        // Only the published layout is normalized; the value to store is the raw "spiral".
        QTest::newRow("unknown current layout") << 1280 << ""
                                                << "spiral"
                                                << "defaults" << false << "spiral";
    }
    void resize()
    {
        QFETCH(int, width);
        QFETCH(QString, oldLayout);
        QFETCH(QString, layout);
        QFETCH(QString, published);
        QFETCH(bool, collapseOff);
        QFETCH(QString, stored);
        const FrameRules::Resize r = FrameRules::resize(width, oldLayout, layout);
        QCOMPARE(r.layout, published);
        QCOMPARE(r.clientWidth, width);
        QCOMPARE(r.collapseOff, collapseOff);
        QCOMPARE(r.storeOldLayout, stored);
    }

    void aside_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("collapse");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("asideWidth");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<bool>("folded");
        // As an overlay the aside keeps its full 220 and the menu is not folded, even though
        // `collapse` is set.
        QTest::newRow("999 overlay") << "defaults" << true << 999 << 220 << true << false;
        // The boundary lies one pixel higher than in `resize`: 1000 is already wide there but
        // still an overlay here. Folding starts at 1001.
        QTest::newRow("1000 still an overlay, never folded")
            << "defaults" << true << 1000 << 220 << true << false;
        QTest::newRow("1001 folded") << "defaults" << true << 1001 << 64 << false << true;
        QTest::newRow("1001 open") << "defaults" << false << 1001 << 220 << false << false;
        QTest::newRow("classic folded") << "classic" << true << 1280 << 64 << false << true;
        // The folded width depends on the layout: 1 for "columns", against 64 for "defaults" and
        // "classic".
        QTest::newRow("columns folded") << "columns" << true << 1280 << 1 << false << true;
        QTest::newRow("columns open") << "columns" << false << 1280 << 220 << false << false;
    }
    void aside()
    {
        QFETCH(QString, layout);
        QFETCH(bool, collapse);
        QFETCH(int, width);
        QFETCH(int, asideWidth);
        QFETCH(bool, overlay);
        QFETCH(bool, folded);
        QCOMPARE(FrameRules::asideWidth(layout, collapse, width), asideWidth);
        QCOMPARE(FrameRules::asideIsOverlay(width), overlay);
        QCOMPARE(FrameRules::menuFolded(collapse, width), folded);
    }

    void pieces()
    {
        // The second argument of `QVERIFY2` is the failure message, so a failing pass through the
        // loop names its colour.
        for (const char *white : {"#FFFFFF", "#FFF", "#fff", "#ffffff"})
            QVERIFY2(FrameRules::isWhite(white), white);
        // White is matched by spelling, not by colour value: three or six digits, all upper or all
        // lower case. The mixed "#FfFfFf" and the name "white" do not count.
        for (const char *other : {"#FfFfFf", "white", "#2f4050", "", "#fffffe"})
            QVERIFY2(!FrameRules::isWhite(other), other);
        QCOMPARE(FrameRules::normalizeLayout("classic"), QString("classic"));
        // Layout names are case-sensitive, and an unknown or empty one falls back to "defaults".
        QCOMPARE(FrameRules::normalizeLayout("Classic"), QString("defaults"));
        QCOMPARE(FrameRules::normalizeLayout(""), QString("defaults"));
        // Breadcrumbs need both a layout that has room for them, "defaults" or "columns", and the
        // switch turned on.
        QVERIFY(FrameRules::breadcrumbShown("defaults", true));
        QVERIFY(FrameRules::breadcrumbShown("columns", true));
        QVERIFY(!FrameRules::breadcrumbShown("classic", true));
        QVERIFY(!FrameRules::breadcrumbShown("transverse", true));
        QVERIFY(!FrameRules::breadcrumbShown("defaults", false));
        // "transverse" shows the horizontal menu even with its flag off, while "classic" depends
        // on the flag and "defaults" ignores it.
        QVERIFY(FrameRules::horizontalMenuShown("transverse", false));
        QVERIFY(FrameRules::horizontalMenuShown("classic", true));
        QVERIFY(!FrameRules::horizontalMenuShown("classic", false));
        QVERIFY(!FrameRules::horizontalMenuShown("defaults", true));
        // Setting the first flag gives up the full logo in the "defaults" layout at 1280, but not
        // in "classic" and not at the narrow width 999.
        QVERIFY(FrameRules::fullLogo(false, "defaults", 1280));
        QVERIFY(!FrameRules::fullLogo(true, "defaults", 1280));
        QVERIFY(FrameRules::fullLogo(true, "classic", 1280));
        QVERIFY(FrameRules::fullLogo(true, "defaults", 999));
    }

    void contentOffset_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("tags");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("offset");
        QTest::newRow("defaults with tags") << false << true << "defaults" << 105;
        QTest::newRow("classic with tags") << false << true << "classic" << 80;
        QTest::newRow("columns without tags") << false << false << "columns" << 80;
        // Same input as the first row except for `full`: full-screen overrides both the tags and
        // the layout and brings 105 down to 0.
        QTest::newRow("tag full-screen") << true << true << "defaults" << 0;
    }
    void contentOffset()
    {
        QFETCH(bool, full);
        QFETCH(bool, tags);
        QFETCH(QString, layout);
        QFETCH(int, offset);
        QCOMPARE(FrameRules::contentOffset(full, tags, layout), offset);
    }

    void cacheList()
    {
        const QStringList cached{"home"};
        const QStringList keepAlive{"home", "device", "systemDevice"};
        // The flag picks one list whole; the two are not merged or intersected.
        QCOMPARE(FrameRules::cacheListInForce(true, cached, keepAlive), cached);
        QCOMPARE(FrameRules::cacheListInForce(false, cached, keepAlive), keepAlive);

        const QVariantList tags{
            QVariantMap{{"name", "home"}, {"meta", QVariantMap{{"isKeepAlive", true}}}},
            QVariantMap{{"name", "other"}, {"meta", QVariantMap{{"isKeepAlive", false}}}},
            QVariantMap{{"name", "systemDevice"}, {"meta", QVariantMap{{"isKeepAlive", true}}}},
            QVariantMap{{"name", "bare"}},
        };
        // Names keep the order of the tags. A tag with the flag off and one without any `meta` are
        // both left out.
        QCOMPARE(FrameRules::keepAliveNamesOfTags(tags), (QStringList{"home", "systemDevice"}));
        // A value that holds no list gives no names instead of failing, as does the string in the
        // next line.
        QCOMPARE(FrameRules::keepAliveNamesOfTags(QVariant()), QStringList());
        QCOMPARE(FrameRules::keepAliveNamesOfTags(QVariant("not a list")), QStringList());
    }

    void linkKind_data()
    {
        QTest::addColumn<QString>("link");
        // Held as an int so that the enum needs no meta type of its own; the test casts the result
        // in the same way.
        QTest::addColumn<int>("kind");
        using K = FrameRules::LinkKind;
        QTest::newRow("empty") << "" << int(K::None);
        QTest::newRow("https") << "https://www.example.com/docs?a=1" << int(K::Outside);
        QTest::newRow("http") << "http://10.0.0.5:8080/" << int(K::Outside);
        QTest::newRow("program location") << "/home" << int(K::Internal);
        // Only http and https lead outside; other schemes are refused even when they are well
        // formed.
        QTest::newRow("file") << "file:///etc/passwd" << int(K::Refused);
        QTest::newRow("javascript") << "javascript:alert(1)" << int(K::Refused);
        QTest::newRow("mailto") << "mailto:ops@example.com" << int(K::Refused);
        // Starts with a slash like a location in the program, but a double slash names a host, so
        // it must not pass as internal.
        QTest::newRow("scheme-relative") << "//evil.example.com/x" << int(K::Refused);
        // The scheme alone is not enough: an outside link also needs a host.
        QTest::newRow("http without host") << "http://" << int(K::Refused);
        QTest::newRow("bare word") << "home" << int(K::Refused);
    }
    void linkKind()
    {
        QFETCH(QString, link);
        QFETCH(int, kind);
        QCOMPARE(int(FrameRules::linkKind(link)), kind);
    }

    // The column strip marks the row of the current path's first segment.
    void columnRow_data()
    {
        QTest::addColumn<QVariantList>("entries");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("row");
        const QVariantList admin =
            MenuRules::topLevelOnly(MenuRules::visibleTree(routesListFor({"ROLE_ADMIN"})));
        // Rows are counted after hidden entries are dropped, so "/sys" is row 1 here.
        const QVariantList mixed = MenuRules::topLevelOnly(MenuRules::visibleTree(mixedTree()));
        QTest::newRow("first row") << admin << "/home" << 0;
        QTest::newRow("section itself") << admin << "/device" << 1;
        QTest::newRow("deep page of a section") << mixed << "/sys/menu/list" << 1;
        // Empty segments are skipped, so "//sys//user" still has "sys" as its first segment.
        QTest::newRow("doubled slashes") << mixed << "//sys//user" << 1;
        // The lookup goes by path alone. The page belongs to the "/device" section, but its first
        // segment is "/system", so no row is marked.
        QTest::newRow("no such section") << admin << "/system/device" << -1;
        QTest::newRow("hidden section") << mixed << "/secret/a" << -1;
        QTest::newRow("root") << admin << "/" << -1;
        QTest::newRow("empty path") << admin << "" << -1;
        QTest::newRow("no rows") << QVariantList{} << "/home" << -1;
        // Only the first segment counts: "/homes" is not "/home".
        QTest::newRow("longer first segment") << admin << "/homes" << -1;
    }
    void columnRow()
    {
        QFETCH(QVariantList, entries);
        QFETCH(QString, path);
        QFETCH(int, row);
        QCOMPARE(MenuRules::columnRow(path, entries), row);
    }

    // A click on a menu entry opens its outside link or navigates to its redirect or its path.
    void menuClick_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<bool>("opensLink");
        QTest::addColumn<QString>("target");
        // Works on a copy of the entry. `value()` returns a copy of the meta map as well, so it
        // has to be inserted again after the extra keys are merged in.
        const auto withMeta = [](QVariantMap e, const QVariantMap &extra) {
            QVariantMap meta = e.value("meta").toMap();
            meta.insert(extra);
            e.insert("meta", meta);
            return e;
        };
        const QVariantMap plain = entry("/home", "首页");
        QTest::newRow("page") << plain << false << "/home";
        QTest::newRow("section with a redirect")
            << entry("/sys", "系统", false, {entry("/sys/user", "用户")}, "/sys/user") << false
            << "/sys/user";
        // `clickTarget` still gives the path for an outside link, so the target alone does not
        // tell the two kinds of click apart; `opensLink` does.
        QTest::newRow("outside link")
            << withMeta(plain, {{"link", "https://example.com/"}}) << true << "/home";
        // With `isIframe` set the link is shown inside the frame, so the click navigates as for an
        // ordinary page.
        QTest::newRow("link shown in the frame")
            << withMeta(plain, {{"link", "https://example.com/"}, {"isIframe", true}}) << false << "/home";
        QTest::newRow("empty link") << withMeta(plain, {{"link", ""}}) << false << "/home";
        // An empty redirect counts as none and the path is used. This entry has no `meta` at all,
        // which must read as having no link.
        QTest::newRow("empty redirect") << QVariantMap{{"path", "/x"}, {"redirect", ""}} << false << "/x";
    }
    void menuClick()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(bool, opensLink);
        QFETCH(QString, target);
        QCOMPARE(MenuRules::opensLink(entry), opensLink);
        QCOMPARE(MenuRules::clickTarget(entry), target);
    }

    void hostsPage_data()
    {
        QTest::addColumn<QStringList>("matched");
        QTest::addColumn<bool>("hosted");
        // A page is hosted when the matched chain starts at "/" and goes on to at least one more
        // route.
        QTest::newRow("page of the frame") << QStringList{"/", "/home"} << true;
        QTest::newRow("deep page of the frame") << QStringList{"/", "/system", "/system/device"} << true;
        QTest::newRow("the frame alone") << QStringList{"/"} << false;
        QTest::newRow("page of its own") << QStringList{"/login"} << false;
        // The chain is long enough but starts at "/error", so length alone does not decide.
        QTest::newRow("nested page outside the frame") << QStringList{"/error", "/error/404"} << false;
        QTest::newRow("nothing matched") << QStringList{} << false;
    }
    void hostsPage()
    {
        QFETCH(QStringList, matched);
        QFETCH(bool, hosted);
        QCOMPARE(FrameRules::hostsPage(matched), hosted);
    }

    void pageKey_data()
    {
        QTest::addColumn<QString>("fullPath");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "/home"
                               << "/home";
        QTest::newRow("encoded query") << "/home?name=%E5%BC%A0%20%E4%B8%89"
                                       << "/home?name=张 三";
        // Reserved characters are decoded too: %2F, %3F, %26 and %25 become "/?&%". The key is
        // therefore an identifier and can't be parsed again as a URL.
        QTest::newRow("encoded reserved characters") << "/a?x=%2F%3F%26%25"
                                                     << "/a?x=/?&%";
        QTest::newRow("lower-case hex") << "/a?x=%e5%bc%a0"
                                        << "/a?x=张";
        // A plus is kept as it is and not read as a space, unlike in form encoding.
        QTest::newRow("plus stays") << "/a?x=1+2"
                                    << "/a?x=1+2";
        QTest::newRow("already decoded") << "/a?x=张"
                                         << "/a?x=张";
        // Decoding is all or nothing: because of "%zz" the valid "%41" is not turned into "A"
        // either.
        QTest::newRow("bad escape") << "/a?x=%zz%41"
                                    << "/a?x=%zz%41";
        QTest::newRow("cut escape") << "/a?x=%4"
                                    << "/a?x=%4";
        QTest::newRow("percent at the end") << "/a?x=%"
                                            << "/a?x=%";
        // E5 BC are the first two bytes of the three-byte "张" (E5 BC A0), so the escapes are well
        // formed but the text is not, and the input comes back unchanged.
        QTest::newRow("incomplete character") << "/a?x=%E5%BC"
                                              << "/a?x=%E5%BC";
        QTest::newRow("not UTF-8") << "/a?x=%FF"
                                   << "/a?x=%FF";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pageKey()
    {
        QFETCH(QString, fullPath);
        QFETCH(QString, key);
        QCOMPARE(FrameRules::pageKey(fullPath), key);
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("kept");
        QTest::newRow("auth A") << "auth" << QStringList{"A"} << true;
        QTest::newRow("auth C") << "auth" << QStringList{"C"} << false;
        QTest::newRow("auth empty name") << "auth" << QStringList{""} << false;
        QTest::newRow("auths C, B") << "auths" << QStringList{"C", "B"} << true;
        QTest::newRow("auths C, D") << "auths" << QStringList{"C", "D"} << false;
        // An empty list fails here, as no listed permission is held, but passes `authAll` below,
        // where none is missing.
        QTest::newRow("auths none") << "auths" << QStringList{} << false;
        // Repeated names do no harm: A, A, B holds three values against the user's two and still
        // passes.
        QTest::newRow("auth-all A, A, B") << "authAll" << QStringList{"A", "A", "B"} << true;
        QTest::newRow("auth-all A, C") << "authAll" << QStringList{"A", "C"} << false;
        QTest::newRow("auth-all none") << "authAll" << QStringList{} << true;
    }
    void permissions()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, values);
        QFETCH(bool, kept);
        // The user holds A and B in every row, so C and D stand for permissions that are not held.
        const QStringList user{"A", "B"};
        bool result = false;
        // `check` selects the function, and any string other than "auth" or "auths" runs
        // `authAll`, so a misspelt name in a new row would test the wrong rule. `auth` takes a
        // single name, the first of the list.
        if (check == "auth")
            result = ViewDirectives::auth(user, values.value(0));
        else if (check == "auths")
            result = ViewDirectives::auths(user, values);
        else
            result = ViewDirectives::authAll(user, values);
        QCOMPARE(result, kept);
    }
};

// Runs with a `QCoreApplication`, so no display is needed. The moc include has to follow the
// class, because a `Q_OBJECT` class defined in a source file gets its meta-object code from there.
QTEST_GUILESS_MAIN(TestWorkspaceRules)
#include "tst_workspacerules.moc"
