// The aside's controller over the stores and bus of one interface load: what window widths, the
// collapse switch, clicks on the mask and the menu groups other pieces send leave slid in, masked
// and listed in the menu.

#include "asidecontroller.h"
#include "loadfixture.h"
#include "menuentries.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QtTest>
#include <memory>

namespace {

using MenuEntries::pathsOf;

/// An entry titled by its path.
QVariantMap entry(const QString &path, const QVariantList &children = {})
{
    // The "children" key is added only when there are some, so a leaf has no such key at all
    // instead of an empty list.
    return MenuEntries::entry(path, path,
                              children.isEmpty() ? QVariantMap() : QVariantMap{{"children", children}});
}

/// A menu group as the column strip or the horizontal menu sends it: the column and its pages.
QVariantMap group(const QString &path)
{
    // For "/system" this gives the item "/system" with the pages "/system/a" and "/system/b".
    // These differ from the tree's own "/system/device", so a menu listing shows whether it came
    // from a group or from the tree.
    return {{"item", entry(path)}, {"children", QVariantList{entry(path + "/a"), entry(path + "/b")}}};
}

} // namespace

// Drives the aside through short text steps, so a test row is a readable story followed by the
// state it should end in. The arrangement and window width are remembered apart from the aside,
// which lets steps before "make" set the conditions it is created under, while the same steps
// afterwards change the living one.
class TestAsideController : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoadFixture> load;
    std::unique_ptr<AsideController> aside;
    // Counts the "restoreDefault" messages heard on the bus of the current load.
    int restores = 0;

    ThemeConfigStore *theme() const { return load->theme(); }
    WorkspaceBus *bus() const { return load->context()->bus(); }

    /// One step of the operator or of the pieces around the aside.
    void play(const QString &step)
    {
        // The first word is the verb and everything after the first space its argument: "collapse
        // on" gives "collapse" and "on", while "make" gives an empty argument.
        const QString verb = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1);
        if (verb == "make") {
            // As the view makes it: its inputs, its arrangement and the window's width, then complete.
            aside = std::make_unique<AsideController>();
            // Inputs are set between classBegin() and componentComplete(), the order in which the
            // QML engine creates such an object.
            aside->classBegin();
            aside->setStores(load->stores());
            aside->setBus(bus());
            aside->setArrangement(arrangement);
            aside->setClientWidth(windowWidth);
            aside->componentComplete();
        } else if (verb == "arrangement") {
            arrangement = arg;
            if (aside)
                aside->setArrangement(arg);
        } else if (verb == "window") {
            // Sets the width as a property of the aside. The "width" step sends it over the bus
            // instead, and the two differ in effect: the message may also switch the collapse off.
            windowWidth = arg.toInt();
            if (aside)
                aside->setClientWidth(windowWidth);
        } else if (verb == "width") {
            // The frame tells its width.
            bus()->publish("layoutMobileResize",
                           QVariantMap{{"layout", "defaults"}, {"clientWidth", arg.toInt()}});
        } else if (verb == "collapse") {
            theme()->setIsCollapse(arg == "on");
        } else if (verb == "split") {
            theme()->setIsClassicSplitMenu(arg == "on");
        } else if (verb == "mask") {
            aside->closeOverlay();
        } else if (verb == "classic") {
            bus()->publish("setSendClassicChildren", group(arg));
        } else if (verb == "columns") {
            bus()->publish("setSendColumnsChildren", group(arg));
        } else if (verb == "rebuild") {
            bus()->publish("getBreadcrumbIndexSetFilterRoutes");
        } else if (verb == "tree") {
            load->stores()->routesList()->setRoutesList({entry("/home"), entry(arg)});
        } else if (verb == "hover") {
            aside->menuHovered(arg == "in");
        } else {
            // QFAIL returns from play() only, so the caller has to ask whether the test has failed
            // before it goes on to the next step.
            QFAIL(qPrintable("unknown step " + step));
        }
    }

    QString arrangement = QStringLiteral("defaults");
    int windowWidth = 1280;

  private slots:
    // Runs before every data row. The test object is shared by all rows, so the remembered
    // arrangement, width and counter are put back here, or one row would leak into the next.
    void init()
    {
        load = std::make_unique<LoadFixture>(QStringLiteral("http://127.0.0.1:9"));
        // Three top entries, the last one hidden: it is what the expected menu "/home", "/system"
        // must leave out.
        load->stores()->routesList()->setRoutesList(
            {entry("/home"), entry("/system", {entry("/system/device")}),
             QVariantMap{{"path", "/secret"}, {"meta", QVariantMap{{"title", "隐藏"}, {"hidden", true}}}}});
        theme()->setIsCollapse(false);
        arrangement = QStringLiteral("defaults");
        windowWidth = 1280;
        restores = 0;
        // Each load has its own bus, so the counter subscribes anew every time. This happens
        // before any aside exists.
        bus()->subscribe(
            "restoreDefault", [this](const QVariant &) { ++restores; }, this);
    }
    void cleanup()
    {
        // The aside goes first, because it works with the stores and the bus that the load owns.
        aside.reset();
        load.reset();
    }

    // The columns after the steps are the final overlay, mask, collapse switch and top-level menu
    // paths. Collapse has two meanings here: it folds a docked aside, but slides an overlay in
    // over the mask.
    void sequences_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<QStringList>("menu");

        const QStringList tree{"/home", "/system"};

        // Width, overlay and mask.
        QTest::newRow("a wide window docks the aside")
            << QStringList{"make"} << false << false << false << tree;
        QTest::newRow("a narrow window makes it an overlay")
            << QStringList{"window 800", "make"} << true << false << false << tree;
        QTest::newRow("the collapse switch slides it in over the mask")
            << QStringList{"window 800", "make", "collapse on"} << true << true << true << tree;
        // The switch is on before the aside exists, so there is no change to react to. The new
        // width comes through the property, which leaves the switch on, unlike the bus message in
        // the rows below.
        QTest::newRow("opened collapsed: nothing slides in until a change")
            << QStringList{"window 800", "collapse on", "make", "window 790"} << true << false << true
            << tree;
        // The click also turns the stored switch off, so the next "collapse on" is a change again
        // and can slide the aside in.
        QTest::newRow("a click on the mask slides it out")
            << QStringList{"window 800", "make", "collapse on", "mask"} << true << false << false << tree;
        // At 900 the aside is still an overlay; the width message turns the collapse switch off,
        // and the mask goes with it.
        QTest::newRow("a new width closes the overlay")
            << QStringList{"window 800", "make", "collapse on", "width 900"} << true << false << false
            << tree;
        // At 1280 the aside docks, so the switch keeps its value and from now on means folded;
        // only the mask goes.
        QTest::newRow("growing wide ends the overlay and keeps the switch")
            << QStringList{"window 800", "make", "collapse on", "width 1280"} << false << false << true
            << tree;
        QTest::newRow("a wide window's switch folds, it shows no mask")
            << QStringList{"make", "collapse on"} << false << false << true << tree;
        // The switch was on for folding. Left on, it would mean "slid in" for the new overlay, so
        // the message turns it off.
        QTest::newRow("narrowing a folded aside keeps the mask closed")
            << QStringList{"make", "collapse on", "width 800"} << true << false << false << tree;

        // What the menu lists.
        QTest::newRow("a new tree shows at once")
            << QStringList{"make", "tree /bus"} << false << false << false << QStringList{"/home", "/bus"};
        QTest::newRow("columns: empty until the strip sends a column")
            << QStringList{"arrangement columns", "make"} << false << false << false << QStringList{};
        QTest::newRow("columns: the column's pages")
            << QStringList{"arrangement columns", "make", "columns /system"} << false << false << false
            << QStringList{"/system/a", "/system/b"};
        // Neither a new tree nor the rebuild message touches a column's pages; in this arrangement
        // only the strip decides what is listed.
        QTest::newRow("columns: a new tree leaves the column")
            << QStringList{"arrangement columns", "make", "columns /system", "tree /bus", "rebuild"} << false
            << false << false << QStringList{"/system/a", "/system/b"};
        QTest::newRow("classic without the split: the whole tree")
            << QStringList{"arrangement classic", "make", "classic /system"} << false << false << false
            << tree;
        QTest::newRow("classic split: the group of the horizontal menu")
            << QStringList{"arrangement classic", "split on", "make", "classic /system"} << false << false
            << false << QStringList{"/system/a", "/system/b"};
        // The group arrived while the whole tree was shown and was dropped, so turning the split
        // on leaves the menu empty until the horizontal menu sends another.
        QTest::newRow("a group sent before the split is not kept")
            << QStringList{"arrangement classic", "make", "classic /system", "split on"} << false << false
            << false << QStringList{};
        QTest::newRow("the split off again: the whole tree")
            << QStringList{"arrangement classic", "split on", "make", "classic /system", "split off"} << false
            << false << false << tree;
        QTest::newRow("leaving columns: the whole tree")
            << QStringList{"arrangement columns", "make", "columns /system", "arrangement defaults"} << false
            << false << false << tree;
    }
    void sequences()
    {
        QFETCH(QStringList, steps);
        // No event loop turn is run between the steps or before the checks, so each step has to
        // take effect within its own call.
        for (const QString &step : steps) {
            play(step);
            if (QTest::currentTestFailed())
                return;
        }
        QFETCH(bool, overlay);
        QFETCH(bool, mask);
        QFETCH(bool, collapsed);
        QFETCH(QStringList, menu);
        QCOMPARE(aside->overlay(), overlay);
        QCOMPARE(aside->maskOpen(), mask);
        QCOMPARE(theme()->isCollapse(), collapsed);
        QCOMPARE(pathsOf(aside->menuList()), menu);
        // An overlay lies over the page and takes no room in the layout, so its flow width is 0; a
        // docked aside takes its full width.
        QCOMPARE(aside->flowWidth(), aside->overlay() ? 0 : aside->asideWidth());
    }

    // In "columns" the pointer on the menu keeps the strip's column; leaving it gives the default back.
    void menuHoverInColumns_data()
    {
        QTest::addColumn<QString>("arrangementName");
        QTest::addColumn<bool>("flagWhileIn");
        QTest::addColumn<int>("restoresAfterOut");
        QTest::newRow("columns") << "columns" << true << 1;
        // Outside "columns" the pointer neither sets the flag nor sends a restore on leaving.
        QTest::newRow("defaults") << "defaults" << false << 0;
    }
    void menuHoverInColumns()
    {
        QFETCH(QString, arrangementName);
        QFETCH(bool, flagWhileIn);
        QFETCH(int, restoresAfterOut);
        play("arrangement " + arrangementName);
        play("make");
        play("hover in");
        QCOMPARE(load->stores()->routesList()->isColumnsMenuHover(), flagWhileIn);
        // Entering must not ask for the default; only leaving does.
        QCOMPARE(restores, 0);
        play("hover out");
        QCOMPARE(load->stores()->routesList()->isColumnsMenuHover(), false);
        QCOMPARE(restores, restoresAfterOut);
    }

    // Closed, the aside hears nothing more from the bus.
    void closedAsideLeavesNoSubscription()
    {
        // The fixture's own "restoreDefault" subscription is already counted, so the test compares
        // with this number and not with zero.
        const int before = bus()->subscriberCount();
        play("make");
        QVERIFY(bus()->subscriberCount() > before);
        aside.reset();
        QCOMPARE(bus()->subscriberCount(), before);
    }
};

QTEST_MAIN(TestAsideController)
#include "tst_asidecontroller.moc"
