// The tags bar's controller over a real router, real stores and the workspace bus of one interface
// load: what the operator's navigations, closes, refreshes and context-menu choices leave in the bar,
// in the page cache and in the session store.

#include "appcontext.h"
#include "keepalivenamesstore.h"
#include "loadbuilder.h"
#include "loadinputs.h"
#include "localstore.h"
#include "navigationprogress.h"
#include "notifier.h"
#include "router.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "tagsmodel.h"
#include "tagsviewcontroller.h"
#include "tagsviewroutesstore.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QJsonObject cachedUser(const QStringList &roles)
{
    return {{"userId", 1},
            {"username", "值班员"},
            {"photo", ""},
            {"time", 1.0},
            {"roles", QJsonArray::fromStringList(roles)},
            {"permissions", QJsonArray()}};
}

QStringList urlsOf(const QVariantList &tags)
{
    QStringList out;
    for (const QVariant &t : tags)
        out << t.toMap().value("url").toString();
    return out;
}

/// A saved tag of the route @p name at @p path with @p query, as the bar writes it.
QJsonObject savedTag(const QString &path, const QString &name, bool affix, const QJsonObject &query = {})
{
    QString url = path;
    if (!query.isEmpty()) {
        url += '-';
        for (auto it = query.begin(); it != query.end(); ++it)
            url += it.value().toString();
    }
    return {
        {"path", path},
        {"name", name},
        {"url", url},
        {"query", query},
        {"meta",
         QJsonObject{{"title", "设备管理"}, {"isAffix", affix}, {"isKeepAlive", true}, {"hidden", false}}}};
}

} // namespace

class TestTagsViewController : public QObject
{
    Q_OBJECT
  private:
    QTemporaryDir dir;
    std::unique_ptr<LocalStore> local;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<TagsViewController> bar;

    Router *router() const { return context->router(); }
    StoreContainer *stores() const { return context->stores(); }
    WorkspaceBus *bus() const { return context->bus(); }
    QStringList cached() const { return stores()->keepAliveNames()->cachedViews(); }
    QStringList saved() const
    {
        const auto list = session->get(TagsViewController::ListKey);
        return list ? urlsOf(list->toArray().toVariantList()) : QStringList{"<none>"};
    }

    /// A signed-in interface load at @p location with the bar open on it.
    void open(const QString &location, const QStringList &roles = {"ROLE_ADMIN"},
              const QVariantMap &settings = {})
    {
        session->setToken("tok");
        session->set("userInfo", cachedUser(roles));
        context = LoadBuilder::build({local.get(), session.get(), nullptr});
        context->stores()->systemInfo()->setBaseApiUrl("http://127.0.0.1:9");
        router()->navigate(location);
        QTRY_VERIFY(router()->initialLoadDone());
        QTRY_COMPARE(router()->path(), QString(location).section('?', 0, 0));
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            stores()->themeConfig()->setField(it.key(), it.value());
        bar = std::make_unique<TagsViewController>(inputsFrom<TagsViewController>(context.get()));
        bar->componentComplete();
    }
    /// Navigates like the operator and lets the bar record it: a navigation, reached or abandoned,
    /// ends by stopping the progress bar, and the bar has recorded it by then.
    void go(const QVariant &target)
    {
        router()->navigate(target);
        QTRY_VERIFY(!router()->progressState()->isStarted());
        QCoreApplication::sendPostedEvents();
    }
    /// Waits until a navigation the bar started itself reaches @p fullPath, then lets the bar record
    /// it, as the operator cannot act between the two.
    void arriveAt(const QString &fullPath)
    {
        QTRY_COMPARE(router()->fullPath(), fullPath);
        QCoreApplication::sendPostedEvents();
    }
    QVariantMap tagOf(const QString &url) const
    {
        for (const QVariant &t : bar->tags()) {
            if (t.toMap().value("url") == url)
                return t.toMap();
        }
        return {};
    }

