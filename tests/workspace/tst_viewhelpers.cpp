#include "../common/viewitems.h"
#include "appcontext.h"
#include "interfacefixture.h"
#include "localstore.h"
#include "notifier.h"
#include "resourcetable.h"
#include "router.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "workspacerules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

/// The view helpers (permission checks, ripple, dialog dragging, icons) in a real interface load.
class TestViewHelpers : public QObject
{
    Q_OBJECT
  private:
    std::unique_ptr<InterfaceFixture> ui;
    QList<QQuickItem *> made;

    AppContext *context() const { return ui->context(); }

    /// Builds @p body (QML using the packed types) into the window, above the interface.
    QQuickItem *build(const QByteArray &body)
    {
        QQmlEngine *engine = ui->engine();
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport Mattress.Workspace\nimport Mattress.Kit\n" + body,
                          QUrl(QStringLiteral("app://local/helpertest.qml")));
        if (component.isLoading()) {
            QEventLoop loop;
            connect(&component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (!component.isReady()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        auto *item = qobject_cast<QQuickItem *>(component.create(engine->rootContext()));
        if (!item)
            return nullptr;
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        item->setParentItem(ui->window()->contentItem());
        item->setZ(2000);
        made << item;
        return item;
    }

  private slots:

    void init()
    {
        ui = std::make_unique<InterfaceFixture>();
        QVERIFY(ui->start(QStringLiteral("/login")));
        context()->stores()->userInfo()->setUserInfo(
            {{"userId", 1}, {"permissions", QStringList{"A", "B"}}, {"roles", QStringList{"ROLE_ADMIN"}}});
    }

    void cleanup()
    {
        qDeleteAll(made);
        made.clear();
        ui.reset();
    }

    // Each check is decided when the element is made, against the user's permissions A and B; a
    // removed element leaves its parent, and later changes of the permissions change nothing.
    void permissionChecks_data()
    {
        QTest::addColumn<QByteArray>("binding");
        QTest::addColumn<bool>("kept");
        QTest::newRow("auth A") << QByteArray("Auth.auth: \"A\"") << true;
        QTest::newRow("auth C") << QByteArray("Auth.auth: \"C\"") << false;
        QTest::newRow("auths C, B") << QByteArray("Auth.auths: [\"C\", \"B\"]") << true;
        QTest::newRow("auths C, D") << QByteArray("Auth.auths: [\"C\", \"D\"]") << false;
        QTest::newRow("auth-all A, A, B") << QByteArray("Auth.authAll: [\"A\", \"A\", \"B\"]") << true;
        QTest::newRow("auth-all A, C") << QByteArray("Auth.authAll: [\"A\", \"C\"]") << false;
        QTest::newRow("auth-all empty") << QByteArray("Auth.authAll: []") << true;
    }
    void permissionChecks()
    {
        QFETCH(QByteArray, binding);
        QFETCH(bool, kept);
        QQuickItem *parent = build(
            "Item { width: 100; height: 100; Rectangle { objectName: \"guarded\"; width: 10; height: 10; " +
            binding + " } }");
        QVERIFY(parent);
        QPointer<QQuickItem> guarded = parent->findChild<QQuickItem *>(QStringLiteral("guarded"));
        QVERIFY(guarded);
        QTRY_COMPARE(guarded->parentItem() == parent, kept);
        QCOMPARE(guarded->isVisible(), kept);
        // Decided once: new permissions bring nothing back and take nothing away.
        context()->stores()->userInfo()->setUserInfo(
            {{"permissions", kept ? QStringList{} : QStringList{"A", "B", "C", "D"}}});
        QCoreApplication::processEvents();
        QCOMPARE(guarded->parentItem() == parent, kept);
    }

    // A press draws a 20 px ripple that grows to twice the element's width and is gone 1.2 s later;
    // quick presses each get their own.
    void rippleOnEveryPress()
    {
        QQuickItem *surface = build("Rectangle { width: 200; height: 60; color: \"white\"; KitWaves { "
                                    "objectName: \"waves\"; colorName: \"red\" } }");
        QVERIFY(surface);
        QQuickItem *waves = itemNamed(surface, QStringLiteral("waves"));
        QVERIFY(waves);
        QVERIFY(surface->clip());
        QTest::mousePress(ui->window(), Qt::LeftButton, {}, surface->mapToScene(QPointF(50, 30)).toPoint());
        QTest::mouseRelease(ui->window(), Qt::LeftButton, {}, surface->mapToScene(QPointF(50, 30)).toPoint());
        QTest::mouseClick(ui->window(), Qt::LeftButton, {}, surface->mapToScene(QPointF(150, 30)).toPoint());
        QList<QQuickItem *> ripples = itemsNamed(surface, QStringLiteral("ripple"));
        QCOMPARE(ripples.size(), 2);
        QCOMPARE(ripples.first()->width(), 20.0);
        QCOMPARE(ripples.first()->property("color").value<QColor>(), QColor(244, 67, 54, 179));
        QCOMPARE(ripples.first()->property("endScale").toDouble() * 20, 400.0);
        QTRY_COMPARE_WITH_TIMEOUT(itemsNamed(surface, QStringLiteral("ripple")).size(), 0, 3000);
    }

    // Dragging by the handle moves the dialog, which stops at the window's edge.
    void dialogDragStaysInTheWindow()
    {
        QQuickItem *dialog = build("Rectangle { x: 100; y: 100; width: 300; height: 200; color: \"gray\";"
                                   " Item { width: parent.width; height: 40; KitDragHandle { objectName: "
                                   "\"handle\"; dialog: parent.parent } } }");
        QVERIFY(dialog);
        QQuickWindow *window = ui->window();
        const QPoint press = dialog->mapToScene(QPointF(150, 20)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, press);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, press + QPoint(-25 * step, 5 * step));
        QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(-250, 50));
        QCOMPARE(dialog->x(), 0.0); // wanted 100 - 250
        QCOMPARE(dialog->y(), 150.0);
    }

