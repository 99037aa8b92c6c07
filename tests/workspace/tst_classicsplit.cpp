// The classic split's menus over a signed-in load: what the top bar lists and what the aside is told
// over the bus as the split, the menu tree and the page change, and the horizontal menu's active
// entry, choices and navigations.

#include "appcontext.h"
#include "horizontalmenucontroller.h"
#include "loadfixture.h"
#include "menuentries.h"
#include "router.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "topbarcontroller.h"
#include "workspacebus.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

/// An entry titled by its path.
QVariantMap entry(const QString &path, const QVariantMap &meta = {}, const QVariantList &children = {})
{
    // The "children" key goes in only when there are children, because shape() tests for the key
    // itself: an empty list stored here would make a plain page read as a group.
    QVariantMap extra{{"meta", meta}};
    if (!children.isEmpty())
        extra.insert("children", children);
    return MenuEntries::entry(path, path, extra);
}

// `second` names the whole second group, page included: "/bus" gives "/bus" holding "/bus/device".
// "/secret" is there to be left out, so it appears in none of the expected menus.
QVariantList menuTree(const QString &second = QStringLiteral("/system"))
{
    return {entry("/home"), entry(second, {}, {entry(second + "/device")}),
            entry("/secret", {{"hidden", true}})};
}

/// The menu's entries by path, "+" after one that still holds its children.
QStringList shape(const QVariantList &entries)
{
    QStringList out;
    for (const QVariant &e : entries) {
        const QVariantMap m = e.toMap();
        out << m.value("path").toString() + (m.contains("children") ? "+" : "");
    }
    return out;
}

} // namespace

