// The tags bar's rules on small fixtures: keys and addresses, the active tag, what navigations,
// closes and reorders do to a list, the context menu's items and placement, and scrolling a tag
// into view.

#include "tagsrules.h"

#include <QtTest>

using namespace TagsRules;

namespace {

// Tests the TagsRules functions, which work on plain values: a route or a tag is a QVariantMap and
// the bar is a QVariantList of them. The helpers at the top build the input: candidates() holds
// the pages that may get a tag, reached() turns a location into the route a navigation would
// report, and tagAt() joins the two through tagFor(). The tests then call one rule and compare its
// result, mostly through urls(), which reduces a bar to the keys of its tags. Nothing is shared
// between tests, so their order does not matter.
QVariantMap meta(bool affix, const QVariantMap &extra = {})
{
    // Defaults for an ordinary visible page. A value in extra replaces the default of the same
    // name, so {"link", ...} turns the page into an outside link.
    QVariantMap m{{"title", "页"},   {"isAffix", affix}, {"isKeepAlive", true},
                  {"hidden", false}, {"link", ""},       {"isIframe", false}};
    m.insert(extra);
    return m;
}

// The result has no url yet. That field holds a tag's key and is added by withKey() or tagFor().
QVariantMap route(const QString &path, const QString &name, const QVariantMap &m)
{
    return {{"path", path}, {"name", name}, {"meta", m}};
}

/// The candidates: two affix pages, two ordinary pages, a page with a parameter and an outside link.
QVariantList candidates()
{
    // The two affix pages come first, so affixTags(candidates()) gives the bar /home, /device that
    // many tests start from. /system/device shares its ending with /device, which would expose a
    // comparison by part of the path.
    return {
        route("/home", "home", meta(true)),
        route("/device", "device", meta(true)),
        route("/system/device", "systemDevice", meta(false)),
        route("/report", "report", meta(false)),
        route("/detail/:id", "detail", meta(false, {{"isDynamic", true}, {"isDynamicPath", "/detail/:id"}})),
        route("/ext", "ext", meta(false, {{"link", "https://example.org"}}))};
}

QVariantMap candidate(const QString &name)
{
    for (const QVariant &c : candidates()) {
        if (c.toMap().value("name") == name)
            return c.toMap();
    }
    // A name that is not in the list gives an empty map, so a misspelt name shows up as a tag
    // without path or key.
    return {};
}

// Splits "a=1&b=x" into {a: "1", b: "x"}. The values stay text and are not percent-decoded, and an
// empty string gives an empty map. QVariantMap sorts by name, so the order in the address is lost.
QVariantMap parseQuery(const QString &text)
{
    QVariantMap query;
    for (const QString &pair : text.split('&', Qt::SkipEmptyParts)) {
        const auto kv = pair.split('=');
        query.insert(kv.value(0), kv.value(1));
    }
    return query;
}

/// The route a navigation reaches, as the router describes it: "/report?a=1", "/detail/5".
QVariantMap reached(const QString &location)
{
    // For "/report?a=1" the path is "/report" and the query text "a=1"; without a question mark
    // the second section is empty.
    const QString path = location.section('?', 0, 0);
    const QVariantMap query = parseQuery(location.section('?', 1));
    QVariantMap r{{"path", path}, {"query", query}, {"params", QVariantMap()}};
    // The path stays the real one, "/detail/5", while meta and name come from the candidate
    // "/detail/:id". section('/', 2) skips the empty part before the first slash and "detail",
    // which leaves "5".
    if (path.startsWith("/detail/")) {
        r.insert("params", QVariantMap{{"id", path.section('/', 2)}});
        r.insert("meta", candidate("detail").value("meta"));
        r.insert("name", "detail");
    } else {
        // A path that matches no candidate, such as "/nowhere", leaves the route without meta and
        // name.
        for (const QVariant &c : candidates()) {
            if (c.toMap().value("path") == path) {
                r.insert("meta", c.toMap().value("meta"));
                r.insert("name", c.toMap().value("name"));
            }
        }
    }
    return r;
}

// A tag without a url gives an empty string, so the list has the same length and order as the bar.
QStringList urls(const QVariantList &tags)
{
    QStringList out;
    for (const QVariant &t : tags)
        out << t.toMap().value("url").toString();
    return out;
}

/// A tag of @p name reached at @p location.
QVariantMap tagAt(const QString &name, const QString &location)
{
    return tagFor(candidate(name), reached(location));
}

} // namespace

