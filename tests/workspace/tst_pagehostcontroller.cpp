/*
 * Runs a page host controller against pages compiled from temporary files and checks which
 * instances it makes, keeps, shows and destroys. Each test starts on fresh stores, engine and
 * container from init(), puts its settings into the stores, then calls build() and start() in that
 * order. In the table-driven test a row is a small script: each step changes the route, the cached
 * names or the host, or checks the state at that moment. Pages are told apart by the labels given
 * to them when a swap starts, so a reused instance and a remade one look different.
 */
#include "keepalivenamesstore.h"
#include "pagehostcontroller.h"
#include "sessionstore.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

/// The pages of the frame in these tests: path, route name, file. "home" and "device" are kept alive.
struct TestPage
{
    const char *path;
    const char *name;
    const char *file;
};
constexpr TestPage Pages[] = {
    {"/home", "home", "Home.qml"},
    {"/device", "device", "Device.qml"},
    {"/other", "other", "Other.qml"},
};
// Used to fill the store in init() and as the expected names where the saved tags must not be
// applied.
const QStringList KeptNames{"home", "device"};

// The table is searched without the query, but the route keeps the full path: "/home?tab=2" finds
// the "home" record and still carries "/home?tab=2". A path missing from the table gives the login
// route outside the frame, whatever inFrame says.
PageHostController::Route routeFor(const QString &fullPath, bool inFrame = true)
{
    const QString path = fullPath.section(QLatin1Char('?'), 0, 0);
    for (const TestPage &page : Pages) {
        if (path == QLatin1String(page.path))
            return {inFrame, fullPath, QString::fromLatin1(page.name), QString::fromLatin1(page.file)};
    }
    // Outside the frame: the login page.
    return {false, fullPath, QStringLiteral("login"), QStringLiteral("Login.qml")};
}

} // namespace

/**
 * The page host's rules without a window: a real engine compiles the pages in the background from
 * files, the test plays the host's animation by finishing each change when it says so.
 */
