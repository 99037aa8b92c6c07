#include "../common/viewitems.h"
#include "appcontext.h"
#include "assets.h"
#include "credentialstore.h"
#include "host.h"
#include "interfacefixture.h"
#include "localstore.h"
#include "resourcetable.h"
#include "router.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "themeconfigstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

class TestMainWindow : public QObject
{
    Q_OBJECT
  private slots:

    void windowRecord()
    {
        InterfaceFixture ui;
        QVERIFY(ui.load());
        Host &host = *ui.host();
        QQuickWindow *window = host.window();
        QCOMPARE(window->title(), QStringLiteral("客户管理"));
        QCOMPARE(window->size(), QSize(800, 600));
        QVERIFY(window->isVisible());
        QVERIFY(window->flags().testFlag(Qt::Window));
        QVERIFY(!(window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
        QVERIFY(!window->icon().isNull());
        QVERIFY(host.interface()->root() != nullptr);
        QCOMPARE(host.interface()->root()->objectName(), QStringLiteral("app"));
        // Nothing inside may change the caption.
        window->setTitle(QStringLiteral("首页 - 后台管理系统"));
        QCOMPARE(window->title(), QStringLiteral("客户管理"));
    }

    void reloadKeepsProcessStoresAndRebuildsTheRest()
    {
        // The new load asks who is signed in; the answer is held, so the session it would end on a
        // failed answer is still the one the reload kept when it is checked.
        ServicePeer peer;
        peer.holdReplies();
        InterfaceFixture ui;
        SessionStore &session = *ui.session();
        QVERIFY(ui.load());
        Host &host = *ui.host();
        session.setToken(QStringLiteral("tok"));
        host.interface()->context()->stores()->systemInfo()->setBaseApiUrl(peer.base());
        QPointer<AppContext> before = host.interface()->context();
        QPointer<QQuickItem> rootBefore = host.interface()->root();
        emit host.interface()->context()->reloadRequested();
        QTRY_VERIFY(before.isNull());
        QVERIFY(rootBefore.isNull());
        QVERIFY(host.interface()->root() != nullptr);
        QCOMPARE(host.interface()->root()->parentItem(), host.window()->contentItem());
        QCOMPARE(session.token().value(), QStringLiteral("tok"));
        QCOMPARE(host.interface()->context()->stores()->systemInfo()->baseApiUrl(), peer.base());
        QTRY_COMPARE(peer.heldCount(), 1);
    }

    // The command line's start location is the first navigation and passes the guard.
    void startLocation_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("fullPath");
        QTest::newRow("signed out, workspace") << false << "/home"
                                               << "/login?params=%7B%7D&redirect=%2Fhome";
        QTest::newRow("signed out, with query")
            << false << "/system/device?x=1"
            << "/login?params=%7B%22x%22%3A%221%22%7D&redirect=%2Fsystem%2Fdevice";
        QTest::newRow("signed out, password screen") << false << "/updatePwd?uid=7"
                                                     << "/updatePwd?uid=7";
        QTest::newRow("signed in, workspace") << true << "/home"
                                              << "/home";
        QTest::newRow("signed in, administrators' page") << true << "/system/device"
                                                         << "/system/device";
        QTest::newRow("signed in, login leads to the board") << true << "/login"
                                                             << "/bus/customer";
    }

    void startLocation()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QFETCH(QString, fullPath);
        InterfaceFixture ui;
        if (signedIn) // the user record of this sign-in is cached: the start asks the service for nothing
            ui.signIn({QStringLiteral("ROLE_ADMIN")});
        QVERIFY(ui.load(location));
        Router *router = ui.router();
        QVERIFY(router);
        QTRY_COMPARE(router->fullPath(), fullPath);
    }