// Many slots bear the name of the function they test. Inside the class the slot hides that
// function, so such calls are written with TagsRules:: in front.
class TestTagsRules : public QObject
{
    Q_OBJECT
  private slots:
    void tagKey_data()
    {
        QTest::addColumn<QVariantMap>("tag");
        QTest::addColumn<QString>("key");
        QTest::newRow("no query") << route("/home", "home", meta(true)) << "/home";
        QVariantMap withEmpty = route("/home", "home", meta(true));
        // Empty maps, as a route without arguments has them, must not add a trailing dash: the key
        // stays "/home".
        withEmpty.insert("query", QVariantMap());
        withEmpty.insert("params", QVariantMap());
        QTest::newRow("empty query and params") << withEmpty << "/home";
        QVariantMap withQuery = route("/home", "home", meta(true));
        // The key is the path, a dash and the query values run together in the order of their
        // names: a = 1 and b = x give "/home-1x". The number is turned into text.
        withQuery.insert("query", QVariantMap{{"a", 1}, {"b", "x"}});
        QTest::newRow("query values without separators") << withQuery << "/home-1x";
        // The key uses the candidate's path with its placeholder and not the path that was
        // visited, hence "/detail/:id-5" and not "/detail/5-5".
        QTest::newRow("parameters of a dynamic route") << tagAt("detail", "/detail/5") << "/detail/:id-5";
        // When both are present the query alone is used, so the 9 of the parameters does not
        // appear.
        QVariantMap both = route("/report", "report", meta(false));
        both.insert("query", QVariantMap{{"q", "7"}});
        both.insert("params", QVariantMap{{"p", "9"}});
        QTest::newRow("query wins over parameters") << both << "/report-7";
        QVariantMap paramsOnly = route("/report", "report", meta(false));
        paramsOnly.insert("params", QVariantMap{{"p", "9"}});
        QTest::newRow("parameters of an ordinary route") << paramsOnly << "/report-9";
    }
    void tagKey()
    {
        QFETCH(QVariantMap, tag);
        QFETCH(QString, key);
        QCOMPARE(TagsRules::tagKey(tag), key);
    }

    void tagAddress_data()
    {
        QTest::addColumn<QVariantMap>("tag");
        QTest::addColumn<bool>("fromBus");
        QTest::addColumn<QString>("address");
        // A tag with neither query nor parameters has no address of its own and gives an empty
        // string. The findForAction rows rely on such tags being found by path instead.
        QTest::newRow("no arguments") << route("/home", "home", meta(true)) << false << "";
        QTest::newRow("query") << tagAt("report", "/report?a=1&b=x") << false << "/report?a=1&b=x";
        QTest::newRow("parameters") << tagAt("detail", "/detail/5") << false << "/detail/5";
        // Both placeholders are filled: id = 5 and tab = info turn "/detail/:id/:tab" into
        // "/detail/5/info".
        QVariantMap twoParams =
            route("/detail/:id/:tab", "detail",
                  meta(false, {{"isDynamic", true}, {"isDynamicPath", "/detail/:id/:tab"}}));
        twoParams.insert("params", QVariantMap{{"id", "5"}, {"tab", "info"}});
        QTest::newRow("parameters joined with /") << twoParams << false << "/detail/5/info";
        // With fromBus set, the record holds the path that was really visited, and the address is
        // that path decoded: "%20" becomes a space.
        QVariantMap request = route("/detail/5%20b", "detail",
                                    meta(false, {{"isDynamic", true}, {"isDynamicPath", "/detail/:id"}}));
        request.insert("params", QVariantMap{{"id", "5 b"}});
        QTest::newRow("a page's request: its decoded path") << request << true << "/detail/5 b";
    }
    void tagAddress()
    {
        QFETCH(QVariantMap, tag);
        QFETCH(bool, fromBus);
        QFETCH(QString, address);
        QCOMPARE(TagsRules::tagAddress(tag, fromBus), address);
    }

