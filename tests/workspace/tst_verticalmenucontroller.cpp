// The vertical menu's controller over the router and stores of one signed-in interface load: which
// entry is active and which submenus are open after the operator's clicks and navigations and the
// aside's hand-overs, where a chosen entry goes, and the overlay menu closing after a navigation in
// a narrow window.

#include "loadfixture.h"
#include "menuentries.h"
#include "router.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "verticalmenucontroller.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

using MenuEntries::entry;

QVariantMap withLink(const QString &path, const QVariant &link, bool inFrame = false)
{
    return entry(path, path, {{"meta", QVariantMap{{"link", link}, {"isIframe", inFrame}}}});
}

/// The menu: pages /home and /system/device exist in the load's route table; /system/audit is a
/// submenu inside /system; /docs and /frame carry links (/frame's shown inside the frame), /plain an
/// empty one.
QVariantList menuTree()
{
    const QVariantList audit{entry("/system/audit/login", "登录日志")};
    const QVariantList system{entry("/system/device", "设备管理"),
                              entry("/system/audit", "审计", {{"children", audit}})};
    return {
        entry("/home", "首页"),
        entry("/system", "系统", {{"children", system}}),
        entry("/tools", "工具", {{"children", QVariantList{entry("/tools/box", "工具箱")}}}),
        withLink("/docs", "https://example.com/docs"),
        withLink("/frame", "https://example.com/frame", true),
        withLink("/plain", ""),
    };
}

/// The entry at @p path in @p entries and the paths of its row, as the view finds them.
bool find(const QString &path, const QVariantList &entries, QVariantMap &found, QStringList &siblings)
{
    for (const QVariant &value : entries) {
        const QVariantMap e = value.toMap();
        if (e.value("path").toString() == path) {
            found = e;
            siblings.clear();
            for (const QVariant &s : entries)
                siblings << s.toMap().value("path").toString();
            return true;
        }
        if (find(path, e.value("children").toList(), found, siblings))
            return true;
    }
    return false;
}

} // namespace

