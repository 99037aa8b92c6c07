// Reloading the interface in its window: each reload replaces the whole load and returns to the same
// page, reloads asked for together coalesce into one, what a run tells once is not told again, every
// part a load builds on demand (dialogs, the settings drawer, the watermark) works in every load, and
// a load waiting for the remembered sign-in is replaced by a reload without ever going on itself.
#include "appcontext.h"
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
#include "viewitems.h"
#include "workspacebus.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/// A service for the board and its dialogs: sign-in, the user, two residents, their reports.
void serveBoard(ServicePeer &peer)
{
    peer.handler = [](const PeerRequest &r) -> PeerReply {
        if (r.path == "/login")
            return ServicePeer::ok(QStringLiteral("token-") + QString::number(r.body.size()));
        if (r.path == "/rest/system/user/me")
            return ServicePeer::ok(QJsonObject{{"userId", 1},
                                               {"username", "admin"},
                                               {"nickname", "admin"},
                                               {"photo", ""},
                                               {"roles", QJsonArray{"ROLE_ADMIN", "ROLE_CUSTOMER"}},
                                               {"permissions", QJsonArray{}}});
        if (r.path == "/bus/customer" && r.method == "GET") {
            QJsonArray records;
            for (int i = 1; i <= 2; ++i)
                records.append(QJsonObject{{"id", i},
                                           {"name", QStringLiteral("住户%1").arg(i)},
                                           {"roomCode", "101"},
                                           {"bedCode", QString::number(i)},
                                           {"bedAlarmStatus", 0},
                                           {"networkStatus", "online"}});
            return ServicePeer::ok(QJsonObject{{"records", records}, {"total", 2}});
        }
        if (r.path.endsWith("getSleep05Data"))
            return ServicePeer::ok(QJsonArray{QJsonObject{{"id", 100},
                                                          {"startTime", "2026-12-14 22:00:00"},
                                                          {"endTime", "2026-12-15 06:30:00"},
                                                          {"score", 88},
                                                          {"smzsc", 475},
                                                          {"tdcs", 23},
                                                          {"qysc", 12},
                                                          {"zcqxsc", 35},
                                                          {"qdsmsc", 190},
                                                          {"zdsmsc", 150},
                                                          {"sdsmsc", 100}}});
        if (r.path.endsWith("getSleep04Data"))
            return ServicePeer::ok(
                QJsonObject{{"time", QJsonArray{}}, {"xl", QJsonArray{}}, {"hx", QJsonArray{}}});
        if (r.path.startsWith("/bus/customer/") && !r.path.endsWith("getAlarm"))
            return ServicePeer::ok(
                QJsonObject{{"id", 1}, {"name", "住户1"}, {"roomCode", "101"}, {"bedCode", "1"}});
        return ServicePeer::ok(QJsonObject{{"records", QJsonArray{}}, {"total", 0}});
    };
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

/// The first visible item named @p name in the window, popups included.
QQuickItem *shown(const InterfaceFixture &ui, const QString &name)
{
    for (QQuickItem *item : itemsNamed(ui.window()->contentItem(), name)) {
        if (item->isVisible())
            return item;
    }
    return nullptr;
}

/// Clicks @p opener and waits for the dialog holding the item named @p inside to have opened,
/// then closes it with Escape.
bool opensDialog(const InterfaceFixture &ui, QQuickItem *opener, const QString &inside)
{
    if (!opener)
        return false;
    QTest::mouseClick(ui.window(), Qt::LeftButton, {}, centreOf(opener));
    if (!QTest::qWaitFor([&] { return popupOpened(shown(ui, inside)); }, 10000))
        return false;
    QObject *popup = popupOf(shown(ui, inside));
    QTest::keyClick(ui.window(), Qt::Key_Escape);
    return QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); }, 10000);
}

/// The items in @p window that are the root of a load.
QList<QQuickItem *> loadRoots(QQuickWindow *window)
{
    QList<QQuickItem *> roots;
    const auto children = window->contentItem()->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == QLatin1String("app"))
            roots << child;
    }
    return roots;
}

QQuickItem *firstCardButton(const InterfaceFixture &ui, const QString &name)
{
    const QList<QQuickItem *> buttons = itemsNamed(ui.window()->contentItem(), name);
    return buttons.isEmpty() ? nullptr : buttons.first();
}

} // namespace

class TestReload : public QObject
{
    Q_OBJECT
  private slots:

    // Two reloads one right after the other: each builds a new load and drops the one before; the
    // last one is the only one left, on the page the first was on.
    void twoReloadsInARow()
    {
        InterfaceFixture ui;
        QVERIFY(ui.start(QStringLiteral("/login")));
        QTRY_COMPARE(ui.router()->path(), QStringLiteral("/login"));
        QSignalSpy reloaded(ui.host(), &Host::reloaded);
        QPointer<AppContext> first = ui.context();
        QPointer<QQuickItem> firstRoot = ui.root();

        QVERIFY(ui.host()->reload());
        QTRY_COMPARE(reloaded.size(), 1);
        QPointer<AppContext> second = ui.context();
        QVERIFY(second != first);
        QVERIFY(ui.host()->reload());
        QTRY_COMPARE(reloaded.size(), 2);
        // The loads before are gone, whenever their deletion runs.
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(firstRoot.isNull());
        QTRY_VERIFY(second.isNull());
        QVERIFY(ui.context());
        QCOMPARE(ui.root()->parentItem(), ui.window()->contentItem());
        QTRY_COMPARE(ui.router()->path(), QStringLiteral("/login"));
        QTRY_VERIFY(itemNamed(ui.window()->contentItem(), QStringLiteral("loginPage")));
        // Exactly one root in the window.
        const auto roots = ui.window()->contentItem()->childItems();
        QCOMPARE(std::count(roots.begin(), roots.end(), ui.root()), 1);
        QVERIFY(std::none_of(roots.begin(), roots.end(), [&](QQuickItem *i) { return i == firstRoot; }));
    }

    // Several parts asking at once (an expired session seen by two requests, a sign-out) get one reload.
    void reloadsAskedTogetherCoalesce()
    {
        InterfaceFixture ui;
        QVERIFY(ui.start(QStringLiteral("/login")));
        QSignalSpy reloaded(ui.host(), &Host::reloaded);
        QPointer<AppContext> before = ui.context();
        emit ui.context()->reloadRequested();
        emit ui.context()->reloadRequested();
        ui.host()->requestReload();
        QCOMPARE(reloaded.size(), 0); // never inside the caller's own stack
        QTRY_COMPARE(reloaded.size(), 1);
        QTRY_VERIFY(before.isNull());
        // Whatever was queued has run by now: no second reload follows.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(reloaded.size(), 1);
        // The new load asks for its own reload again and gets it.
        emit ui.context()->reloadRequested();
        QTRY_COMPARE(reloaded.size(), 2);
    }