    // location is the page being shown. Without sharing, the tag's query or parameters must fit
    // it; with shared set, the path alone decides.
    void isActive_data()
    {
        QTest::addColumn<QVariantMap>("tag");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("active");
        const QVariantMap home = withKey(candidate("home"));
        const QVariantMap report1 = tagAt("report", "/report?a=1");
        QTest::newRow("same path, no query") << home << false << "/home" << true;
        QTest::newRow("other path") << home << false << "/report" << false;
        // The rule is not symmetric: a tag without a query is active on its page whatever the
        // query, but a tag with a query is not active on the page without one, as a later row
        // shows.
        QTest::newRow("tag without query, page with one") << home << false << "/home?a=1" << true;
        QTest::newRow("same query") << report1 << false << "/report?a=1" << true;
        QTest::newRow("other query") << report1 << false << "/report?a=2" << false;
        QTest::newRow("tag with query, page without") << report1 << false << "/report" << false;
        QTest::newRow("shared: other query") << report1 << true << "/report?a=2" << true;
        QTest::newRow("shared: other path") << report1 << true << "/home" << false;
        QTest::newRow("parameters") << tagAt("detail", "/detail/5") << false << "/detail/5" << true;
        QTest::newRow("other parameters") << tagAt("detail", "/detail/5") << false << "/detail/6" << false;
        // /detail/5 and /detail/6 count as the same path here, because both belong to the route
        // /detail/:id.
        QTest::newRow("shared: other parameters")
            << tagAt("detail", "/detail/5") << true << "/detail/6" << true;
    }
    void isActive()
    {
        QFETCH(QVariantMap, tag);
        QFETCH(bool, shared);
        QFETCH(QString, location);
        QFETCH(bool, active);
        // The page's key and path are worked out from the reached route with the same functions
        // the rules use for tags, so both sides are compared in the same form.
        const QVariantMap r = reached(location);
        QCOMPARE(TagsRules::isActive(tag, shared, TagsRules::tagKey(r), routePath(r)), active);
    }