    // The icon component: 14 px by default, toolkit names, pictures as silhouettes, glyph classes;
    // unknown names draw nothing and raise no error.
    void iconComponent()
    {
        QQuickItem *row = build("Row {"
                                " SvgIcon { objectName: \"plain\"; name: \"ele-Close\" }"
                                " SvgIcon { objectName: \"picture\"; name: \"data:image/png;base64,"
                                "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEElEQVR4nGNgYPj/H4KhDAA/"
                                "0gf5tBJPzQAAAABJRU5ErkJggg==\"; color: \"#ff0000\"; size: 20 }"
                                " SvgIcon { objectName: \"glyph\"; name: \"iconfont icon-shouye\" }"
                                " SvgIcon { objectName: \"unknown\"; name: \"iconfont icon-nonesuch\" }"
                                "}");
        QVERIFY(row);
        QQuickItem *plain = itemNamed(row, QStringLiteral("plain"));
        QCOMPARE(plain->width(), 14.0);
        QCOMPARE(plain->property("kind").toString(), QStringLiteral("ele"));
        QQuickItem *picture = itemNamed(row, QStringLiteral("picture"));
        QCOMPARE(picture->property("kind").toString(), QStringLiteral("picture"));
        QQuickItem *silhouette = nullptr;
        QTRY_VERIFY((silhouette = itemNamed(picture, QStringLiteral("iconSilhouette"))) &&
                    silhouette->isVisible());
        QCOMPARE(silhouette->width(), 20.0);
        QCOMPARE(itemNamed(row, QStringLiteral("glyph"))->property("kind").toString(),
                 QStringLiteral("glyph"));
        // The blue picture is drawn in the icon colour: red where it is opaque.
        const QPointF centre = picture->mapToScene(QPointF(10, 10));
        QTRY_VERIFY(ui->window()->grabWindow().pixelColor(centre.toPoint()) == QColor(255, 0, 0));
    }

    // A picture named by its path in the packed table is read from the table, although the icon's
    // own view is compiled into the program elsewhere.
    void iconFromTablePath()
    {
        const QString path = ResourceTable::builtIn().assets().value(QStringLiteral("404"));
        QVERIFY(path.startsWith(QLatin1Char('/')));
        QQuickItem *icon = build(QStringLiteral("SvgIcon { name: \"%1\"; size: 20 }").arg(path).toUtf8());
        QVERIFY(icon);
        QCOMPARE(icon->property("kind").toString(), QStringLiteral("picture"));
        QCOMPARE(icon->property("pictureUrl").toString(), QStringLiteral("app://local") + path);
        // Without a colour the picture itself is shown: it must have been read.
        const auto pictureReady = [icon] {
            const auto items = icon->findChildren<QQuickItem *>();
            for (QQuickItem *item : items) {
                if (item->inherits("QQuickImage") && item->isVisible())
                    return item->property("status").toInt() == 1 &&
                           item->property("source").toUrl().scheme() == u"app";
            }
            return false;
        };
        QTRY_VERIFY(pictureReady());
    }

    // `handleOpenLink`: the entry's page first; then http and https addresses go to the system's
    // handler, a location of the program is navigated to, anything else is refused with a toast.
    void outsideLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<QString>("finalPath");
        QTest::newRow("https") << "https://example.com/help" << true << false << "/login";
        QTest::newRow("http") << "http://10.0.0.9:8080/" << true << false << "/login";
        QTest::newRow("program location") << "/updatePwd" << false << false << "/updatePwd";
        QTest::newRow("file") << "file:///etc/passwd" << false << true << "/login";
        QTest::newRow("javascript") << "javascript:alert(1)" << false << true << "/login";
    }
    void outsideLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, handedOver);
        QFETCH(bool, toast);
        QFETCH(QString, finalPath);
        WorkspaceRules rules(context());
        QList<QUrl> opened;
        rules.setUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QSignalSpy toasts(context()->notifier(), &Notifier::toastRequested);
        auto *router = context()->router();
        QTRY_COMPARE(router->path(), QStringLiteral("/login"));
        rules.handleOpenLink({{"path", "/login"}, {"meta", QVariantMap{{"link", link}}}});
        QCOMPARE(opened.size(), handedOver ? 1 : 0);
        if (handedOver)
            QCOMPARE(opened.first().toString(), link);
        QCOMPARE(toasts.size(), toast ? 1 : 0);
        if (toast)
            QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Warning);
        QTRY_COMPARE(router->path(), finalPath);
    }
};

QTEST_MAIN(TestViewHelpers)
#include "tst_viewhelpers.moc"