    // Sign-out and sign-in five times, a change of the control size and a reset of the settings,
    // each a reload: after every one the editor, both reports, the settings drawer and the
    // watermark, all built on demand by the load, still open.
    void partsBuiltOnDemandWorkInEveryLoad()
    {
        ServicePeer peer;
        serveBoard(peer);
        InterfaceFixture ui;
        ui.setServer(peer.base());
        ui.signIn();
        QVERIFY(ui.start(QStringLiteral("/"), QSize(1280, 800)));

        auto onTheBoard = [&ui] {
            return QTest::qWaitFor(
                       [&] { return firstCardButton(ui, "trendButton") && shown(ui, "addButton"); }, 10000) &&
                   QTest::qWaitFor([&] { return !shown(ui, "loadingOverlay"); }, 10000);
        };
        auto dialogsOpen = [&ui] {
            QVERIFY2(opensDialog(ui, shown(ui, "addButton"), "saveButton"),
                     "the resident editor did not open");
            QVERIFY2(opensDialog(ui, firstCardButton(ui, "trendButton"), "trendHover"),
                     "the trend did not open");
            QVERIFY2(opensDialog(ui, firstCardButton(ui, "reportButton"), "stageChart"),
                     "the sleep report did not open");
        };
        auto workspacePartsWork = [&ui] {
            ThemeConfigStore *theme = ui.context()->stores()->themeConfig();
            // Built between frames after the load: an operator's click comes later than that.
            // Built, and its bindings and subscriptions in place: its Loader is Ready.
            QTRY_VERIFY2(
                itemNamed(ui.window()->contentItem(), "settingsDrawerHost") &&
                    itemNamed(ui.window()->contentItem(), "settingsDrawerHost")->property("status").toInt() ==
                        1,
                "the settings drawer was never built");
            ui.context()->bus()->publish(QStringLiteral("openSetingsDrawer"));
            QTRY_VERIFY2(theme->isDrawer(), "the settings drawer did not open");
            QTRY_VERIFY(shown(ui, "settingsPanel"));
            theme->setIsDrawer(false);
            QTRY_VERIFY(!shown(ui, "settingsPanel"));
            QVERIFY(theme->setField(QStringLiteral("isWartermark"), true));
            QTRY_VERIFY2(shown(ui, "watermark"), "the watermark is not drawn");
            QVERIFY(theme->setField(QStringLiteral("isWartermark"), false));
            QTRY_VERIFY(!shown(ui, "watermark"));
        };
        auto reloadedBy = [&ui](const std::function<void()> &action) {
            QSignalSpy reloaded(ui.host(), &Host::reloaded);
            QPointer<AppContext> before = ui.context();
            action();
            QTRY_VERIFY(reloaded.size() >= 1);
            QTRY_VERIFY(before.isNull());
        };

        QVERIFY(onTheBoard());
        for (int round = 1; round <= 5; ++round) {
            dialogsOpen();
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("in round %1").arg(round)));
            workspacePartsWork();
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("in round %1").arg(round)));
            // Sign out through the account menu and its confirmation.
            reloadedBy([&] {
                QTest::mouseClick(ui.window(), Qt::LeftButton, {}, centreOf(shown(ui, "accountButton")));
                QTRY_VERIFY(shown(ui, "logoutMenuItem"));
                QTest::mouseClick(ui.window(), Qt::LeftButton, {}, centreOf(shown(ui, "logoutMenuItem")));
                QTRY_VERIFY(popupOpened(shown(ui, "logoutConfirmButton")));
                QTest::mouseClick(ui.window(), Qt::LeftButton, {},
                                  centreOf(shown(ui, "logoutConfirmButton")));
            });
            QTRY_COMPARE(ui.router()->path(), QStringLiteral("/login"));
            // And in again through the login page.
            QQuickItem *page = nullptr;
            QTRY_VERIFY((page = itemNamed(ui.window()->contentItem(), QStringLiteral("loginPage"))));
            QTRY_VERIFY(page->isVisible() && page->width() > 0);
            itemNamed(itemNamed(page, "usernameField"), "input")
                ->setProperty("text", QStringLiteral("admin"));
            itemNamed(itemNamed(page, "passwordField"), "input")
                ->setProperty("text", QStringLiteral("admin123"));
            QVERIFY(waitForFrame(ui.window()));
            QTest::mouseClick(ui.window(), Qt::LeftButton, {}, centreOf(itemNamed(page, "submitButton")));
            QTRY_VERIFY(ui.router()->path() != QStringLiteral("/login"));
            QVERIFY(onTheBoard());
        }
        dialogsOpen();
        workspacePartsWork();

        // A new control size reloads the interface.
        reloadedBy([&] {
            ThemeConfigStore *theme = ui.context()->stores()->themeConfig();
            QVERIFY(theme->setField(QStringLiteral("globalComponentSize"), QStringLiteral("small")));
            theme->save();
            ui.context()->reload();
        });
        QVERIFY(onTheBoard());
        dialogsOpen();
        workspacePartsWork();

        // "一键恢复默认" clears the saved settings and reloads; the new load writes its record again.
        reloadedBy([&] {
            ui.context()->bus()->publish(QStringLiteral("openSetingsDrawer"));
            QTRY_VERIFY(shown(ui, "resetDefaults"));
            // The button ends the drawer's list: scrolled to, as the operator does.
            QQuickItem *scroller = shown(ui, "settingsScroller");
            QVERIFY(scroller);
            QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height());
            scroller->setProperty("contentY",
                                  scroller->property("contentHeight").toReal() - scroller->height());
            QVERIFY(waitForFrame(ui.window()));
            QTest::mouseClick(ui.window(), Qt::LeftButton, {}, centreOf(shown(ui, "resetDefaults")));
        });
        workspacePartsWork();
        QTRY_VERIFY(ui.local()
                        ->rawGet(QLatin1String(LocalStore::Prefix) + QStringLiteral("themeConfig"))
                        .has_value());
        for (const char *key : {"themeConfigStyle", "frequency"})
            QTRY_VERIFY2(ui.local()->get(QString::fromLatin1(key)).has_value(), key);
    }

    // The first load of a run waits on the event loop for the remembered sign-in the keychain is
    // still reading. A reload asked meanwhile (or several) replaces the waiting load: once the read
    // is over only the last one is built, on the page the run started on, with what was read; the
    // ones it replaced never build anything and are deleted. A read out of time builds it all the
    // same, with nothing remembered.
    void reloadWhileTheSignInIsRead_data()
    {
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<QString>("password");
        QTest::newRow("no reload") << 5000 << 0 << "remembered-pw";
        QTest::newRow("one reload") << 5000 << 1 << "remembered-pw";
        QTest::newRow("three reloads") << 5000 << 3 << "remembered-pw";
        QTest::newRow("read out of time, reloaded") << 0 << 1 << "";
    }
    void reloadWhileTheSignInIsRead()
    {
        QFETCH(int, timeoutMs);
        QFETCH(int, reloads);
        QFETCH(QString, password);
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no session bus: run through scripts/test, which starts one with an unlocked keyring");
        const QString service =
            QStringLiteral("mattress-reload-test-") + QString::number(QCoreApplication::applicationPid());
        {
            CredentialStore writer(service);
            writer.save(QStringLiteral("nurse"), QStringLiteral("remembered-pw"));
            QVERIFY(writer.waitForPendingWrites());
        }
        QTemporaryDir dir;
        LocalStore local(dir.filePath(QStringLiteral("local.json")));
        SessionStore session;
        CredentialStore credentials(service);
        credentials.startLoad(timeoutMs);
        Host host(ResourceTable::builtIn(), Interface::Storages{&local, &session, &credentials});
        QSignalSpy started(&host, &Host::started);
        QSignalSpy reloaded(&host, &Host::reloaded);

        const QString location = QStringLiteral("/updatePwd?uid=7");
        QVERIFY(host.start(location));
        // The keychain answers on the event loop, which has not run since the read began.
        QVERIFY(credentials.isReading());
        QList<QPointer<Interface>> replaced;
        for (int i = 0; i < reloads; ++i) {
            QVERIFY(!host.interface()->isReady());
            QCOMPARE(host.interface()->context(), nullptr);
            replaced << host.interface();
            QVERIFY(host.reload());
            QVERIFY(host.interface() != replaced.last());
        }
        QVERIFY(!host.interface()->isReady());
        QCOMPARE(host.interface()->context(), nullptr);
        QVERIFY(!host.window()->isVisible());
        QCOMPARE(started.size(), 0);
        QCOMPARE(reloaded.size(), 0);

        QTRY_COMPARE(started.size(), 1);
        QCOMPARE(started.first().first().toBool(), true);
        QVERIFY(!credentials.isReading());
        QVERIFY(host.interface()->isReady());
        QVERIFY(host.window()->isVisible());
        QCOMPARE(host.interface()->context()->stores()->systemInfo()->passward(), password);
        QTRY_COMPARE(host.interface()->context()->router()->fullPath(), location);
        for (const QPointer<Interface> &gone : std::as_const(replaced)) {
            QTRY_VERIFY(gone.isNull());
        }
        QCOMPARE(loadRoots(host.window()), QList<QQuickItem *>{host.interface()->root()});
        // One load was built, once: nothing of a replaced one goes on later.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(reloaded.size(), 1);
        QCOMPARE(started.size(), 1);

        credentials.clear();
        QVERIFY(credentials.waitForPendingWrites());
    }

    // The operator hears of an unreadable store once per run, not again with every reload of the
    // interface. A folder where the file should be cannot be read by anybody, root included.
    void unreadableStoreIsToldOncePerRun()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath(QStringLiteral("blocked.json"));
        QVERIFY(QDir().mkpath(blocked));
        InterfaceFixture ui;
        ui.setLocalFile(blocked);
        QVERIFY(ui.local()->unreadable());
        QVERIFY(ui.start());
        auto shown = [&ui] {
            QStringList texts;
            const auto *list = ui.root()->findChild<QQuickItem *>(QStringLiteral("toastList"));
            if (!list)
                return texts;
            for (const QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems()) {
                const QString message = item->property("message").toString();
                if (!message.isEmpty())
                    texts << message;
            }
            return texts;
        };
        QTRY_COMPARE(shown(), QStringList{LocalStore::unreadableNoticeText()});
        QPointer<AppContext> before = ui.context();
        QSignalSpy reloaded(ui.host(), &Host::reloaded);
        emit ui.context()->reloadRequested();
        QTRY_COMPARE(reloaded.size(), 1);
        QTRY_VERIFY(before.isNull());
        // The notice would have been raised while the new load started, before its toast list showed.
        QTRY_VERIFY(ui.root()->findChild<QQuickItem *>(QStringLiteral("toastList")));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown(), QStringList());
        QVERIFY(QFileInfo(blocked).isDir());
    }
};

QTEST_MAIN(TestReload)
#include "tst_reload.moc"