    // Navigations from the affix tags alone, each row a sequence and the keys left in the bar.
    void recordNavigation_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QStringList>("locations");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("new page appended")
            << false << QStringList{"/system/device"} << QStringList{"/home", "/device", "/system/device"};
        QTest::newRow("affix page adds nothing")
            << false << QStringList{"/home", "/device"} << QStringList{"/home", "/device"};
        // The affix tag stands for its page with any query: it neither changes its key to
        // "/home-1" nor gets a second tag beside it.
        QTest::newRow("affix page with a query is not replaced")
            << false << QStringList{"/home?a=1"} << QStringList{"/home", "/device"};
        QTest::newRow("same query again changes nothing")
            << false << QStringList{"/report?a=1", "/system/device", "/report?a=1"}
            << QStringList{"/home", "/device", "/report-1", "/system/device"};
        // Without sharing a page has one tag at a time: "/report-1" is removed and "/report-2"
        // added at the end, behind /system/device.
        QTest::newRow("other query replaces the tag at the end")
            << false << QStringList{"/report?a=1", "/system/device", "/report?a=2"}
            << QStringList{"/home", "/device", "/system/device", "/report-2"};
        QTest::newRow("other parameters replace the tag at the end")
            << false << QStringList{"/detail/5", "/report", "/detail/6"}
            << QStringList{"/home", "/device", "/report", "/detail/:id-6"};
        // With sharing the tag is updated where it stands, so "/report-2" stays in front of
        // /system/device.
        QTest::newRow("shared: the tag keeps its place and takes the query")
            << true << QStringList{"/report?a=1", "/system/device", "/report?a=2"}
            << QStringList{"/home", "/device", "/report-2", "/system/device"};
        QTest::newRow("shared: parameters too")
            << true << QStringList{"/detail/5", "/report", "/detail/6"}
            << QStringList{"/home", "/device", "/detail/:id-6", "/report"};
        // /ext is a candidate but has a link, and /nowhere is no candidate at all; both leave the
        // bar as it was.
        QTest::newRow("outside link and unknown page get no tag")
            << false << QStringList{"/ext", "/nowhere"} << QStringList{"/home", "/device"};
    }
    void recordNavigation()
    {
        QFETCH(bool, shared);
        QFETCH(QStringList, locations);
        QFETCH(QStringList, keys);
        QVariantList tags = affixTags(candidates());
        // Each result is the input of the next step, since recordNavigation() returns a new list
        // and the later rows depend on what earlier navigations left behind.
        for (const QString &location : locations)
            tags = TagsRules::recordNavigation(tags, candidates(), reached(location), shared).tags;
        QCOMPARE(urls(tags), keys);
    }

    // Which recordings add a tag (whose page goes to the cache) and which ask for a save.
    void recordNavigationReportsWhatItAdded_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("save");
        QTest::newRow("new page") << "/report?a=1"
                                  << "/report-1" << true;
        // Nothing is added, but a save is still asked for. An empty added therefore does not mean
        // that the navigation was ignored; save is false just for the two pages that get no tag.
        QTest::newRow("page with its tag") << "/home"
                                           << "" << true;
        QTest::newRow("outside link") << "/ext"
                                      << "" << false;
        QTest::newRow("no candidate") << "/401"
                                      << "" << false;
    }
    void recordNavigationReportsWhatItAdded()
    {
        QFETCH(QString, location);
        QFETCH(QString, added);
        QFETCH(bool, save);
        const Recorded r =
            TagsRules::recordNavigation(affixTags(candidates()), candidates(), reached(location), false);
        QCOMPARE(r.added.value("url").toString(), added);
        QCOMPARE(r.save, save);
        // The new tag must carry the query of the navigation and not just its key, because going
        // back to the tag needs it. Rows that add nothing have no query to compare.
        if (!added.isEmpty())
            QCOMPARE(r.added.value("query").toMap(), reached(location).value("query").toMap());
    }

    void closeTag_data()
    {
        // current is a location and close is the key of the tag to close, or its path when shared
        // is set. next is the key of the tag to go to, and empty means to stay on the page.
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("next");
        // The bar: /home, /device, /report-1, /system/device, /detail/:id-5
        QTest::newRow("active in the middle: the next tag")
            << false << "/system/device"
            << "/system/device" << QStringList{"/home", "/device", "/report-1", "/detail/:id-5"}
            << "/detail/:id-5";
        // There is no tag after the last one, so the one before it becomes the target.
        QTest::newRow("active last: the new last tag")
            << false << "/detail/5"
            << "/detail/:id-5" << QStringList{"/home", "/device", "/report-1", "/system/device"}
            << "/system/device";
        QTest::newRow("another tag: stay")
            << false << "/detail/5"
            << "/report-1" << QStringList{"/home", "/device", "/system/device", "/detail/:id-5"} << "";
        // An affix tag cannot be closed, so the bar stays whole and there is nowhere to go, even
        // though the tag is the active one.
        QTest::newRow("affix: nothing")
            << false << "/home"
            << "/home" << QStringList{"/home", "/device", "/report-1", "/system/device", "/detail/:id-5"}
            << "";
        QTest::newRow("unknown: nothing")
            << false << "/home"
            << "/nowhere" << QStringList{"/home", "/device", "/report-1", "/system/device", "/detail/:id-5"}
            << "";
        // The path "/report" closes the tag with the key "/report-1", and the tag counts as active
        // although the page shows a = 9 and the tag was made with a = 1.
        QTest::newRow("shared: by path")
            << true << "/report?a=9"
            << "/report" << QStringList{"/home", "/device", "/system/device", "/detail/:id-5"}
            << "/system/device";
    }
    void closeTag()
    {
        QFETCH(bool, shared);
        QFETCH(QString, current);
        QFETCH(QString, close);
        QFETCH(QStringList, left);
        QFETCH(QString, next);
        QVariantList tags = affixTags(candidates());
        tags << tagAt("report", "/report?a=1") << tagAt("systemDevice", "/system/device")
             << tagAt("detail", "/detail/5");
        const QVariantMap r = reached(current);
        const Closed closed = TagsRules::closeTag(tags, close, shared, TagsRules::tagKey(r), routePath(r));
        QCOMPARE(urls(closed.tags), left);
        QCOMPARE(closed.navigateTo.value("url").toString(), next);
        // The two conditions must agree: removed is filled exactly when the bar got shorter, so a
        // caller can tell from it whether anything was closed.
        QCOMPARE(closed.removed.isEmpty(), left.size() == tags.size());
    }

    void closingTheLastPageStays()
    {
        const QVariantList tags{tagAt("report", "/report?a=1")};
        // No tag is left to go to, so navigateTo is empty, while removed still names the tag that
        // went.
        const Closed closed = TagsRules::closeTag(tags, "/report-1", false, "/report-1", "/report");
        QVERIFY(closed.tags.isEmpty());
        QVERIFY(closed.navigateTo.isEmpty());
        QCOMPARE(closed.removed.value("url").toString(), QStringLiteral("/report-1"));
    }

    // Close others and close all start again from the affix tags of the saved list, hidden ones left
    // out, each with a key made afresh.
    void affixTagsOfASavedList()
    {
        // The saved key "/stale" does not fit the path, so the expected "/device" can only come
        // from a key worked out again.
        QVariantMap stale = withKey(candidate("device"));
        stale.insert("url", "/stale");
        QVariantMap hidden = withKey(candidate("home"));
        hidden["meta"] = meta(true, {{"hidden", true}});
        // Of the four, the report is dropped as not affix and the first home as hidden. The other
        // two keep their saved order, with /device before /home.
        const QVariantList saved{tagAt("report", "/report?a=1"), stale, hidden, withKey(candidate("home"))};
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(urls(affixTags(saved)), (QStringList{"/device", "/home"}));
    }

    void navigationTarget_data()
    {
        QTest::addColumn<QVariantMap>("tag");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QVariantMap>("target");
        // Whole maps are compared, so an additional entry such as empty params would fail. The
        // query value is the text "1", as parseQuery() leaves it.
        QTest::newRow("ordinary: path and query")
            << tagAt("report", "/report?a=1") << false
            << QVariantMap{{"path", "/report"}, {"query", QVariantMap{{"a", "1"}}}};
        QTest::newRow("full-screen: name and query")
            << tagAt("report", "/report?a=1") << true
            << QVariantMap{{"name", "report"}, {"query", QVariantMap{{"a", "1"}}}};
        // A dynamic route goes by name and params even when byName is false, because its path
        // holds the placeholder :id and not a real address.
        QTest::newRow("dynamic: name and params")
            << tagAt("detail", "/detail/5") << false
            << QVariantMap{{"name", "detail"}, {"params", QVariantMap{{"id", "5"}}}};
    }
    void navigationTarget()
    {
        QFETCH(QVariantMap, tag);
        QFETCH(bool, byName);
        QFETCH(QVariantMap, target);
        QCOMPARE(TagsRules::navigationTarget(tag, byName), target);
    }

    void findForAction_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<bool>("fromBus");
        QTest::addColumn<int>("index");
        // The bar: /home, /device, /report-1, /detail/:id-5, /report-1 (again, restored from a list)
        QTest::newRow("a tag's own copy") << tagAt("detail", "/detail/5") << false << 3;
        // The same key stands at 2 and at 4, and the later one is returned.
        QTest::newRow("the last of equal tags wins") << tagAt("report", "/report?a=1") << false << 4;
        // A record that has just a path is enough to find a tag without arguments.
        QTest::newRow("a tag without address by path") << QVariantMap{{"path", "/device"}} << true << 1;
        // "%64" is the letter d, so the path is decoded to "/device" before it is compared.
        QTest::newRow("percent-encoded path") << QVariantMap{{"path", "/%64evice"}} << true << 1;
        // A request names the visited path "/detail/5" where the tag holds "/detail/:id", so
        // matching the raw paths would miss it.
        QVariantMap request = route("/detail/5", "detail", candidate("detail").value("meta").toMap());
        request.insert("params", QVariantMap{{"id", "5"}});
        QTest::newRow("a page's request for a dynamic tag") << request << true << 3;
        // A different query is a different tag: the result is -1 and does not fall back to another
        // tag of the same path.
        QTest::newRow("no such query") << tagAt("report", "/report?a=2") << false << -1;
        QTest::newRow("no such path") << QVariantMap{{"path", "/nowhere"}} << true << -1;
    }
    void findForAction()
    {
        QFETCH(QVariantMap, record);
        QFETCH(bool, fromBus);
        QFETCH(int, index);
        QVariantList tags = affixTags(candidates());
        // The second report is appended directly, since recordNavigation() would not add the same
        // key twice.
        tags << tagAt("report", "/report?a=1") << tagAt("detail", "/detail/5")
             << tagAt("report", "/report?a=1");
        QCOMPARE(TagsRules::findForAction(tags, record, fromBus), index);
    }

    void reordered_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("dragged to the front")
            << QStringList{"/report", "/home", "/device"} << QStringList{"/report", "/home", "/device"};
        // The bar starts as /home, /device, /report. Naming just /device moves it to the front,
        // and the other two follow in their old order, so an incomplete order loses no tag.
        QTest::newRow("unnamed tags keep their order after")
            << QStringList{"/device"} << QStringList{"/device", "/home", "/report"};
        // A key that matches no tag is skipped and leaves no empty entry in the result.
        QTest::newRow("unknown keys ignored")
            << QStringList{"/x", "/report"} << QStringList{"/report", "/home", "/device"};
    }
    void reordered()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, result);
        QVariantList tags = affixTags(candidates());
        // This tag has no query, so its key is just "/report", the form used in the rows.
        tags << withKey(candidate("report"));
        QCOMPARE(urls(TagsRules::reordered(tags, order)), result);
    }

    void menuItems_data()
    {
        // ids gives the items in the order they are shown. An affix tag lacks item 1, in line with
        // closeTag(), which leaves such tags alone.
        QTest::addColumn<bool>("affix");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("ordinary tag") << false << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("affix tag: no 关闭") << true << QList<int>{0, 2, 3, 4};
    }
    void menuItems()
    {
        QFETCH(bool, affix);
        QFETCH(QList<int>, ids);
        // Texts and icons are looked up by id and not by position, so they are checked the same
        // way when item 1 is left out.
        const QHash<int, QString> texts{
            {0, "刷新"}, {1, "关闭"}, {2, "关闭其它"}, {3, "全部关闭"}, {4, "当前页全屏"}};
        const QHash<int, QString> icons{{0, "ele-RefreshRight"},
                                        {1, "ele-Close"},
                                        {2, "ele-CircleClose"},
                                        {3, "ele-FolderDelete"},
                                        {4, "iconfont icon-fullscreen"}};
        QList<int> got;
        for (const MenuItem &item : TagsRules::menuItems(affix)) {
            got << item.id;
            QCOMPARE(item.text, texts.value(item.id));
            QCOMPARE(item.icon, icons.value(item.id));
        }
        // The loop checks the items that exist; this comparison catches one that is missing, added
        // or out of place.
        QCOMPARE(got, ids);
    }

    void menuPlacement_data()
    {
        // The rows agree with a menu that needs 117 px to the right of x. If they are there, the
        // menu opens at x with the arrow at 10. Otherwise it moves to width - 122 and the arrow to
        // 117 - (width - x).
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("menuX");
        QTest::addColumn<int>("arrowX");
        QTest::newRow("room enough") << 100 << 800 << 100 << 10;
        // 683 + 117 = 800, so the menu still fits exactly. One pixel more moves it to 800 - 122 =
        // 678, with the arrow at 117 - 116 = 1.
        QTest::newRow("just fits") << 683 << 800 << 683 << 10;
        QTest::newRow("one pixel too far") << 684 << 800 << 678 << 1;
        // 50 px are left, so the arrow stands at 117 - 50 = 67.
        QTest::newRow("50 px from the right edge") << 750 << 800 << 678 << 67;
        QTest::newRow("at the edge, wide window") << 1920 << 1920 << 1798 << 117;
    }
    void menuPlacement()
    {
        QFETCH(int, x);
        QFETCH(int, width);
        QFETCH(int, menuX);
        QFETCH(int, arrowX);
        const Placement p = TagsRules::menuPlacement(x, 40, width);
        QCOMPARE(p.x, menuX);
        // The vertical position does not depend on the row: it is the given 40 plus 5.
        QCOMPARE(p.y, 45);
        QCOMPARE(p.arrowX, arrowX);
    }

    // Five tags 100 px wide with 10 px gaps: 0-100, 110-210, 220-320, 330-430, 440-540.
    void scrollToShow_data()
    {
        // width is the visible part of the bar and offset how far it is scrolled, so the view runs
        // from offset to offset + width.
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("result");
        QTest::newRow("first: to the start") << 0 << 250.0 << 200.0 << 0.0;
        // The last tag ends at 540, so the view has to start at 540 - 250 = 290.
        QTest::newRow("last: to the end") << 4 << 250.0 << 0.0 << 290.0;
        // What must be visible is not just the tag but its neighbour too: the next one ends at
        // 430, beyond 250, which gives 430 - 250 + 5 = 185.
        QTest::newRow("next tag beyond the right edge") << 2 << 250.0 << 0.0 << 185.0;
        // The previous tag starts at 110, left of the view at 250, so the view moves to 110 - 5 =
        // 105.
        QTest::newRow("previous tag before the left edge") << 2 << 250.0 << 250.0 << 105.0;
        // The view from 100 to 500 already contains both neighbours, 110 to 430, so the offset is
        // kept.
        QTest::newRow("in view with neighbours") << 2 << 400.0 << 100.0 << 100.0;
        QTest::newRow("no such tag") << 7 << 250.0 << 30.0 << 30.0;
    }
    void scrollToShow()
    {
        QFETCH(int, index);
        QFETCH(double, width);
        QFETCH(double, offset);
        QFETCH(double, result);
        // Left and right edges are parallel lists, one entry per tag, measured from the start of
        // the bar and not from the view.
        const QList<double> lefts{0, 110, 220, 330, 440};
        const QList<double> rights{100, 210, 320, 430, 540};
        QCOMPARE(TagsRules::scrollToShow(lefts, rights, index, width, offset), result);
    }
};

// No application object is created, so the rules tested here must work without an event loop.
QTEST_APPLESS_MAIN(TestTagsRules)
#include "tst_tagsrules.moc"
