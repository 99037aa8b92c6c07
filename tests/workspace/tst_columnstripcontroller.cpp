// The column strip's controller over the router, stores and bus of one signed-in interface load: what
// the operator's navigations, clicks and pointer moves leave marked and hovered, and what the aside is
// told over the bus, in which order.

#include "appcontext.h"
#include "columnstripcontroller.h"
#include "loadfixture.h"
#include "menuentries.h"
#include "router.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

using MenuEntries::entry;
using MenuEntries::pathsOf;

const QString GroupEvent = QStringLiteral("setSendColumnsChildren");
const QString RestoreEvent = QStringLiteral("restoreDefault");

/// The strip's menu tree: rows /home (0), /system (1), /device (2, whose page lies under /system),
/// /docs (3, an outside link); /secret is hidden and has no row.
QVariantList menuTree()
{
    // "/secret" stands in the middle so that rows and list positions differ after it: "/device" is
    // row 2 but the tree's entry 3, counting from 0.
    return {
        entry("/home", "首页"),
        entry("/system", "系统", {{"children", QVariantList{entry("/system/device", "设备管理")}}}),
        entry("/secret", "隐藏", {{"meta", QVariantMap{{"hidden", true}}}}),
        entry("/device", "设备管理", {{"redirect", "/system/device"}}),
        entry("/docs", "文档", {{"meta", QVariantMap{{"link", "https://example.com/docs"}}}}),
    };
}

} // namespace