    // The views are the ones compiled into the program: every object on screen comes from a document
    // of a compiled module (each page from its feature's), except the main page itself, which the
    // packed table serves.
    void viewsComeFromTheCompiledModule_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pageView");
        QTest::newRow("login screen") << false << "/"
                                      << "Login/LoginPage.qml";
        QTest::newRow("workspace") << true << "/home"
                                   << "Workspace/HomePage.qml";
    }
    void viewsComeFromTheCompiledModule()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QFETCH(QString, pageView);
        InterfaceFixture ui;
        if (signedIn) // the user record of this sign-in is cached: the start asks the service for nothing
            ui.signIn({QStringLiteral("ROLE_ADMIN")});
        QVERIFY(ui.load(location));
        Host &host = *ui.host();
        QQuickItem *root = host.interface()->root();
        QVERIFY(root);
        const QString folder = QStringLiteral("qrc:/qt/qml/Mattress/");
        const auto documents = [root] {
            QSet<QString> urls;
            QList<QObject *> objects = root->findChildren<QObject *>();
            objects << root;
            for (QObject *o : std::as_const(objects)) {
                if (const QQmlContext *context = qmlContext(o))
                    urls << context->baseUrl().toString();
            }
            return urls;
        };
        QTRY_VERIFY2(documents().contains(folder + pageView),
                     qPrintable(QStringList(documents().values()).join(u' ')));
        const QSet<QString> seen = documents();
        QVERIFY(seen.contains(folder + QStringLiteral("Host/AppRoot.qml")));
        for (const QString &url : seen) {
            if (url == QLatin1String("app://local/index.qml"))
                continue;
            QVERIFY2(url.startsWith(folder), qPrintable(url));
        }
    }

    // The settings drawer and the watermark are asynchronous Loaders: they are built between frames,
    // after the load has returned, not before the window can show its first frame.
    void asynchronousPartsAreBuiltAfterTheLoad()
    {
        InterfaceFixture ui;
        QVERIFY(ui.load());
        Host &host = *ui.host();
        QQuickItem *drawerHost = itemNamed(host.interface()->root(), QStringLiteral("settingsDrawerHost"));
        QVERIFY(drawerHost);
        QVERIFY(drawerHost->property("asynchronous").toBool());
        QCOMPARE(drawerHost->property("item").value<QQuickItem *>(), nullptr);
        QTRY_VERIFY(drawerHost->property("item").value<QQuickItem *>() != nullptr);
        QCOMPARE(drawerHost->property("status").toInt(), 1); // Loader.Ready
        // Built again from its already compiled component: still not within the call that asks for it
        // (an engine without an incubation controller would build it right there).
        const QUrl source = drawerHost->property("source").toUrl();
        drawerHost->setProperty("source", QUrl());
        drawerHost->setProperty("source", source);
        QCOMPARE(drawerHost->property("item").value<QQuickItem *>(), nullptr);
        QTRY_VERIFY(drawerHost->property("item").value<QQuickItem *>() != nullptr);
    }

    // Views are named by their compiled addresses; pictures and fonts stay with the packed table.
    void assetAddresses_data()
    {
        QTest::addColumn<QString>("logical");
        QTest::addColumn<QString>("expected");
        const ResourceTable &table = ResourceTable::builtIn();
        QTest::newRow("view") << "BoardPage.qml"
                              << "qrc:/qt/qml/Mattress/Monitoring/BoardPage.qml";
        QTest::newRow("view of the host") << "PlaceholderPage.qml"
                                          << "qrc:/qt/qml/Mattress/Host/PlaceholderPage.qml";
        QTest::newRow("view from a subfolder") << "ResidentEditorDialog.qml"
                                               << "qrc:/qt/qml/Mattress/Monitoring/ResidentEditorDialog.qml";
        QTest::newRow("view of the kit") << "LogoutConfirmBox.qml"
                                         << "qrc:/qt/qml/Mattress/Kit/LogoutConfirmBox.qml";
        QTest::newRow("picture") << "login-bg"
                                 << QStringLiteral("app://local") +
                                        table.assets().value(QStringLiteral("login-bg"));
        QTest::newRow("font") << "iconfont.ttf"
                              << QStringLiteral("app://local") +
                                     table.assets().value(QStringLiteral("iconfont.ttf"));
        QTest::newRow("unknown view") << "NoSuchPage.qml"
                                      << "";
    }
    void assetAddresses()
    {
        QFETCH(QString, logical);
        QFETCH(QString, expected);
        // The assets the host hands to a load, read from its packed table.
        InterfaceFixture ui;
        QVERIFY(ui.load());
        const Assets *assets = ui.context()->assets();
        QCOMPARE(assets->url(logical).toString(), expected);
        QCOMPARE(assets->has(logical), !expected.isEmpty());
    }

    // Requests that come together (two requests seeing an expired session) give one reload; a load
    // runs no event loop, so a reload asked for meanwhile comes after it. The load that goes leaves
    // the window at once and is deleted on a later turn, so its caller returns into live objects.
    void reloadsCoalesceAndNeverReenter()
    {
        InterfaceFixture ui;
        QVERIFY(ui.load());
        Host &host = *ui.host();
        QSignalSpy reloaded(&host, &Host::reloaded);
        emit host.interface()->context()->reloadRequested();
        emit host.interface()->context()->reloadRequested();
        QTRY_COMPARE(reloaded.size(), 1);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(reloaded.size(), 1);

        QPointer<Interface> during;
        QTimer::singleShot(0, &host, [&] {
            during = host.interface();
            host.reload();
        });
        host.reload();
        QVERIFY(host.interface()->root() != nullptr);
        QTRY_COMPARE(reloaded.size(), 3);
        QTRY_VERIFY(during.isNull());
        QVERIFY(host.interface()->root() != nullptr);
        QCOMPARE(host.interface()->root()->parentItem(), host.window()->contentItem());

        QPointer<Interface> previous = host.interface();
        QPointer<AppContext> previousContext = previous->context();
        QVERIFY(host.reload());
        QVERIFY(host.interface() != previous.data());
        QVERIFY(!previous.isNull());
        QVERIFY(!previousContext.isNull());
        QCOMPARE(previous->root(), nullptr);
        QList<QQuickItem *> roots;
        for (QQuickItem *child : host.window()->contentItem()->childItems()) {
            if (child->objectName() == QLatin1String("app"))
                roots << child;
        }
        QCOMPARE(roots, QList<QQuickItem *>{host.interface()->root()});
        QTRY_VERIFY(previous.isNull());
        QVERIFY(previousContext.isNull());
    }

    // A lock saved as engaged comes back at the next start: nobody is signed in then, so the panel
    // asks for the user name too. A disarmed record with the same count hides nothing.
    // The lock engaging while a dialog is open takes every input above it (the cover can be pushed
    // up and the panel reached); once the lock goes, the dialog is there with what was typed in it.
    void lockTakesInputAboveAnOpenDialog()
    {
        InterfaceFixture ui;
        QVERIFY(ui.start(QStringLiteral("/login"), QSize(800, 600)));
        QQuickWindow *window = ui.window();
        QQuickItem *gear = nullptr;
        QTRY_VERIFY((gear = itemNamed(window->contentItem(), QStringLiteral("serverSettings"))));
        QVERIFY(waitForFrame(window));
        QTest::mouseClick(window, Qt::LeftButton, {},
                          gear->mapToScene(QPointF(gear->width() / 2, gear->height() / 2)).toPoint());
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = itemNamed(window->contentItem(), QStringLiteral("serverAddressField"))) &&
                    popupOpened(field));
        QQuickItem *input = itemNamed(field, QStringLiteral("input"));
        QVERIFY(input);
        input->setProperty("text", QStringLiteral("http://10.1.2.3:6601"));

        ThemeConfigStore *theme = ui.context()->stores()->themeConfig();
        QVERIFY(theme->setField(QStringLiteral("lockScreenTime"), 1));
        QVERIFY(theme->setField(QStringLiteral("isLockScreen"), true));
        QQuickItem *lock = nullptr;
        QTRY_VERIFY((lock = itemNamed(window->contentItem(), QStringLiteral("lockScreen"))) &&
                    lock->isVisible());
        QVERIFY(waitForFrame(window));
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(400, 550));
        for (int i = 1; i <= 20; ++i)
            QTest::mouseMove(window, QPoint(400, 550 - 25 * i));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(400, 50));
        QQuickItem *panel = itemNamed(window->contentItem(), QStringLiteral("lockPanel"));
        QTRY_VERIFY2(panel && panel->isVisible(), "the lock's cover took no input above the dialog");
        // Keys go to the lock, not to the dialog's field under it.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(popupOpened(field));

        QVERIFY(theme->setField(QStringLiteral("isLockScreen"), false));
        QTRY_VERIFY(!itemNamed(window->contentItem(), QStringLiteral("lockScreen")));
        QVERIFY(popupOpened(field));
        QCOMPARE(input->property("text").toString(), QStringLiteral("http://10.1.2.3:6601"));
    }

    void savedLockComesBackAfterARestart_data()
    {
        QTest::addColumn<bool>("armed");
        QTest::newRow("locked when closed") << true;
        QTest::newRow("disarmed, count at one") << false;
    }

    void savedLockComesBackAfterARestart()
    {
        QFETCH(bool, armed);
        InterfaceFixture ui;
        LocalStore &local = *ui.local();
        local.rawSet(QLatin1String(LocalStore::Prefix) + QLatin1String("themeConfig"),
                     armed ? QStringLiteral(R"({"isLockScreen":true,"lockScreenTime":1})")
                           : QStringLiteral(R"({"isLockScreen":false,"lockScreenTime":1})"));
        QVERIFY(ui.load());
        Host &host = *ui.host();
        QQuickItem *root = host.interface()->root();
        QQuickItem *outlet = itemNamed(root, QStringLiteral("pageOutlet"));
        QVERIFY(outlet);
        QCOMPARE(outlet->isVisible(), !armed);
        if (!armed) {
            QTest::qWait(1500); // longer than the one-second count: the time itself is what is checked
            QVERIFY(!itemNamed(host.window()->contentItem(), QStringLiteral("lockScreen")));
            QVERIFY(outlet->isVisible());
            return;
        }

        QTRY_VERIFY(itemNamed(host.window()->contentItem(), QStringLiteral("lockScreen")) &&
                    itemNamed(host.window()->contentItem(), QStringLiteral("lockScreen"))->isVisible());
        QQuickItem *panel = itemNamed(host.window()->contentItem(), QStringLiteral("lockPanel"));
        QVERIFY(panel && !panel->isVisible());

        // A short upward drag gives the cover back; one beyond 400 px lets it go.
        QQuickWindow *window = host.window();
        window->resize(800, 600);
        auto drag = [window](int fromY, int toY) {
            QTest::mousePress(window, Qt::LeftButton, {}, QPoint(400, fromY));
            const int steps = 20;
            for (int i = 1; i <= steps; ++i)
                QTest::mouseMove(window, QPoint(400, fromY + (toY - fromY) * i / steps));
            QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(400, toY));
        };
        QQuickItem *cover = itemNamed(host.window()->contentItem(), QStringLiteral("lockCover"));
        QVERIFY(cover);
        drag(550, 200);
        QVERIFY(cover->y() < 0.0); // it followed the pointer
        // Let go short of the mark: the cover slides back down, and the panel stays hidden.
        QTRY_COMPARE(cover->y(), 0.0);
        QVERIFY(showsText(cover, QStringLiteral("上滑解锁")));
        QVERIFY(!panel->isVisible());
        drag(580, 100);
        QTRY_VERIFY(panel->isVisible());
        QQuickItem *userName = itemNamed(host.window()->contentItem(), QStringLiteral("lockUserNameField"));
        QVERIFY(userName && userName->isVisible());
        QTRY_VERIFY(userName->hasActiveFocus());
        QVERIFY(!outlet->isVisible());
        // The panel's own words: the name above the fields and what each empty field asks for.
        for (const QString &text :
             {QStringLiteral("Administrator"), QStringLiteral("请输入用户名"), QStringLiteral("请输入密码")})
            QVERIFY2(showsText(panel, text), qPrintable(text));
    }

    // Unlocking after a restart is a full sign-in: the lock goes and the interface is built again
    // for the operator who signed in.
    void unlockAfterARestartRebuildsTheInterface()
    {
        ServicePeer peer;
        peer.handler = [](const PeerRequest &r) -> PeerReply {
            if (r.path == QLatin1String("/login"))
                return PeerReply(ServicePeer::ok(QStringLiteral("fresh-token")));
            if (r.path == QLatin1String("/rest/system/user/me"))
                return PeerReply(
                    ServicePeer::ok(QJsonObject{{"userId", 1},
                                                {"username", "nurse"},
                                                {"roles", QJsonArray{"ROLE_ADMIN", "ROLE_CUSTOMER"}},
                                                {"permissions", QJsonArray{}}}));
            return PeerReply(ServicePeer::ok(QJsonObject{{"records", QJsonArray{}}, {"total", 0}}));
        };
        InterfaceFixture ui;
        ui.setServer(peer.base());
        ui.local()->rawSet(QLatin1String(LocalStore::Prefix) + QLatin1String("themeConfig"),
                           QStringLiteral(R"({"isLockScreen":true,"lockScreenTime":1})"));
        QVERIFY(ui.load());
        QObject *lock = nullptr;
        QTRY_VERIFY((lock = ui.root()->findChild<QObject *>(QStringLiteral("lockController"))));
        QTRY_VERIFY(lock->property("showLockScreen").toBool());
        QVERIFY(lock->property("asksUserName").toBool());

        QSignalSpy reloaded(ui.host(), &Host::reloaded);
        QPointer<AppContext> before = ui.context();
        bool sent = false;
        QVERIFY(QMetaObject::invokeMethod(lock, "unlock", Q_RETURN_ARG(bool, sent),
                                          Q_ARG(QString, QStringLiteral("nurse")),
                                          Q_ARG(QString, QStringLiteral("secret"))));
        QVERIFY(sent);
        QTRY_COMPARE(reloaded.size(), 1);
        QTRY_VERIFY(before.isNull());
        QCOMPARE(ui.session()->token().value_or(QString()), QStringLiteral("fresh-token"));
        QCOMPARE(
            ThemeConfigStore::savedRecord(ui.local()).value_or(QVariantMap()).value("isLockScreen").toBool(),
            false);
    }

    // The drawer opens from the saved record, arms the lock with its switch (which brings the lock
    // screen's countdown), and closes with Escape, saving the record with the drawer closed.
    void settingsDrawerArmsTheLock()
    {
        InterfaceFixture ui;
        LocalStore &local = *ui.local();
        local.rawSet(QLatin1String(LocalStore::Prefix) + QLatin1String("themeConfig"),
                     QStringLiteral(R"({"isDrawer":true,"lockScreenTime":600})"));
        QVERIFY(ui.load());
        Host &host = *ui.host();
        QQuickWindow *window = host.window();
        QQuickItem *root = host.interface()->root();
        // The drawer is built between frames: the operator meets it once it is complete.
        QQuickItem *drawerHost = itemNamed(root, QStringLiteral("settingsDrawerHost"));
        QVERIFY(drawerHost);
        QTRY_COMPARE(drawerHost->property("status").toInt(), 1); // Loader.Ready
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = itemNamed(root, QStringLiteral("settingsPanel"))));
        QTRY_COMPARE(panel->x(), window->width() - 260.0);
        QVERIFY(!itemNamed(host.window()->contentItem(), QStringLiteral("lockScreen")));

        QQuickItem *lockRow = nullptr;
        QTRY_VERIFY((lockRow = itemNamed(root, QStringLiteral("row-isLockScreen"))));
        QVERIFY(lockRow);
        // Scrolled into view as the operator would, then the switch at the row's right end.
        auto *scroller = itemNamed(root, QStringLiteral("settingsScroller"));
        QVERIFY(scroller);
        const QPointF rowInContent = lockRow->mapToItem(scroller->childItems().first(), QPointF(0, 0));
        scroller->setProperty("contentY", rowInContent.y() - 100);
        QVERIFY(waitForFrame(window)); // the scrolled rows are placed
        const QPointF at = lockRow->mapToScene(QPointF(lockRow->width() - 12, lockRow->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
        // Armed and counting, not locked: the lock exists, its layer is not open.
        QTRY_VERIFY(root->findChild<QQuickItem *>(QStringLiteral("lockScreen")));
        QVERIFY(!root->findChild<QQuickItem *>(QStringLiteral("lockScreen"))->isVisible());
        QVERIFY(!root->findChild<QObject *>(QStringLiteral("lockLayer"))->property("visible").toBool());

        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(panel->x(), double(window->width()));
        const QJsonObject saved =
            QJsonDocument::fromJson(
                local.rawGet(QLatin1String(LocalStore::Prefix) + QLatin1String("themeConfig"))->toUtf8())
                .object();
        QCOMPARE(saved.value(QStringLiteral("isLockScreen")).toBool(), true);
        QCOMPARE(saved.value(QStringLiteral("isDrawer")).toBool(true), false);
    }

    // Closing the only window ends the event loop with status 0.
    void closingTheWindowEndsTheRun()
    {
        InterfaceFixture ui;
        QVERIFY(ui.load());
        Host &host = *ui.host();
        QTimer::singleShot(100, host.window(), &QWindow::close);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
