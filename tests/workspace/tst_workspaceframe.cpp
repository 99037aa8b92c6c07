#include "../common/viewitems.h"
#include "appcontext.h"
#include "assets.h"
#include "host.h"
#include "interfacefixture.h"
#include "loadingscreen.h"
#include "localstore.h"
#include "notifier.h"
#include "palette.h"
#include "resourcetable.h"
#include "router.h"
#include "routesliststore.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"
#include "workspacebus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

/// The workspace frame in a real interface load (packed views, real router and stores).
class TestWorkspaceFrame : public QObject
{
    Q_OBJECT
  private:
    std::unique_ptr<InterfaceFixture> ui;

    AppContext *context() const { return ui->context(); }
    Router *router() const { return ui->router(); }
    LoadingScreen *loading() const { return ui->loading(); }
    QQuickItem *root() const { return ui->root(); }
    QQuickWindow *window() const { return ui->window(); }
    LocalStore *local() const { return ui->local(); }
    ThemeConfigStore *theme() const { return context()->stores()->themeConfig(); }

    void start(const QString &location, bool signedIn = true, const QSize &size = QSize(800, 600))
    {
        if (signedIn)
            ui->signIn();
        QVERIFY(ui->start(location, size));
    }

    /// The local store holds the appearance record @p record before the start.
    void saveRecord(const QJsonObject &record)
    {
        local()->rawSet(QStringLiteral("mattress.themeConfig"),
                        QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
    }
    QQuickItem *pageHost() const { return itemNamed(root(), QStringLiteral("layoutParentView")); }
    /// Whether the arrangement's timed return of its scroll areas to the top has run (there is one).
    bool scrollResetsDone() const
    {
        const auto objects = root()->findChildren<QObject *>();
        int resets = 0;
        for (QObject *object : objects) {
            if (!QByteArray(object->metaObject()->className()).startsWith("ScrollReset"))
                continue;
            ++resets;
            if (object->property("running").toBool())
                return false;
        }
        return resets > 0;
    }
    QObject *currentPage() const
    {
        QQuickItem *host = pageHost();
        return host ? host->property("currentPage").value<QObject *>() : nullptr;
    }
    QStringList crumbTexts() const
    {
        QStringList out;
        for (QQuickItem *crumb : itemsNamed(root(), QStringLiteral("crumb"))) {
            if (crumb->isVisible())
                out << crumb->property("text").toString();
        }
        return out;
    }

  private slots:
    void init()
    {
        // A script error in the frame's views is a fault even where the screen looks right (a page
        // host replaced by a layout change while its page still compiled once threw here).
        QTest::failOnWarning(QRegularExpression(QStringLiteral("TypeError|ReferenceError")));
        ui = std::make_unique<InterfaceFixture>();
    }
    void cleanup() { ui.reset(); }

    // A start (or a sign-in) whose first page is an error page ends the loading screen that the
    // initial load put up; the page is the error page with its own texts.
    void loadingScreenEndsOnErrorPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("routeName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::newRow("no permission") << "/401"
                                       << "noPower"
                                       << "401"
                                       << "您未被授权，没有操作权限~"
                                       << "重新授权";
        QTest::newRow("unknown address") << "/no/such/page"
                                         << "notFound"
                                         << "404"
                                         << "地址输入错误，请重新输入地址"
                                         << "返回首页";
    }
    void loadingScreenEndsOnErrorPages()
    {
        QFETCH(QString, location);
        QFETCH(QString, routeName);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, button);
        start(location);
        QTRY_COMPARE(router()->name(), routeName);
        QTRY_COMPARE(loading()->layers(), 0);
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("errorCode")));
        QCOMPARE(itemNamed(root(), QStringLiteral("errorCode"))->property("text").toString(), code);
        QVERIFY2(showsText(root(), message), qPrintable(message));
        QVERIFY2(showsText(root(), button), qPrintable(button));
    }

    // The login screen's way: sign-in, navigate to the redirect, put the loading screen up.
    void loadingScreenEndsAfterASignInThatLandsOnAnErrorPage_data()
    {
        QTest::addColumn<QString>("redirect");
        QTest::newRow("no permission") << "/401";
        QTest::newRow("unknown address") << "/nowhere";
    }
    void loadingScreenEndsAfterASignInThatLandsOnAnErrorPage()
    {
        QFETCH(QString, redirect);
        start(QStringLiteral("/bus/customer"), false);
        QTRY_COMPARE(router()->name(), QStringLiteral("login"));
        QTRY_COMPARE(loading()->layers(), 0);
        ui->signIn();
        router()->navigate(redirect);
        loading()->start();
        QCOMPARE(loading()->layers(), 1);
        QTRY_VERIFY(router()->name() == QLatin1String("noPower") ||
                    router()->name() == QLatin1String("notFound"));
        QTRY_COMPARE(loading()->layers(), 0);
    }

    // The frame follows the window: below 1000 px "defaults" with an overlay aside, at 1000 px the
    // chosen layout with the aside still an overlay, above it the chosen layout with a docked aside.
    void narrowModeFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("overlay");
        QTest::newRow("999") << 999 << "classic" << true;
        QTest::newRow("1000") << 1000 << "classic" << true;
        QTest::newRow("1001") << 1001 << "classic" << false;
    }
    void narrowModeFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, layout);
        QFETCH(bool, overlay);
        saveRecord({{"layout", "classic"}, {"isCollapse", true}});
        local()->set(QStringLiteral("oldLayout"), QJsonValue("classic"));
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutClassic")));
        window()->resize(width, 700);
        const QString expected = width < 1000 ? QStringLiteral("defaults") : layout;
        QTRY_COMPARE(theme()->layout(), expected);
        QTRY_VERIFY(itemNamed(root(), expected == "classic" ? QStringLiteral("layoutClassic")
                                                            : QStringLiteral("layoutDefaults")));
        QQuickItem *aside = nullptr;
        QTRY_VERIFY((aside = itemNamed(root(), QStringLiteral("layoutAside"))));
        QTRY_COMPARE(aside->property("clientWidth").toInt(), width);
        QCOMPARE(aside->property("overlay").toBool(), overlay);
        // Entering narrow mode folds nothing: the overlay starts closed.
        if (width < 1000)
            QVERIFY(!theme()->isCollapse());
        // Wide again: the layout last chosen comes back.
        window()->resize(1280, 800);
        QTRY_COMPARE(theme()->layout(), QStringLiteral("classic"));
    }

    // The settings drawer, built in the background, follows a narrow layout that the frame published
    // before the drawer was there to hear it.
    void drawerBuiltAfterTheFrameFollowsItsNarrowLayout()
    {
        saveRecord({{"layout", "classic"}});
        local()->set(QStringLiteral("oldLayout"), QJsonValue("classic"));
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutClassic")));
        QQuickItem *drawerHost = itemNamed(root(), QStringLiteral("settingsDrawerHost"));
        QVERIFY(drawerHost);
        QTRY_VERIFY(drawerHost->property("item").value<QObject *>());
        drawerHost->setProperty("active", false);

        QSignalSpy published(context()->bus(), &WorkspaceBus::published);
        window()->resize(900, 700);
        QTRY_VERIFY(std::any_of(published.cbegin(), published.cend(), [](const QVariantList &args) {
            return args.at(0).toString() == QLatin1String("layoutMobileResize") &&
                   args.at(1).toMap().value("clientWidth").toInt() == 900;
        }));
        QCOMPARE(theme()->layout(), QStringLiteral("classic")); // no drawer, nobody followed it yet

        drawerHost->setProperty("active", true);
        QTRY_COMPARE(theme()->layout(), QStringLiteral("defaults"));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutDefaults")));
    }

    // A stored layout that names no arrangement shows "defaults".
    void unknownStoredLayoutShowsDefaults()
    {
        saveRecord({{"layout", "spiral"}});
        local()->set(QStringLiteral("oldLayout"), QJsonValue("spiral"));
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutDefaults")));
        QTRY_COMPARE(theme()->layout(), QStringLiteral("defaults"));
    }

    void breadcrumbShowsThePageTitle_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("crumbs");
        QTest::newRow("/home") << "/home" << QStringList{"首页"};
        QTest::newRow("/system/device") << "/system/device" << QStringList{"设备管理"};
    }
    void breadcrumbShowsThePageTitle()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, crumbs);
        start(location, true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutDefaults")));
        QTRY_COMPARE(crumbTexts(), crumbs);
    }

    // With the tags bar off the keep-alive names are the cache list: "/home" comes back as the same
    // instance; a refresh request of the tags bar makes a new one.
    void pageCacheAndRefresh()
    {
        saveRecord({{"isTagsview", false}});
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(currentPage());
        QPointer<QObject> first = currentPage();
        router()->navigate(QStringLiteral("/system/device"));
        QTRY_VERIFY(currentPage() && currentPage() != first);
        QVERIFY(first);
        router()->navigate(QStringLiteral("/home"));
        QTRY_COMPARE(currentPage(), first.data());

        auto *bus = context()->bus();
        QVERIFY(bus);
        QCOMPARE(bus->publish(QStringLiteral("onTagsViewRefreshRouterView"), QStringLiteral("/home")), 1);
        QTRY_VERIFY(first.isNull());
        QTRY_VERIFY(currentPage() != nullptr);
        QCOMPARE(currentPage()->property("objectName").toString(), QStringLiteral("welcomePage"));
    }

    // With the tags bar on, its cache list is in force: emptied here, nothing is kept.
    void tagsBarCacheListInForce()
    {
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(currentPage());
        // The bar keeps its affix pages; without them the list in force is empty.
        context()->stores()->keepAliveNames()->delAllCachedViews();
        QPointer<QObject> first = currentPage();
        router()->navigate(QStringLiteral("/system/device"));
        QTRY_VERIFY(first.isNull());
        context()->stores()->keepAliveNames()->addCachedView(
            {{"name", "systemDevice"}, {"meta", QVariantMap{{"isKeepAlive", true}}}});
        QPointer<QObject> device = currentPage();
        router()->navigate(QStringLiteral("/home"));
        QTRY_VERIFY(currentPage() && currentPage() != device.data());
        QVERIFY(device);
    }

    // The saved record and style are in force after a start, and both keys exist after every start.
    void appearanceAtStart()
    {
        saveRecord({{"primary", "#ff0000"}, {"layout", "transverse"}});
        start(QStringLiteral("/login"), false);
        auto *palette = context()->findChild<Palette *>();
        QVERIFY(palette);
        QCOMPARE(palette->primary(), QColor("#ff0000"));
        QCOMPARE(theme()->layout(), QStringLiteral("transverse"));
        QTRY_VERIFY(local()->get(QStringLiteral("themeConfigStyle")).has_value());
        QVERIFY(
            local()->get(QStringLiteral("themeConfigStyle"))->toString().contains(QStringLiteral("#ff0000")));
        const auto saved = ThemeConfigStore::savedRecord(local());
        QVERIFY(saved);
        QCOMPARE(saved->size(), ThemeConfigStore::fieldNames().size());
        QCOMPARE(saved->value("primary").toString(), QStringLiteral("#ff0000"));
    }
    void bothKeysAfterAFirstStart()
    {
        start(QStringLiteral("/login"), false);
        QTRY_VERIFY(local()->get(QStringLiteral("themeConfigStyle")).has_value());
        QTRY_VERIFY(ThemeConfigStore::savedRecord(local()).has_value());
        QCOMPARE(ThemeConfigStore::savedRecord(local())->value("layout").toString(),
                 QStringLiteral("defaults"));
    }

    // The software renderer these tests draw with has no shaders: a grey or colour-weakness mode
    // switched on is kept in the record, nothing is layered (a layer without its effect would draw
    // the window blank), and the operator is told it takes effect at the next start. Turning it off
    // says nothing.
    void windowFilterWithoutShaders()
    {
        start(QStringLiteral("/home"));
        QQuickItem *filter = nullptr;
        QTRY_VERIFY((filter = itemNamed(root(), QStringLiteral("windowFilter"))));
        QTRY_VERIFY(root()->isVisible());
        QCOMPARE(filter->property("drawable").toBool(), false);
        QSignalSpy toasts(context()->notifier(), &Notifier::toastRequested);
        theme()->setField(QStringLiteral("isDrawer"), true); // the switches live in the open drawer

        for (const char *field : {"isGrayscale", "isInvert"}) {
            toasts.clear();
            theme()->setField(QLatin1String(field), true);
            QCOMPARE(filter->property("mode").toInt(),
                     QLatin1String(field) == QLatin1String("isInvert") ? 2 : 1);
            QCOMPARE(filter->property("active").toBool(), false);
            QQmlExpression layered(qmlContext(root()), root(), QStringLiteral("layer.enabled"));
            QCOMPARE(layered.evaluate(), QVariant(false));
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Warning);
            QCOMPARE(toasts.first().at(1).toString(),
                     QStringLiteral("当前的绘制方式不支持此模式，重新启动程序后生效"));
            theme()->setField(QLatin1String(field), false);
            QCOMPARE(filter->property("mode").toInt(), 0);
            QCOMPARE(toasts.size(), 1);
        }
    }

    // The user menu opens when the pointer rests on the user's name, stays open while the pointer
    // crosses into it and over its entries, and closes once the pointer has left both.
    void userMenuFollowsThePointer()
    {
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QQuickWindow *window = this->window();
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = itemNamed(root(), QStringLiteral("userCell"))) && cell->isVisible() &&
                    cell->width() > 0);
        QObject *menu = cell->findChild<QObject *>(QStringLiteral("userMenu"));
        QVERIFY(menu);
        const auto centre = [](QQuickItem *item) {
            return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        };

        QTest::mouseMove(window, centre(cell));
        QTRY_VERIFY(menu->property("opened").toBool());
        QQuickItem *edit = nullptr;
        QTRY_VERIFY((edit = itemNamed(window->contentItem(), QStringLiteral("editProfile"))) &&
                    edit->isVisible());
        QQuickItem *signOut = itemNamed(window->contentItem(), QStringLiteral("signOut"));
        QVERIFY(signOut);
        for (QQuickItem *entry : {edit, signOut}) {
            QTest::mouseMove(window, centre(entry));
            QTRY_VERIFY(cell->property("pointerInside").toBool());
            // Longer than the 50 ms the menu gives a pointer that has left.
            QTest::qWait(120);
            QVERIFY(menu->property("opened").toBool());
        }
        // Out to the page: gone.
        QTest::mouseMove(window, QPoint(300, 400));
        QTRY_VERIFY(!menu->property("opened").toBool());
        QVERIFY(!cell->property("pointerInside").toBool());

        // Back on the name, then straight out again without touching the menu.
        QTest::mouseMove(window, centre(cell));
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::mouseMove(window, QPoint(300, 400));
        QTRY_VERIFY(!menu->property("opened").toBool());
    }

    // Tag full-screen shows the round button; its click ends full-screen and remembers that.
    void exitFullScreenButton()
    {
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutDefaults")));
        context()->stores()->tagsViewRoutes()->setCurrenFullscreen(true);
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = itemNamed(root(), QStringLiteral("closeFullButton"))) && button->isVisible());
        QVERIFY(!itemNamed(root(), QStringLiteral("layoutHeader"))->isVisible());
        QTRY_COMPARE(loading()->layers(), 0);
        // Only its lower-left quarter is inside the window: click there.
        const QPointF inside = button->mapToScene(QPointF(20, 45));
        QTest::mouseClick(window(), Qt::LeftButton, {}, inside.toPoint());
        QTRY_VERIFY(!context()->stores()->tagsViewRoutes()->isTagsViewCurrenFull());
        QCOMPARE(ui->session()->get(QStringLiteral("isTagsViewCurrenFull"))->toBool(), false);
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutHeader"))->isVisible());
    }

    // Tab walks through the frame's controls; each one it reaches carries a name an operator reads.
    void tabReachesMenuAndToggle()
    {
        start(QStringLiteral("/system/device"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutDefaults")));
        QTRY_COMPARE(loading()->layers(), 0);
        QTRY_VERIFY(!itemsNamed(root(), QStringLiteral("menuItem")).isEmpty());
        QStringList reached;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(window(), Qt::Key_Tab);
            QQuickItem *focused = window()->activeFocusItem();
            if (!focused)
                continue;
            const QString name = focused->objectName();
            if (name == QLatin1String("menuItem") || name == QLatin1String("menuSubmenu"))
                reached << focused->property("text").toString();
            else if (!name.isEmpty())
                reached << name;
        }
        QVERIFY2(reached.contains(QStringLiteral("collapseToggle")), qPrintable(reached.join(',')));
        QVERIFY2(reached.contains(QStringLiteral("首页")), qPrintable(reached.join(',')));
        QVERIFY2(reached.contains(QStringLiteral("设备管理")), qPrintable(reached.join(',')));
        // Enter on a menu entry navigates: the first menu entry the walk reaches is "首页".
        while (window()->activeFocusItem()->property("text").toString() != QStringLiteral("首页"))
            QTest::keyClick(window(), Qt::Key_Tab);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(router()->path(), QStringLiteral("/home"));
    }

    /// Texts of the visible menu entries below the piece named @p piece.
    QStringList menuTexts(const QString &piece) const
    {
        QStringList out;
        QQuickItem *under = itemNamed(root(), piece);
        if (!under)
            return {QStringLiteral("<no %1>").arg(piece)};
        for (const QString &name : {QStringLiteral("menuItem"), QStringLiteral("menuSubmenu")}) {
            for (QQuickItem *entry : itemsNamed(under, name)) {
                if (entry->isVisible())
                    out << entry->property("text").toString();
            }
        }
        return out;
    }

    // Classic split mode: the top bar lists the sections without submenus, the aside the pages of
    // the current section (an entry without children stands for itself; "/system" is no section).
    void classicSplitMode_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("aside");
        QTest::newRow("/home") << "/home" << QStringList{"首页"};
        QTest::newRow("/system/device") << "/system/device" << QStringList{};
    }
    void classicSplitMode()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, aside);
        saveRecord({{"layout", "classic"}, {"isClassicSplitMenu", true}});
        local()->set(QStringLiteral("oldLayout"), QJsonValue("classic"));
        start(location, true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutClassic")));
        QTRY_COMPARE(menuTexts(QStringLiteral("navMenuHorizontal")), (QStringList{"首页", "设备管理"}));
        QTRY_COMPARE(menuTexts(QStringLiteral("layoutAside")), aside);
        router()->navigate(QStringLiteral("/home"));
        QTRY_COMPARE(menuTexts(QStringLiteral("layoutAside")), QStringList{"首页"});
    }

    // In a wide window the collapse toggle folds the menu and saves the whole record at once; the
    // logo flips the same flag without saving.
    void collapseToggleSavesTheRecord()
    {
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutDefaults")));
        QTRY_COMPARE(loading()->layers(), 0);
        QQuickItem *toggle = itemNamed(root(), QStringLiteral("collapseToggle"));
        QVERIFY(toggle);
        QTest::mouseClick(window(), Qt::LeftButton, {}, toggle->mapToScene(QPointF(20, 30)).toPoint());
        QTRY_VERIFY(theme()->isCollapse());
        QCOMPARE(ThemeConfigStore::savedRecord(local())->value("isCollapse").toBool(), true);
        QQuickItem *aside = itemNamed(root(), QStringLiteral("layoutAside"));
        QTRY_COMPARE(aside->width(), 64.0);
        QQuickItem *logo = itemNamed(aside, QStringLiteral("layoutLogo"));
        QVERIFY(logo);
        QTest::mouseClick(window(), Qt::LeftButton, {}, logo->mapToScene(QPointF(20, 20)).toPoint());
        QTRY_VERIFY(!theme()->isCollapse());
        QCOMPARE(ThemeConfigStore::savedRecord(local())->value("isCollapse").toBool(), true);
    }

    // The user area sits at the end of the top bar; its "布局配置" reaches the settings drawer over the
    // bus, and its hint does not stay above the drawer.
    void userAreaOpensTheSettingsDrawer()
    {
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QQuickItem *area = nullptr;
        QTRY_VERIFY((area = itemNamed(root(), QStringLiteral("userArea"))));
        QQuickItem *bar = itemNamed(root(), QStringLiteral("layoutBreadcrumbIndex"));
        QVERIFY(bar);
        QVERIFY(area->mapToItem(bar, QPointF(area->width(), 0)).x() <= bar->width());
        QVERIFY(area->mapToItem(bar, QPointF(0, 0)).x() > bar->width() / 2);
        QVERIFY(!theme()->isDrawer());
        // "布局配置" as the operator clicks it, once the loading screen has let go of the window.
        QTRY_COMPARE(loading()->layers(), 0);
        QQuickItem *cell = itemNamed(area, QStringLiteral("settingsCell"));
        QVERIFY(cell);
        const QPointF centre = cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2));
        // The pointer comes to rest on the cell and its hint shows; what the cell opens then covers
        // the cell, and the hint goes with the click although the pointer has not moved away.
        QObject *hint = cell->findChild<QObject *>(QStringLiteral("cellHint"));
        QVERIFY(hint);
        QTest::mouseMove(cell->window(), centre.toPoint());
        QTRY_VERIFY(hint->property("visible").toBool());
        QTest::mouseClick(cell->window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(theme()->isDrawer());
        QTRY_VERIFY(!hint->property("visible").toBool());
    }

    // Back to top: hidden until the page is 200 px down; a click scrolls back to the top.
    void backToTop()
    {
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QQuickItem *outer = nullptr;
        QTRY_VERIFY((outer = itemNamed(root(), QStringLiteral("outerScroll"))));
        QTRY_COMPARE(loading()->layers(), 0);
        // The arrangement scrolls itself back to the top a moment after it opened; the test scrolls
        // once that has happened.
        QTRY_VERIFY(scrollResetsDone());
        QQuickItem *button = itemNamed(root(), QStringLiteral("backTop"));
        QVERIFY(button);
        outer->setProperty("contentY", 199);
        QVERIFY(!button->isVisible());
        outer->setProperty("contentY", 250);
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(window(), Qt::LeftButton, {}, button->mapToScene(QPointF(20, 20)).toPoint());
        QTRY_COMPARE(outer->property("contentY").toDouble(), 0.0);
        QTRY_VERIFY(!button->isVisible());
    }

    // The vertical menu's rows follow its controller: Enter on a submenu opens it and a second time
    // closes it again.
    void verticalSubmenuOpensAndCloses()
    {
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutDefaults")));
        QTRY_COMPARE(loading()->layers(), 0);
        const QString aside = QStringLiteral("layoutAside");
        QTRY_COMPARE(menuTexts(aside), (QStringList{"首页", "设备管理"}));
        QQuickItem *submenu = itemNamed(itemNamed(root(), aside), QStringLiteral("menuSubmenu"));
        QVERIFY(submenu);
        submenu->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(submenu->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(menuTexts(aside), (QStringList{"首页", "设备管理", "设备管理"}));
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(menuTexts(aside), (QStringList{"首页", "设备管理"}));
    }

    // In a narrow window the menu is an overlay: a navigation slides it out of the way.
    void navigationClosesTheOverlayMenu()
    {
        start(QStringLiteral("/home"), true, QSize(900, 700));
        QQuickItem *aside = nullptr;
        QTRY_VERIFY((aside = itemNamed(root(), QStringLiteral("layoutAside"))));
        QTRY_COMPARE(aside->property("clientWidth").toInt(), 900);
        QTRY_VERIFY(aside->property("overlay").toBool());
        theme()->setIsCollapse(true);
        QVERIFY(aside->property("maskShown").toBool());
        router()->navigate(QStringLiteral("/system/device"));
        QTRY_COMPARE(router()->path(), QStringLiteral("/system/device"));
        QTRY_VERIFY(!theme()->isCollapse());
        QTRY_VERIFY(!aside->property("maskShown").toBool());
    }

    // A crumb that is not the page shown is a link to its own target (Enter as on every link).
    void crumbLeadsToItsTarget()
    {
        start(QStringLiteral("/system/device"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutDefaults")));
        QTRY_COMPARE(loading()->layers(), 0);
        const QVariantMap device{{"path", "/system/device"}, {"meta", QVariantMap{{"title", "设备管理"}}}};
        context()->stores()->routesList()->setRoutesList(
            {QVariantMap{{"path", "/home"}, {"meta", QVariantMap{{"title", "首页"}}}},
             QVariantMap{{"path", "/system"},
                         {"meta", QVariantMap{{"title", "系统"}}},
                         {"children", QVariantList{device}}}});
        QTRY_COMPARE(crumbTexts(), (QStringList{"首页", "系统", "设备管理"}));
        const QList<QQuickItem *> shown = itemsNamed(root(), QStringLiteral("crumb"));
        const auto at = std::find_if(shown.cbegin(), shown.cend(), [](QQuickItem *crumb) {
            return crumb->isVisible() && crumb->property("text").toString() == QStringLiteral("系统");
        });
        QVERIFY(at != shown.cend());
        (*at)->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY((*at)->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(router()->path(), QStringLiteral("/system"));
    }

    // Column strip with hover preload: hovering a column shows its pages in the aside, moving into
    // the aside keeps them, leaving both brings back the current column's pages.
    void columnHoverPreload()
    {
        saveRecord({{"layout", "columns"}, {"isColumnsMenuHoverPreload", true}});
        local()->set(QStringLiteral("oldLayout"), QJsonValue("columns"));
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutColumns")));
        QTRY_COMPARE(loading()->layers(), 0);
        QTRY_COMPARE(menuTexts(QStringLiteral("layoutAside")), QStringList{"首页"});
        const QList<QQuickItem *> rows = itemsNamed(root(), QStringLiteral("columnRow"));
        QCOMPARE(rows.size(), 2);
        QQuickWindow *window = this->window();
        QTest::mouseMove(window, rows.at(1)->mapToScene(QPointF(35, 25)).toPoint());
        QTRY_COMPARE(menuTexts(QStringLiteral("layoutAside")), QStringList{"设备管理"});
        QQuickItem *aside = itemNamed(root(), QStringLiteral("layoutAside"));
        QTest::mouseMove(window, aside->mapToScene(QPointF(100, 200)).toPoint());
        QTest::qWait(300); // longer than the strip gives a pointer on its way to the aside
        QCOMPARE(menuTexts(QStringLiteral("layoutAside")), QStringList{"设备管理"});
        QTest::mouseMove(window, QPoint(900, 400));
        QTRY_COMPARE(menuTexts(QStringLiteral("layoutAside")), QStringList{"首页"});
    }

    // Column strip: the marker stands under the current page's column as the strip opens, and a
    // click on a column goes to its page.
    void columnMarkerAndClick()
    {
        saveRecord({{"layout", "columns"}});
        local()->set(QStringLiteral("oldLayout"), QJsonValue("columns"));
        start(QStringLiteral("/home"), true, QSize(1280, 800));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutColumns")));
        QTRY_COMPARE(loading()->layers(), 0);
        QQuickItem *marker = itemNamed(root(), QStringLiteral("columnsMarker"));
        QVERIFY(marker);
        QTRY_VERIFY(marker->isVisible());
        // Round markers sit 3 px into their row.
        QTRY_COMPARE(marker->y(), 3.0);
        const QList<QQuickItem *> rows = itemsNamed(root(), QStringLiteral("columnRow"));
        QCOMPARE(rows.size(), 2);
        QTest::mouseClick(window(), Qt::LeftButton, {}, rows.at(1)->mapToScene(QPointF(35, 25)).toPoint());
        QTRY_COMPARE(router()->path(), QStringLiteral("/system/device"));
    }
};

QTEST_MAIN(TestWorkspaceFrame)
#include "tst_workspaceframe.moc"