  private slots:
    void init()
    {
        local = std::make_unique<LocalStore>(
            dir.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction())));
        session = std::make_unique<SessionStore>();
    }
    void cleanup()
    {
        bar.reset();
        context.reset();
        session.reset();
        local.reset();
    }

    // An administrator entering "/system/device" with an empty session store: both affix tags, then
    // the page's own tag, active; every page cached once; the list saved.
    void openingBuildsAffixTagsAndThePage()
    {
        open("/system/device");
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device"}));
        QCOMPARE(saved(), (QStringList{"/home", "/device", "/system/device"}));
        QCOMPARE(cached(), (QStringList{"home", "device", "systemDevice"}));
        TagsModel *model = bar->model();
        QCOMPARE(model->rowCount(), 3);
        QStringList titles;
        QList<bool> active;
        for (int i = 0; i < 3; ++i) {
            titles << model->data(model->index(i), TagsModel::TitleRole).toString();
            active << model->data(model->index(i), TagsModel::ActiveRole).toBool();
        }
        QCOMPARE(titles, (QStringList{"首页", "设备管理", "设备管理"}));
        QCOMPARE(active, (QList<bool>{false, false, true}));
        QCOMPARE(bar->tagsRefsIndex(), 2);
        // The affix "设备管理" leads to "/device", which redirects to the page.
        bar->open(1);
        QCOMPARE(router()->path(), QStringLiteral("/system/device"));
    }

    // A page reached with another query gets a new tag at the end; the same query again changes
    // nothing; the tag's title comes from `tagsViewName`.
    void navigationsAreRecorded()
    {
        open("/home");
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device"}));
        go(QVariantMap{{"path", "/system/device"}, {"query", QVariantMap{{"tagsViewName", "床位一"}}}});
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-床位一"}));
        QCOMPARE(bar->model()->data(bar->model()->index(2), TagsModel::TitleRole).toString(),
                 QStringLiteral("床位一"));
        go("/home");
        go(QVariantMap{{"path", "/system/device"}, {"query", QVariantMap{{"tagsViewName", "床位一"}}}});
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-床位一"}));
        go(QVariantMap{{"path", "/system/device"}, {"query", QVariantMap{{"tagsViewName", "床位二"}}}});
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-床位二"}));
        QCOMPARE(saved(), urlsOf(bar->tags()));
        QCOMPARE(cached().count("systemDevice"), 1);
    }

    // Closing from a restored list of three variants of one page: the active middle tag gives way
    // to the one that moved into its place, the active last one to the new last one, another tag
    // leaves the page as it is.
    void closeShowsTheRightNeighbour()
    {
        session->set(TagsViewController::ListKey,
                     QJsonArray{savedTag("/home", "home", true), savedTag("/device", "device", true),
                                savedTag("/system/device", "systemDevice", false, {{"a", "1"}}),
                                savedTag("/system/device", "systemDevice", false, {{"a", "2"}}),
                                savedTag("/system/device", "systemDevice", false, {{"a", "3"}})});
        open("/system/device?a=2", {"ROLE_ADMIN"}, {{"isCacheTagsView", true}});
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-1", "/system/device-2",
                                                   "/system/device-3"}));

        bar->close(tagOf("/system/device-2"));
        arriveAt(QStringLiteral("/system/device?a=3"));
        QCOMPARE(urlsOf(bar->tags()),
                 (QStringList{"/home", "/device", "/system/device-1", "/system/device-3"}));

        bar->close(tagOf("/system/device-3"));
        arriveAt(QStringLiteral("/system/device?a=1"));

        go("/home");
        QSignalSpy leaving(router(), &Router::routeAboutToChange);
        bar->close(tagOf("/system/device-1"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(leaving.size(), 0); // closing another tag goes nowhere
        QCOMPARE(router()->fullPath(), QStringLiteral("/home"));
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device"}));
        QCOMPARE(saved(), (QStringList{"/home", "/device"}));

        // Affix tags stay, whatever asks.
        bar->close(tagOf("/home"));
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device"}));
    }

    // Close others keeps the affix tags and the chosen page; close all keeps the affix tags and
    // shows the last of them. Without a saved list close-others only navigates, close-all does nothing.
    void closeOthersAndCloseAll()
    {
        open("/system/device?a=1", {"ROLE_CUSTOMER", "ROLE_ADMIN"});
        go("/home?b=2");
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-1"}));
        bar->closeOthers(tagOf("/system/device-1"));
        QCOMPARE(router()->fullPath(), QStringLiteral("/system/device?a=1"));
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-1"}));
        QCOMPARE(cached(), (QStringList{"home", "device", "systemDevice"}));

        session->remove(TagsViewController::ListKey);
        bar->closeAll();
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-1"}));
        bar->closeOthers(tagOf("/home"));
        QCOMPARE(router()->path(), QStringLiteral("/home"));
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-1"}));
    }

    void closeAllShowsTheLastAffixTag()
    {
        open("/home", {"ROLE_CUSTOMER"});
        bar->closeAll();
        QCOMPARE(urlsOf(bar->tags()), QStringList{"/home"});
        QCOMPARE(router()->path(), QStringLiteral("/home"));
        QVERIFY(cached().isEmpty());
        QCOMPARE(saved(), QStringList{"/home"});
    }

    // Refresh takes the page out of the cache while the content area re-creates it, then puts it back.
    void refreshRecreatesTheCurrentPage_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name");
        QTest::newRow("page with its own tag") << "/system/device?a=1"
                                               << "systemDevice";
        QTest::newRow("affix page reached with a query") << "/home?x=%E5%BA%8A"
                                                         << "home";
    }
    void refreshRecreatesTheCurrentPage()
    {
        QFETCH(QString, location);
        QFETCH(QString, name);
        open(location);
        QVERIFY(cached().contains(name));
        QStringList cachedDuringRefresh{"<not published>"};
        QString published;
        bus()->subscribe("onTagsViewRefreshRouterView", [&](const QVariant &path) {
            published = path.toString();
            cachedDuringRefresh = cached();
        });
        bar->refresh();
        QCOMPARE(published, QUrl::fromPercentEncoding(location.toUtf8()));
        QVERIFY(!cachedDuringRefresh.contains(name));
        QVERIFY(cached().contains(name));
    }

    // Context-menu choices and a page's requests over the bus.
    void contextActions()
    {
        open("/system/device?a=1");
        QSignalSpy toasts(context->notifier(), &Notifier::toastRequested);
        // A request for a page without a tag: a warning, nothing else.
        bus()->publish("onCurrentContextmenuClick",
                       QVariantMap{{"path", "/nowhere"}, {"contextMenuClickId", 1}});
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Warning);
        QCOMPARE(toasts.first().at(1).toString(),
                 QStringLiteral("请正确输入路径及完整参数（query、params）"));
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-1"}));

        // "全屏" on the affix home tag: its page, full-screen, remembered for the run.
        QVariantMap choice = tagOf("/home");
        choice.insert("contextMenuClickId", 4);
        bar->contextAction(choice);
        QCOMPARE(router()->path(), QStringLiteral("/home"));
        QVERIFY(stores()->tagsViewRoutes()->isTagsViewCurrenFull());
        QCOMPARE(session->get("isTagsViewCurrenFull").value_or(QJsonValue()).toBool(), true);

        // A page asks to close the tag of a page with a query.
        bus()->publish("onCurrentContextmenuClick", QVariantMap{{"path", "/system/device"},
                                                                {"query", QVariantMap{{"a", "1"}}},
                                                                {"contextMenuClickId", 1}});
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device"}));
        QCOMPARE(toasts.size(), 1);
        QVERIFY(!cached().contains("systemDevice"));

        // The menu of an affix tag has no "关闭".
        QCOMPARE(bar->menuItems(tagOf("/home")).size(), 4);
        QCOMPARE(bar->menuItems(QVariantMap{{"path", "/x"}}).size(), 5);
    }

    // Shared mode switched on: to "/home" with only the affix tags; then one tag per page follows
    // the latest query in its place.
    void sharedMode()
    {
        open("/system/device?a=1");
        stores()->themeConfig()->setField("isShareTagsView", true);
        bus()->publish("openShareTagsView");
        QCOMPARE(router()->path(), QStringLiteral("/home"));
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device"}));
        go("/system/device?a=1");
        go("/home");
        go("/system/device?a=2");
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/home", "/device", "/system/device-2"}));
        QCOMPARE(bar->model()->data(bar->model()->index(2), TagsModel::ActiveRole).toBool(), true);
        // Switching it off changes nothing until the next rebuild.
        stores()->themeConfig()->setField("isShareTagsView", false);
        bus()->publish("openShareTagsView");
        QCOMPARE(router()->path(), QStringLiteral("/system/device"));
    }

    // A drag moves rows at once and saves the order when dropped; with the cache on, a new bar (a
    // reloaded interface) shows that order.
    void dragOrderIsSavedAndRestored()
    {
        open("/system/device");
        QAbstractItemModelTester tester(bar->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(bar->sortable());
        QVERIFY(bar->moveTag(2, 0));
        QCOMPARE(saved(), (QStringList{"/home", "/device", "/system/device"}));
        bar->dropped();
        QCOMPARE(urlsOf(bar->tags()), (QStringList{"/system/device", "/home", "/device"}));
        QCOMPARE(saved(), (QStringList{"/system/device", "/home", "/device"}));
        QVERIFY(!bar->moveTag(0, 3));

        stores()->themeConfig()->setField("isCacheTagsView", true);
        TagsViewController again(inputsFrom<TagsViewController>(context.get()));
        again.componentComplete();
        QCOMPARE(urlsOf(again.tags()), (QStringList{"/system/device", "/home", "/device"}));
        // Without the cache the bar starts from the affix tags.
        stores()->themeConfig()->setField("isCacheTagsView", false);
        TagsViewController fresh(inputsFrom<TagsViewController>(context.get()));
        fresh.componentComplete();
        QCOMPARE(urlsOf(fresh.tags()), (QStringList{"/home", "/device", "/system/device"}));

        stores()->themeConfig()->setField("isSortableTagsView", false);
        QVERIFY(!bar->sortable());
    }

    void menuPlacementNearTheRightEdge()
    {
        open("/home");
        const QVariantMap p = bar->menuPlacement(750, 40, 800);
        QCOMPARE(p.value("x").toInt(), 800 - 122);
        QCOMPARE(p.value("y").toInt(), 45);
        QCOMPARE(p.value("arrowX").toInt(), 67);
    }
};

QTEST_MAIN(TestTagsViewController)
#include "tst_tagsviewcontroller.moc"
