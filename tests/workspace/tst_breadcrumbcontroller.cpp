// The breadcrumb's controller over the router and stores of one signed-in interface load: the crumbs
// shown after navigations, menu-tree changes and the breadcrumb setting switched off and on, where a
// click on a crumb goes, and the collapse toggle saving the appearance record.

#include "breadcrumbcontroller.h"
#include "loadfixture.h"
#include "menuentries.h"
#include "router.h"
#include "routesliststore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"

#include <QJsonObject>
#include <QtTest>
#include <memory>

namespace {

using MenuEntries::entry;

/// The menu tree: "/home", and "/system" (going to its page "/system/device") holding that page.
QVariantList menuTree()
{
    return {entry("/home", "首页"), entry("/system", "系统",
                                          {{"redirect", "/system/device"},
                                           {"children", QVariantList{entry("/system/device", "设备管理")}}})};
}

/// The same tree without the page below "/system".
QVariantList shortTree()
{
    return {entry("/home", "首页"), entry("/system", "系统")};
}

/// "title>target" for a crumb that is a link, the title alone for the last one.
QStringList texts(const QVariantList &crumbs)
{
    QStringList out;
    for (const QVariant &value : crumbs) {
        const QVariantMap crumb = value.toMap();
        const QString title = crumb.value("title").toString();
        out << (crumb.value("last").toBool() ? title : title + '>' + crumb.value("target").toString());
    }
    return out;
}

} // namespace

class TestBreadcrumbController : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoadFixture> load;
    std::unique_ptr<BreadcrumbController> crumbs;

    Router *router() const { return load->router(); }
    ThemeConfigStore *theme() const { return load->theme(); }

    /// One step of the operator or of the pieces around the breadcrumb.
    void play(const QString &step)
    {
        const QString verb = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1);
        if (verb == "start") {
            crumbs->componentComplete();
        } else if (verb == "go") {
            router()->navigate(arg);
        } else if (verb == "tree") {
            load->stores()->routesList()->setRoutesList(arg == "short" ? shortTree() : menuTree());
        } else if (verb == "off" || verb == "on") {
            theme()->setIsBreadcrumb(verb == "on");
        } else if (verb == "click") {
            crumbs->open(arg.toInt());
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }

  private slots:
    /// A signed-in load on "/home" with the menu tree, the breadcrumb setting on, and a breadcrumb
    /// over it not started yet.
    void init()
    {
        load = std::make_unique<LoadFixture>(QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(load->signInAt(QStringLiteral("/home")));
        load->stores()->routesList()->setRoutesList(menuTree());
        QVERIFY(theme()->isBreadcrumb());
        crumbs = std::make_unique<BreadcrumbController>(load->inputsFor<BreadcrumbController>());
    }
    void cleanup()
    {
        crumbs.reset();
        load.reset();
    }

    void sequences_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("path");

        const QStringList home{"首页"};
        const QStringList device{"首页>/home", "系统>/system/device", "设备管理"};

        QTest::newRow("none before the start") << QStringList{} << QStringList{} << "/home";
        QTest::newRow("the start shows the current page") << QStringList{"start"} << home << "/home";
        QTest::newRow("a navigation")
            << QStringList{"start", "go /system/device"} << device << "/system/device";
        QTest::newRow("a new menu tree") << QStringList{"start", "go /system/device", "tree short"}
                                         << QStringList{"首页>/home", "设备管理"} << "/system/device";

        // The setting switched off hides the bar: its crumbs stand still until it is switched on.
        QTest::newRow("switched off, a navigation")
            << QStringList{"start", "off", "go /system/device"} << home << "/system/device";
        QTest::newRow("switched off, a new menu tree")
            << QStringList{"start", "go /system/device", "off", "tree short"} << device << "/system/device";

        QTest::newRow("switched on again after a navigation")
            << QStringList{"start", "off", "go /system/device", "on"} << device << "/system/device";
        QTest::newRow("switched on again after a new menu tree")
            << QStringList{"start", "go /system/device", "off", "tree short", "on"}
            << QStringList{"首页>/home", "设备管理"} << "/system/device";

        // Clicks on crumbs.
        QTest::newRow("a click goes to the crumb's target")
            << QStringList{"start", "go /system/device", "click 0"} << home << "/home";
        QTest::newRow("the last crumb and crumbs not there are no links")
            << QStringList{"start", "go /system/device", "click 2", "click 3", "click -1"} << device
            << "/system/device";
    }
    void sequences()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        QFETCH(QString, path);
        for (const QString &step : steps) {
            play(step);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(texts(crumbs->crumbs()), shown);
        QCOMPARE(router()->path(), path);
    }

    // The toggle flips the collapse flag and saves the whole appearance record with it at once.
    void toggleSavesTheRecord_data()
    {
        QTest::addColumn<bool>("before");
        QTest::newRow("folds") << false;
        QTest::newRow("unfolds") << true;
    }
    void toggleSavesTheRecord()
    {
        QFETCH(bool, before);
        theme()->setIsCollapse(before);
        theme()->setIsShowLogo(!theme()->isShowLogo()); // a change not saved by itself
        const bool logo = theme()->isShowLogo();
        QVERIFY(load->savedAppearance().isEmpty() ||
                load->savedAppearance().value("isShowLogo").toBool() != logo);

        crumbs->toggleCollapse();
        QCOMPARE(theme()->isCollapse(), !before);
        const QJsonObject saved = load->savedAppearance();
        QCOMPARE(saved.size(), ThemeConfigStore::fieldNames().size());
        QCOMPARE(saved.value("isCollapse").toBool(), !before);
        QCOMPARE(saved.value("isShowLogo").toBool(), logo);
    }
};

QTEST_MAIN(TestBreadcrumbController)
#include "tst_breadcrumbcontroller.moc"