class TestVerticalMenuController : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoadFixture> load;
    std::unique_ptr<VerticalMenuController> menu;
    /// The paths of the entries handed on to open their links.
    QStringList links;

    Router *router() const { return load->router(); }
    ThemeConfigStore *theme() const { return load->theme(); }

    /// One step of the operator or of the pieces around the menu.
    void play(const QString &step)
    {
        const QString verb = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1);
        QVariantMap found;
        QStringList siblings;
        if (verb == "menu") {
            // As the aside hands its tree over, the same one again included.
            menu->setMenuList(menuTree());
        } else if (verb == "go") {
            router()->navigate(arg);
        } else if (verb == "toggle" || verb == "choose") {
            QVERIFY2(find(arg, menuTree(), found, siblings), qPrintable(step));
            if (verb == "toggle")
                menu->toggle(arg, siblings);
            else
                menu->choose(found);
        } else if (verb == "shared") {
            theme()->setIsUniqueOpened(false);
        } else if (verb == "width") {
            menu->setClientWidth(arg.toInt());
        } else if (verb == "fold") {
            theme()->setIsCollapse(true);
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

  private slots:
    /// A signed-in load on "/home", the unique-opened setting on, and a menu over it without its
    /// entries yet, in a wide window.
    void init()
    {
        load = std::make_unique<LoadFixture>(QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(load->signInAt(QStringLiteral("/home")));
        QVERIFY(theme()->isUniqueOpened());
        QVERIFY(!theme()->isCollapse());

        menu = std::make_unique<VerticalMenuController>(load->inputsFor<VerticalMenuController>());
        links.clear();
        connect(menu.get(), &VerticalMenuController::linkChosen, this,
                [this](const QVariantMap &chosen) { links << chosen.value("path").toString(); });
    }
    void cleanup()
    {
        menu.reset();
        load.reset();
    }

    void sequences_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("collapse");
        QTest::addColumn<QStringList>("links");

        const QStringList none;

        // The active entry and the submenus above it.
        QTest::newRow("a top-level page opens nothing") << QStringList{"menu"} << none << "/home"
                                                        << "/home" << false << none;
        QTest::newRow("the menu handed over opens the submenus above the active entry")
            << QStringList{"go /system/device", "menu"} << QStringList{"/system"} << "/system/device"
            << "/system/device" << false << none;
        QTest::newRow("without entries nothing opens")
            << QStringList{"go /system/device"} << none << "/system/device"
            << "/system/device" << false << none;
        QTest::newRow("a navigation opens them")
            << QStringList{"menu", "go /system/device"} << QStringList{"/system"} << "/system/device"
            << "/system/device" << false << none;
        // A hidden page three levels deep marks the entry two levels deep, itself a submenu here:
        // that one is marked, not opened.
        QTest::newRow("a hidden page deep down")
            << QStringList{"menu", "go /system/audit/login"} << QStringList{"/system"} << "/system/audit"
            << "/system/audit/login" << false << none;
        QTest::newRow("a page outside the menu opens nothing")
            << QStringList{"menu", "go /nowhere"} << none << "/nowhere"
            << "/nowhere" << false << none;
        QTest::newRow("nothing closes on its own")
            << QStringList{"menu", "go /system/device", "go /tools/box/a/b"}
            << QStringList{"/system", "/tools"} << "/tools/box"
            << "/tools/box/a/b" << false << none;

        // Clicks on submenus.
        QTest::newRow("a click opens a closed submenu")
            << QStringList{"menu", "toggle /tools"} << QStringList{"/tools"} << "/home"
            << "/home" << false << none;
        QTest::newRow("and closes an open one")
            << QStringList{"menu", "go /system/device", "toggle /system"} << none << "/system/device"
            << "/system/device" << false << none;
        QTest::newRow("opening closes the open siblings")
            << QStringList{"menu", "go /system/device", "toggle /tools"} << QStringList{"/tools"}
            << "/system/device"
            << "/system/device" << false << none;
        QTest::newRow("and only the siblings")
            << QStringList{"menu", "toggle /system", "toggle /system/audit", "toggle /tools"}
            << QStringList{"/system/audit", "/tools"} << "/home"
            << "/home" << false << none;
        QTest::newRow("without the unique-opened setting siblings stay open")
            << QStringList{"shared", "menu", "toggle /system", "toggle /tools"}
            << QStringList{"/system", "/tools"} << "/home"
            << "/home" << false << none;
        QTest::newRow("the same page again leaves a closed submenu closed")
            << QStringList{"menu", "go /system/device", "toggle /system", "go /system/device"} << none
            << "/system/device"
            << "/system/device" << false << none;
        QTest::newRow("the menu handed over again opens it")
            << QStringList{"menu", "go /system/device", "toggle /system", "menu"} << QStringList{"/system"}
            << "/system/device"
            << "/system/device" << false << none;

        // Choosing page entries.
        QTest::newRow("a page entry navigates")
            << QStringList{"menu", "choose /system/device"} << QStringList{"/system"} << "/system/device"
            << "/system/device" << false << none;
        QTest::newRow("a link is handed on, not navigated")
            << QStringList{"menu", "choose /docs"} << none << "/home"
            << "/home" << false << QStringList{"/docs"};
        QTest::newRow("a link shown in the frame is handed on too")
            << QStringList{"menu", "choose /frame"} << none << "/home"
            << "/home" << false << QStringList{"/frame"};
        QTest::newRow("an empty link navigates") << QStringList{"menu", "choose /plain"} << none << "/plain"
                                                 << "/plain" << false << none;

        // The overlay menu of a narrow window.
        QTest::newRow("a navigation in a narrow window unfolds")
            << QStringList{"menu", "width 999", "fold", "go /system/device"} << QStringList{"/system"}
            << "/system/device"
            << "/system/device" << false << none;
        QTest::newRow("at 1000 px the menu stays folded")
            << QStringList{"menu", "width 1000", "fold", "go /system/device"} << QStringList{"/system"}
            << "/system/device"
            << "/system/device" << true << none;
        QTest::newRow("folding in a narrow window is left alone")
            << QStringList{"menu", "width 800", "fold"} << none << "/home"
            << "/home" << true << none;
    }
    void sequences()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, open);
        QFETCH(QString, active);
        QFETCH(QString, path);
        QFETCH(bool, collapse);
        QFETCH(QStringList, links);
        for (const QString &step : steps) {
            play(step);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(menu->openPaths(), open);
        for (const QString &p : open)
            QVERIFY(menu->isOpen(p));
        QCOMPARE(menu->active(), active);
        QCOMPARE(router()->path(), path);
        QCOMPARE(theme()->isCollapse(), collapse);
        QCOMPARE(this->links, links);
    }

    // The view's rows are bound to the open set and the active entry: each change is told once, and
    // a step that changes nothing tells nothing.
    void changesAreTold()
    {
        QSignalSpy opened(menu.get(), &VerticalMenuController::openPathsChanged);
        QSignalSpy marked(menu.get(), &VerticalMenuController::activeChanged);
        menu->setMenuList(menuTree());
        QCOMPARE(opened.size(), 0);
        router()->navigate(QStringLiteral("/system/device"));
        QCOMPARE(marked.size(), 1);
        QCOMPARE(opened.size(), 1);
        menu->setMenuList(menuTree());
        QCOMPARE(opened.size(), 1);
        menu->toggle(QStringLiteral("/system"), {QStringLiteral("/system")});
        QCOMPARE(opened.size(), 2);
        QVERIFY(!menu->isOpen(QStringLiteral("/system")));
    }
};

QTEST_MAIN(TestVerticalMenuController)
#include "tst_verticalmenucontroller.moc"