// A topBar row is a list of steps that play() runs against a new load; the menu is then read from
// the bar, while the groups come from `told`, which a listener on the bus fills. The horizontal
// menu's tests make their controller themselves.
class TestClassicSplit : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoadFixture> load;
    std::unique_ptr<TopBarController> bar;
    /// The groups told to the aside since the test began: "group <column path>".
    QStringList told;

    ThemeConfigStore *theme() const { return load->theme(); }
    WorkspaceBus *bus() const { return load->context()->bus(); }
    Router *router() const { return load->router(); }

    // The verb is the text before the first space and the argument all that follows, empty for a
    // bare verb such as "turn". A failed check in here returns from play() alone, so a caller
    // running several steps has to ask whether the test has failed.
    void play(const QString &step)
    {
        const QString verb = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1);
        if (verb == "make") {
            bar = std::make_unique<TopBarController>(load->inputsFor<TopBarController>(), arg);
        } else if (verb == "split") {
            theme()->setIsClassicSplitMenu(arg == "on");
        } else if (verb == "tree") {
            load->stores()->routesList()->setRoutesList(menuTree(arg));
        } else if (verb == "rebuild") {
            bus()->publish("getBreadcrumbIndexSetFilterRoutes");
        } else if (verb == "go") {
            router()->navigate(arg);
            QTRY_COMPARE(router()->path(), arg);
        } else if (verb == "turn") {
            // Delivers what is already queued for this thread without waiting for timers, which
            // lets a row look at the state just before and just after deferred work.
            QCoreApplication::sendPostedEvents();
        } else if (verb == "close") {
            // Destroys the bar while its telling may still be queued, so the next turn shows
            // whether anything outlives it.
            bar.reset();
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

  private slots:
    void init()
    {
        load = std::make_unique<LoadFixture>(QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(load->signInAt(QStringLiteral("/home")));
        load->stores()->routesList()->setRoutesList(menuTree());
        theme()->setIsClassicSplitMenu(false);
        // Qt Test runs all rows on one test object, so groups recorded by the row before would
        // otherwise stay in the list.
        told.clear();
        // Connected after the tree and the setting are in place, so what these publish does not
        // enter the list. Other events are ignored; a payload without an item would be recorded as
        // "group " with no path.
        connect(bus(), &WorkspaceBus::published, this, [this](const QString &event, const QVariant &payload) {
            if (event == "setSendClassicChildren")
                told << "group " + payload.toMap().value("item").toMap().value("path").toString();
        });
    }
    void cleanup()
    {
        bar.reset();
        load.reset();
    }

    void topBar_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("groups");

        // What shape() gives for menuTree(): "/system" still holds its page, and the hidden
        // "/secret" is missing. The split cuts the children off, which leaves `top` without the
        // "+".
        const QStringList tree{"/home", "/system+"};
        const QStringList top{"/home", "/system"};
        const QString home = "group /home";

        QTest::newRow("defaults: the whole tree")
            << QStringList{"make defaults", "turn"} << tree << QStringList{};
        QTest::newRow("classic without the split: the whole tree")
            << QStringList{"make classic", "turn"} << tree << QStringList{};
        QTest::newRow("the split outside classic changes nothing")
            << QStringList{"split on", "make transverse", "turn"} << tree << QStringList{};
        // Without a turn the menu is already cut but nothing is told: the list is built with the
        // bar, the telling is deferred.
        QTest::newRow("classic split: the top level, the aside told after the turn")
            << QStringList{"split on", "make classic"} << top << QStringList{};
        QTest::newRow("and after the turn")
            << QStringList{"split on", "make classic", "turn"} << top << QStringList{home};
        // The navigation falls between making the bar and the turn. One group, "/system", shows
        // that the page is looked up on delivery; a lookup when queued would give "/home".
        QTest::newRow("the group is that of the page shown when told")
            << QStringList{"split on", "make classic", "go /system/device", "turn"} << top
            << QStringList{"group /system"};
        QTest::newRow("the split switched on")
            << QStringList{"make classic", "turn", "split on", "turn"} << top << QStringList{home};
        QTest::newRow("the split switched off")
            << QStringList{"split on", "make classic", "turn", "split off", "turn"} << tree
            << QStringList{home};
        // Told twice, once for the making and once for the new tree. The page is still "/home", so
        // both name the same group.
        QTest::newRow("a new tree") << QStringList{"split on", "make classic", "turn", "tree /bus", "turn"}
                                    << QStringList{"/home", "/bus"} << QStringList{home, home};
        QTest::newRow("the drawer asks for a rebuild")
            << QStringList{"split on", "make classic", "turn", "rebuild", "turn"} << top
            << QStringList{home, home};
        // No bar is left to read, so the expected menu is the empty list topBar() puts in its
        // place.
        QTest::newRow("closed before the turn: nothing told")
            << QStringList{"split on", "make classic", "close", "turn"} << QStringList{} << QStringList{};
    }
    void topBar()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, menu);
        QFETCH(QStringList, groups);
        for (const QString &step : steps) {
            play(step);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(bar ? shape(bar->menuList()) : QStringList{}, menu);
        QCOMPARE(told, groups);
    }

    // In "classic" the top-level entry of the page is active; elsewhere the page's own entry.
    void horizontalMenuActiveEntry_data()
    {
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QString>("active");
        QTest::newRow("classic") << "classic"
                                 << "/system";
        QTest::newRow("transverse") << "transverse"
                                    << "/system/device";
    }
    void horizontalMenuActiveEntry()
    {
        QFETCH(QString, arrangement);
        QFETCH(QString, active);
        HorizontalMenuController menu(load->inputsFor<HorizontalMenuController>());
        menu.setArrangement(arrangement);
        // The spy comes after setArrangement(), so that a change caused by the arrangement is not
        // counted with the one the navigation must cause.
        QSignalSpy changed(&menu, &HorizontalMenuController::activeChanged);
        play("go /system/device");
        QCOMPARE(menu.active(), active);
        QCOMPARE(changed.size(), 1);
    }

    // A navigation tells the aside its group in the split only.
    void horizontalMenuTellsTheAsideInTheSplit_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("split") << true << QStringList{"group /system"};
        QTest::newRow("no split") << false << QStringList{};
    }
    void horizontalMenuTellsTheAsideInTheSplit()
    {
        QFETCH(bool, split);
        QFETCH(QStringList, groups);
        HorizontalMenuController menu(load->inputsFor<HorizontalMenuController>());
        menu.setArrangement("classic");
        // The split is given to the menu itself; the theme's setting stays off from init(). `told`
        // is compared whole, so setting the arrangement or the split must tell nothing on its own
        // either.
        menu.setSplit(split);
        play("go /system/device");
        QCOMPARE(told, groups);
    }

    // An outside link opens outside, unless it is shown in the frame; anything else is navigated to.
    void horizontalMenuChoice_data()
    {
        QTest::addColumn<QVariantMap>("chosen");
        QTest::addColumn<bool>("handedOn");
        QTest::addColumn<QString>("path");
        QTest::newRow("a page") << entry("/system/device") << false << "/system/device";
        QTest::newRow("an outside link")
            << entry("/docs", {{"link", "https://example.com/"}}) << true << "/home";
        QTest::newRow("a link shown in the frame")
            << entry("/system/device", {{"link", "https://example.com/"}, {"isIframe", true}}) << false
            << "/system/device";
        QTest::newRow("an empty link")
            << entry("/system/device", {{"link", ""}}) << false << "/system/device";
    }
    void horizontalMenuChoice()
    {
        QFETCH(QVariantMap, chosen);
        QFETCH(bool, handedOn);
        QFETCH(QString, path);
        HorizontalMenuController menu(load->inputsFor<HorizontalMenuController>());
        QSignalSpy links(&menu, &HorizontalMenuController::linkChosen);
        menu.choose(chosen);
        // In the outside link's row the page is already "/home", so this passes at once and checks
        // that choose() left the router alone.
        QTRY_COMPARE(router()->path(), path);
        QCOMPARE(links.size(), handedOn ? 1 : 0);
    }
};

QTEST_MAIN(TestClassicSplit)
#include "tst_classicsplit.moc"