// A row of sequences_data() is a script: play() drives a new strip step by step, then sequences()
// compares the two row marks and the whole ordered list of bus messages. Clicks, hovers and
// navigations do not wait for deferred work; a row asks for it with "turn" or "wait", which is how
// it can look at the state in between.
class TestColumnStripController : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoadFixture> load;
    std::unique_ptr<ColumnStripController> strip;
    /// What went over the bus since the strip was made: "group <column path>" ("group -" for no
    /// column) and "restoreDefault".
    QStringList published;

    Router *router() const { return load->router(); }
    RoutesListStore *flags() const { return load->stores()->routesList(); }
    WorkspaceBus *bus() const { return load->context()->bus(); }

    /// One step of the operator or of the pieces around the strip.
    void play(const QString &step)
    {
        const QString verb = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1);
        if (verb == "start") {
            strip->componentComplete();
        } else if (verb == "turn") {
            // The event loop comes round once.
            QCoreApplication::sendPostedEvents();
        } else if (verb == "preload") {
            load->theme()->setIsColumnsMenuHoverPreload(true);
        } else if (verb == "go") {
            router()->navigate(arg);
        } else if (verb == "click") {
            strip->open(arg.toInt());
        } else if (verb == "hover") {
            strip->rowHovered(arg.toInt());
        } else if (verb == "leave") {
            strip->stripLeft();
        } else if (verb == "wait") {
            // The leave check runs when its time has come.
            QVERIFY(strip->leaveCheckPending());
            // The event loop runs while this waits, so the timer can fire and posted work is
            // delivered as well. The check above makes a "wait" without a pending leave fail
            // instead of passing at once.
            QTRY_VERIFY(!strip->leaveCheckPending());
        } else if (verb == "menu" && arg == "in") {
            flags()->setColumnsMenuHover(true);
        } else if (verb == "menu" && arg == "out") {
            // As the aside does when the pointer leaves its menu.
            bus()->publish(RestoreEvent);
            // Cleared after the event, so that the strip has dropped the hovered column by the
            // time the flag changes.
            flags()->setColumnsMenuHover(false);
        } else if (verb == "reset") {
            bus()->publish(RestoreEvent);
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

  private slots:
    /// A signed-in load on "/home" with the strip's menu tree, and a strip over it not started yet.
    void init()
    {
        load = std::make_unique<LoadFixture>(QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(load->signInAt(QStringLiteral("/home")));
        flags()->setRoutesList(menuTree());

        published.clear();
        connect(bus(), &WorkspaceBus::published, this, [this](const QString &event, const QVariant &payload) {
            if (event == RestoreEvent) {
                published << event;
            } else if (event == GroupEvent) {
                const QVariantMap group = payload.toMap();
                // The "item" key decides: a group payload without it means no column and becomes
                // "group -", which an item with an empty path would not.
                published << "group " + (group.contains("item")
                                             ? group.value("item").toMap().value("path").toString()
                                             : QStringLiteral("-"));
            }
        });
        strip = std::make_unique<ColumnStripController>(load->inputsFor<ColumnStripController>());
    }
    void cleanup()
    {
        strip.reset();
        load.reset();
    }

    // The strip is not started here, so its rows must follow the tree without componentComplete()
    // or a turn of the event loop.
    void rowsFollowTheMenuTree()
    {
        QCOMPARE(pathsOf(strip->entries()), (QStringList{"/home", "/system", "/device", "/docs"}));
        for (const QVariant &e : strip->entries())
            QVERIFY(!e.toMap().contains("children"));

        QSignalSpy changed(strip.get(), &ColumnStripController::entriesChanged);
        flags()->setRoutesList({entry("/home", "首页"), entry("/bus", "业务")});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(pathsOf(strip->entries()), (QStringList{"/home", "/bus"}));
    }

    void sequences_data()
    {
        QTest::addColumn<QStringList>("steps");
        // For both row numbers -1 stands for no row.
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("hover");
        QTest::addColumn<QStringList>("bus");

        const QString home = "group /home";
        const QString system = "group /system";
        const QString device = "group /device";
        const QString none = "group -";

        // Opening, navigation and clicks.
        QTest::newRow("opening waits for the first turn")
            << QStringList{"start"} << -1 << -1 << QStringList{};
        QTest::newRow("opening marks and tells the current column")
            << QStringList{"start", "turn"} << 0 << -1 << QStringList{home};
        // The aside is told at once but the mark is still on row 0: telling and marking are
        // separate steps, and the mark waits for the turn.
        QTest::newRow("a navigation tells the aside at once")
            << QStringList{"start", "turn", "go /system/device"} << 0 << -1 << QStringList{home, system};
        QTest::newRow("and moves the mark after the turn")
            << QStringList{"start", "turn", "go /system/device", "turn"} << 1 << -1
            << QStringList{home, system};
        // The opening tells the column of the page reached, not of the page it opened on.
        QTest::newRow("a navigation before the first turn")
            << QStringList{"start", "go /system/device", "turn"} << 1 << -1 << QStringList{system, system};
        // No row carries "/secret", so the mark goes to -1 and the aside gets a group with no
        // column instead of keeping "/home".
        QTest::newRow("a hidden column's page marks no row")
            << QStringList{"start", "turn", "go /secret/page", "turn"} << -1 << -1 << QStringList{home, none};
        // Row 2, "/device", redirects to "/system/device". The click marks row 2 itself, while the
        // aside is told the page's column, "/system"; a turn then moves the mark to row 1, as the
        // next case shows.
        QTest::newRow("a click marks its row at once")
            << QStringList{"start", "turn", "click 2"} << 2 << -1 << QStringList{home, system};
        QTest::newRow("then the page reached decides the mark")
            << QStringList{"start", "turn", "click 2", "turn"} << 1 << -1 << QStringList{home, system};
        QTest::newRow("a link row is neither marked nor followed")
            << QStringList{"start", "turn", "click 3", "turn"} << 0 << -1 << QStringList{home};
        // Rows run from 0 to 3, so 4 and -1 are the first numbers outside on either side. Preload
        // is on because without it the hovers would tell nothing anyway.
        QTest::newRow("rows that are not there are ignored")
            << QStringList{"preload", "start", "turn", "click 4", "click -1", "hover 4", "hover -1", "turn"}
            << 0 << -1 << QStringList{home};

        // Hover preload.
        QTest::newRow("without preload a hover tells nothing")
            << QStringList{"start", "turn", "hover 1"} << 0 << -1 << QStringList{home};
        // Each flag is told on its own: the aside sees the current column between the two.
        QTest::newRow("a hover shows its column") << QStringList{"preload", "start", "turn", "hover 1"} << 0
                                                  << 1 << QStringList{home, system, home, system};
        // One "/home" comes from the opening, then three messages from the first hover and three
        // from the second. The second gives "/device" three times with no current column in
        // between, unlike the first.
        QTest::newRow("moving along the strip")
            << QStringList{"preload", "start", "turn", "hover 1", "hover 2"} << 0 << 2
            << QStringList{home, system, home, system, device, device, device};
        // Hovered and current column are both "/home" at first, so the hover's three messages look
        // like the opening's one. The navigation adds "/system" and marks row 1, but the hover
        // stays on row 0.
        QTest::newRow("a navigation while hovering keeps the hovered row")
            << QStringList{"preload", "start", "turn", "hover 0", "go /system/device", "turn"} << 1 << 0
            << QStringList{home, home, home, home, system};

        // Leaving the strip.
        QTest::newRow("leaving the strip shows the current column")
            << QStringList{"preload", "start", "turn", "hover 1", "leave"} << 0 << -1
            << QStringList{home, system, home, system, home};
        QTest::newRow("nobody took over: the default comes back")
            << QStringList{"preload", "start", "turn", "hover 1", "leave", "wait"} << 0 << -1
            << QStringList{home, system, home, system, home, "restoreDefault"};
        // Preload is off and no row was hovered, yet leaving still tells the current column again
        // and the leave check still runs.
        QTest::newRow("leaving without a hover") << QStringList{"start", "turn", "leave", "wait"} << 0 << -1
                                                 << QStringList{home, home, "restoreDefault"};
        // "menu in" comes before the check runs, so the hover returns to row 1, "/system" is told
        // again and no "restoreDefault" follows.
        QTest::newRow("reaching the aside in time keeps the hovered column")
            << QStringList{"preload", "start", "turn", "hover 1", "leave", "menu in", "wait"} << 0 << 1
            << QStringList{home, system, home, system, home, system};
        // The last "menu in" is the point: had the column been kept, the pointer's return would
        // set the hover to row 1 and tell "/system" again, as in the case above.
        QTest::newRow("leaving the aside forgets the column")
            << QStringList{"preload", "start", "turn",     "hover 1", "leave",
                           "menu in", "wait",  "menu out", "menu in"}
            << 0 << -1 << QStringList{home, system, home, system, home, system, "restoreDefault", home};
        QTest::newRow("a default asked for elsewhere forgets the column")
            << QStringList{"preload", "start", "turn", "hover 1", "reset", "leave", "menu in"} << 0 << -1
            << QStringList{home, system, home, system, "restoreDefault", home};
    }
    void sequences()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, active);
        QFETCH(int, hover);
        QFETCH(QStringList, bus);
        for (const QString &step : steps) {
            play(step);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(strip->activeRow(), active);
        QCOMPARE(strip->hoverRow(), hover);
        QCOMPARE(published, bus);
    }

    void linkRowIsHandedOn()
    {
        strip->componentComplete();
        QCoreApplication::sendPostedEvents();
        QSignalSpy chosen(strip.get(), &ColumnStripController::linkChosen);
        strip->open(3);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toMap().value("path").toString(), QStringLiteral("/docs"));
        QCOMPARE(router()->path(), QStringLiteral("/home"));
        // An ordinary row for contrast: no second linkChosen, and the router is at the redirect's
        // target without a turn.
        strip->open(2);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(router()->path(), QStringLiteral("/system/device"));
    }

    void closedBeforeItsFirstTurnLeavesNothingBehind()
    {
        strip->componentComplete();
        router()->navigate(QStringLiteral("/system/device"));
        strip.reset();
        // Gives work left queued by the strip its chance to run. The opening would tell "/system"
        // a second time, so the single group below shows that it was dropped.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(published, QStringList{"group /system"});
        // Its subscription went with it.
        QCOMPARE(bus()->subscriberCount(RestoreEvent), 0);
    }
};

// Makes main(), which runs the private slots as tests. The .moc include below is needed because a
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestColumnStripController)
#include "tst_columnstripcontroller.moc"