class TestPageHostController : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickItem> container;
    std::unique_ptr<KeepAliveNamesStore> keepAlive;
    std::unique_ptr<ThemeConfigStore> theme;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<WorkspaceBus> bus;
    // Clears itself when the "drop" step deletes the host, so the delete in cleanup() then acts on
    // null, which does nothing.
    QPointer<PageHostController> host;
    /// Instances made so far per key: each new page is labelled "<key>#<n>".
    QHash<QString, int> made;

    // Needs the objects made by init(). The host is handed plain pointers to the stores, bus and
    // container, which the test keeps owning and which must outlive it.
    void build()
    {
        host = new PageHostController;
        host->setPageUrls([this](const QString &file) { return QUrl::fromLocalFile(dir->filePath(file)); });
        host->setKeepAlive(keepAlive.get());
        host->setTheme(theme.get());
        host->setSession(session.get());
        host->setBus(bus.get());
        host->setContainer(container.get());
        connect(host, &PageHostController::swapStarted, this, [this] {
            QQuickItem *page = host->entering();
            // Only a page without a label is counted. A kept page that comes back still has its
            // name, so "/home#1" stays "/home#1", while an instance made after a refresh becomes
            // "/home#2".
            if (page && page->objectName().isEmpty())
                page->setObjectName(host->key() + QLatin1Char('#') + QString::number(++made[host->key()]));
        });
    }
    /// Labels of the pages still in the container.
    QStringList alive() const
    {
        // Pages given up with deleteLater() remain children of the container until their deferred
        // deletion is delivered; without this they would be listed as alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList labels;
        for (QQuickItem *item : container->childItems())
            labels << item->objectName();
        // Child order follows the history of the swaps, so the labels are sorted; the expected
        // lists in the rows must be written in sorted order too.
        labels.sort();
        return labels;
    }
    /// Every page compiled and made, every change animated to its end.
    void settle()
    {
        // Queued work is delivered first, so that a compile it starts is counted before the wait;
        // the second delivery, after the wait, handles what was posted meanwhile. Both finish
        // calls are made even when no change is running, as in the row that never enters the
        // frame.
        QCoreApplication::sendPostedEvents();
        QTRY_COMPARE(host->compiling(), 0);
        QCoreApplication::sendPostedEvents();
        host->finishLeave();
        host->finishEnter();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /// Waits until the engine has compiled the page files, without the host.
    void compileAll()
    {
        for (const TestPage &page : Pages) {
            // The probe asks the same engine for the same file, so once it stops loading the
            // engine is done with that file. This lets compiles begun by a deleted host run out
            // before the container is checked for stray pages.
            QQmlComponent probe(engine.get(),
                                QUrl::fromLocalFile(dir->filePath(QString::fromLatin1(page.file))),
                                QQmlComponent::Asynchronous);
            QTRY_VERIFY(!probe.isLoading());
        }
        QCoreApplication::sendPostedEvents();
    }

  private slots:
    // Runs before every data row. The new engine has no page compiled yet, which the rows that
    // count compiling pages rely on.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        for (const TestPage &page : Pages) {
            // The file object ends with each pass of the loop, which closes it and writes its
            // content out before the engine reads it.
            QFile file(dir->filePath(QString::fromLatin1(page.file)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The page sets no width or height of its own, so a size equal to the container's can
            // only come from the host.
            file.write("import QtQuick\nItem { implicitHeight: 120 }\n");
        }
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent frame(engine.get());
        frame.setData("import QtQuick\nItem { width: 400; height: 300 }\n", QUrl());
        // Inline data compiles at once, so create() can follow directly. The caller owns the
        // created object, which outlives the local component; a failed creation gives null and
        // stops at the check below.
        container.reset(qobject_cast<QQuickItem *>(frame.create()));
        QVERIFY(container);
        keepAlive = std::make_unique<KeepAliveNamesStore>();
        keepAlive->setCacheKeepAlive(KeptNames);
        for (const QString &name : KeptNames)
            keepAlive->addCachedView({{"name", name}, {"meta", QVariantMap{{"isKeepAlive", true}}}});
        theme = std::make_unique<ThemeConfigStore>();
        session = std::make_unique<SessionStore>();
        bus = std::make_unique<WorkspaceBus>(nullptr);
        // Numbering restarts at "#1", so the labels in one row don't depend on the rows before it.
        made.clear();
    }
    void cleanup()
    {
        // The host goes first because it holds pointers to the container and stores; the items go
        // before the engine that made them.
        delete host;
        container.reset();
        engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /**
     * Steps: "go:<full path>" a route of the frame, "out:<path>" a route outside it, "refresh:<path>"
     * the tags bar's request on the bus, "uncache:<name>" the tags bar drops a name from its list,
     * "settle" pages compiled and changes animated, "drop" the host goes. Checks: "shows:<label>"
     * the current page (empty: none), "alive:<labels>" the pages that exist, "kept:<keys>" the kept
     * keys, "compiling:<n>" pages waited for.
     */
    void routes_data()
    {
        QTest::addColumn<bool>("tagsBar");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("page of the frame")
            << false << QStringList{"go:/home", "settle", "shows:/home#1", "alive:/home#1", "kept:/home"};
        // A route outside the frame changes nothing in the container: the page stays current and
        // is not remade.
        QTest::newRow("route out of the frame keeps the page")
            << false
            << QStringList{"go:/home", "settle", "out:/login", "settle", "shows:/home#1", "alive:/home#1"};
        QTest::newRow("no page before the first route of the frame")
            << false << QStringList{"out:/login", "settle", "shows:", "alive:", "compiling:0"};
        QTest::newRow("back into the frame on another page")
            << false << QStringList{"go:/other", "settle",          "out:/login",     "go:/device",
                                    "settle",    "shows:/device#1", "alive:/device#1"};
        // "/home" survives being left because its name is kept, so two pages are alive on
        // "/other". Going back destroys "/other", whose name is not in the list.
        QTest::newRow("kept page comes back as the same instance")
            << false
            << QStringList{"go:/home", "settle", "go:/other",     "settle",       "alive:/home#1,/other#1",
                           "go:/home", "settle", "shows:/home#1", "alive:/home#1"};
        QTest::newRow("page not kept is made anew")
            << false << QStringList{"go:/other", "settle", "go:/home",       "settle",
                                    "go:/other", "settle", "shows:/other#2", "alive:/home#1,/other#2"};
        // Both routes have the name "home", but the keys differ, so each is counted from 1 and
        // both are kept.
        QTest::newRow("another query is another instance") << false << QStringList{"go:/home",
                                                                                   "settle",
                                                                                   "go:/home?tab=2",
                                                                                   "settle",
                                                                                   "shows:/home?tab=2#1",
                                                                                   "kept:/home,/home?tab=2"};
        QTest::newRow("percent-escapes are decoded in the key")
            << false << QStringList{"go:/home?q=%E5%BA%8A", "settle", "shows:/home?q=床#1"};
        // The change to "/home" is not settled when "/device" is requested. "/other" must be gone
        // all the same, and "/home" must be kept as its first instance.
        QTest::newRow("change before the last one ended")
            << false << QStringList{"go:/home", "settle",          "go:/other",
                                    "settle",   "go:/home",        "go:/device",
                                    "settle",   "shows:/device#1", "alive:/device#1,/home#1"};
        QTest::newRow("refresh makes the current page anew and keeps it")
            << false << QStringList{"go:/home",      "settle",        "refresh:/home", "settle",
                                    "shows:/home#2", "alive:/home#2", "kept:/home",    "go:/other",
                                    "settle",        "go:/home",      "settle",        "shows:/home#2"};
        QTest::newRow("refresh leaves the other kept pages alone")
            << false << QStringList{"go:/device",        "settle", "go:/home",      "settle",
                                    "refresh:/home",     "settle", "shows:/home#2", "alive:/device#1,/home#2",
                                    "kept:/device,/home"};
        QTest::newRow("refresh of a page not kept")
            << false << QStringList{"go:/other",      "settle",         "refresh:/other", "settle",
                                    "shows:/other#2", "alive:/other#2", "kept:"};
        // The name is dropped before the refresh is published and put back by "recache" before
        // anything settles. The old instance must go, and the new one must be kept under the
        // restored name.
        QTest::newRow("refresh with the tags bar")
            << true
            << QStringList{"go:/home", "settle",        "uncache:home",  "refresh:/home", "recache:home",
                           "settle",   "shows:/home#2", "alive:/home#2", "kept:/home"};
        // No settle follows "uncache", so the kept page must be destroyed by the change of the
        // list itself, not by the next navigation.
        QTest::newRow("narrowed list destroys a kept page")
            << true
            << QStringList{"go:/home",        "settle",       "go:/device", "settle", "uncache:home",
                           "alive:/device#1", "kept:/device", "go:/home",   "settle", "shows:/home#2"};
        // The key leaves the kept keys at once while the page stays alive and shown; it is
        // destroyed only after "/device" has replaced it.
        QTest::newRow("narrowed list spares the current page until it is left")
            << true
            << QStringList{"go:/home", "settle",     "uncache:home", "alive:/home#1",  "shows:/home#1",
                           "kept:",    "go:/device", "settle",       "alive:/device#1"};
        // The count rises to 2 because the compile for "/home" goes on after its page was left;
        // when it ends, no page may come of it.
        QTest::newRow("page left while it compiles is not made")
            << false << QStringList{"go:/home", "compiling:1",     "go:/device",      "compiling:2",
                                    "settle",   "shows:/device#1", "alive:/device#1", "kept:/device"};
        QTest::newRow("page left and visited again while it compiles is made once")
            << false
            << QStringList{"go:/home", "go:/device", "go:/home", "settle", "shows:/home#1", "alive:/home#1"};
        // Leaving the frame does not cancel the pending page: it is still made and becomes
        // current.
        QTest::newRow("page of the frame left for outside while it compiles")
            << false << QStringList{"go:/home", "out:/login", "settle", "shows:/home#1"};
        QTest::newRow("host goes while pages compile")
            << false << QStringList{"go:/home", "go:/device", "compiling:2", "drop", "alive:"};
    }
    void routes()
    {
        QFETCH(bool, tagsBar);
        QFETCH(QStringList, steps);
        // Set before the host is built and started, so that it starts with the row's setting.
        theme->setIsTagsview(tagsBar);
        build();
        host->start();
        for (const QString &step : std::as_const(steps)) {
            const QString verb = step.section(QLatin1Char(':'), 0, 0);
            // Takes everything after the first colon, so "go:/home?tab=2" gives "/home?tab=2"; a
            // step without a colon, such as "settle", gives an empty argument.
            const QString arg = step.section(QLatin1Char(':'), 1);
            // Splitting an empty string would give a list with one empty entry, and "alive:" or
            // "kept:" could then never match an empty result.
            const QStringList args = arg.isEmpty() ? QStringList() : arg.split(QLatin1Char(','));
            if (verb == "go") {
                host->routeTo(routeFor(arg));
            } else if (verb == "out") {
                host->routeTo(routeFor(arg, false));
            } else if (verb == "refresh") {
                QCOMPARE(bus->publish(QStringLiteral("onTagsViewRefreshRouterView"), arg), 1);
            } else if (verb == "uncache") {
                keepAlive->delCachedView({{"name", arg}});
            } else if (verb == "recache") {
                keepAlive->addCachedView({{"name", arg}, {"meta", QVariantMap{{"isKeepAlive", true}}}});
            } else if (verb == "settle") {
                settle();
            } else if (verb == "drop") {
                // The host pointer is null from here on, so a row may follow "drop" only with
                // steps that don't use the host, such as "alive".
                delete host;
                compileAll();
            } else if (verb == "shows") {
                QCOMPARE(host->current() ? host->current()->objectName() : QString(), arg);
            } else if (verb == "alive") {
                QCOMPARE(alive(), args);
            } else if (verb == "kept") {
                QStringList keys = host->keptKeys();
                keys.sort();
                QCOMPARE(keys, args);
            } else if (verb == "compiling") {
                // Read without waiting: the steps before it don't return to the event loop, so
                // compiles just started are still counted.
                QCOMPARE(host->compiling(), arg.toInt());
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
        }
    }

    // A shown page takes the container's size and follows it; it is made hidden and transparent,
    // and shown by the host's animation, which the controller ends when a change comes before.
    void pageFollowsTheContainer()
    {
        theme->setIsTagsview(false);
        build();
        host->start();
        host->routeTo(routeFor("/home"));
        QTRY_VERIFY(host->current());
        QQuickItem *page = host->current();
        QCOMPARE(page->parentItem(), container.get());
        QCOMPARE(page->size(), QSizeF(400, 300));
        QVERIFY(!page->isVisible());
        QCOMPARE(page->opacity(), 0.0);
        QCOMPARE(host->entering(), page);
        container->setSize(QSizeF(640, 480));
        QCOMPARE(page->size(), QSizeF(640, 480));
        // Stands for an animation cut off halfway. The next change must put the page back to its
        // end state, x 0 and opacity 1, before it starts to leave.
        page->setX(-20);
        host->routeTo(routeFor("/device"));
        QTRY_COMPARE(host->compiling(), 0);
        QCOMPARE(page->opacity(), 1.0);
        QCOMPARE(page->x(), 0.0);
        QCOMPARE(host->leaving(), page);
        // Ending the leave hides the page but does not destroy it, since "home" is a kept name;
        // the plain pointer can therefore still be read below.
        host->finishLeave();
        QVERIFY(!page->isVisible());
        QVERIFY(!host->leaving());
    }

    // With "isCacheTagsView" on, the pages of the saved tags that are kept alive become the tags bar's
    // cached names once the host has started; otherwise the names stay as they were.
    void restoresTheSavedTagsCache_data()
    {
        QTest::addColumn<bool>("cacheTags");
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QStringList>("cached");
        // One tag is kept alive and one is not, and "home" is missing, so the result "device"
        // differs both from the full saved list and from the initial names.
        const QVariantList tags{
            QVariantMap{{"name", "device"}, {"meta", QVariantMap{{"isKeepAlive", true}}}},
            QVariantMap{{"name", "other"}, {"meta", QVariantMap{{"isKeepAlive", false}}}},
        };
        QTest::newRow("on, saved tags") << true << QVariant(tags) << QStringList{"device"};
        // An invalid value means nothing is written to the session; with the setting on, the
        // cached names then end up empty instead of staying as they were.
        QTest::newRow("on, nothing saved") << true << QVariant() << QStringList{};
        QTest::newRow("off") << false << QVariant(tags) << KeptNames;
    }
    void restoresTheSavedTagsCache()
    {
        QFETCH(bool, cacheTags);
        QFETCH(QVariant, saved);
        QFETCH(QStringList, cached);
        QVERIFY(theme->setField("isCacheTagsView", cacheTags));
        if (saved.isValid())
            session->setValue("tagsViewList", saved);
        build();
        host->start();
        QCOMPARE(keepAlive->cachedViews(), KeptNames); // not before the current event ends
        // Delivers the work that start() left queued; the host's own names must then match the
        // store's.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(keepAlive->cachedViews(), cached);
        QCOMPARE(host->cacheNames(), cached);
    }
};

// Quick items need a GUI application, so the GUI-less main is not enough here.
QTEST_MAIN(TestPageHostController)
#include "tst_pagehostcontroller.moc"
