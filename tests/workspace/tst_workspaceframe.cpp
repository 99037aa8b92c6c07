#include "appcontext.h"
#include "assets.h"
#include "host.h"
#include "loadingscreen.h"
#include "localstore.h"
#include "resourcetable.h"
#include "router.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "workspacebus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "../common/viewitems.h"

#include <memory>

namespace {

/// A signed-in session whose user record is cached, so a start asks the service for nothing.
void signIn(SessionStore &session, const QStringList &roles = {"ROLE_ADMIN", "ROLE_CUSTOMER"})
{
    session.setToken(QStringLiteral("tok"));
    session.set(QStringLiteral("userInfo"),
                QJsonObject{{"userId", 1}, {"username", "值班员"}, {"photo", ""}, {"time", 1},
                            {"roles", QJsonArray::fromStringList(roles)}, {"permissions", QJsonArray{}}});
}

} // namespace

/// The workspace frame in a real interface load (packed views, real router and stores).
class TestWorkspaceFrame : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<LocalStore> local;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<Host> host;

    AppContext *context() const { return host->interface()->context(); }
    Router *router() const { return context()->part<Router>(QStringLiteral("router")); }
    LoadingScreen *loading() const { return context()->part<LoadingScreen>(QStringLiteral("loading")); }
    QQuickItem *root() const { return host->interface()->root(); }
    ThemeConfigStore *theme() const { return context()->stores()->themeConfig(); }

    void start(const QString &location, bool signedIn = true, const QSize &size = QSize(800, 600))
    {
        if (signedIn)
            signIn(*session);
        host = std::make_unique<Host>(ResourceTable::builtIn(), Interface::Storages{local.get(), session.get(), nullptr});
        QVERIFY(host->start(location));
        host->window()->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(host->window()));
    }

private slots:
    void initTestCase()
    {
        const ResourceTable &table = ResourceTable::builtIn();
        Assets::setManifest(table.assets(), [&table](const QString &key) { return table.entry(key).value_or(QByteArray()); });
    }

    void init()
    {
        local = std::make_unique<LocalStore>(dir.filePath(QStringLiteral("%1.json").arg(QTest::currentTestFunction())));
        session = std::make_unique<SessionStore>();
    }

    void cleanup()
    {
        host.reset();
        session.reset();
        local.reset();
    }

    // A start (or a sign-in) whose first page is an error page ends the loading screen that the
    // initial load put up; the page is the error page with its own texts.
    void loadingScreenEndsOnErrorPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("routeName");
        QTest::addColumn<QString>("code");
        QTest::newRow("no permission") << "/401" << "noPower" << "401";
        QTest::newRow("unknown address") << "/no/such/page" << "notFound" << "404";
    }
    void loadingScreenEndsOnErrorPages()
    {
        QFETCH(QString, location);
        QFETCH(QString, routeName);
        QFETCH(QString, code);
        start(location);
        QTRY_COMPARE(router()->name(), routeName);
        QTRY_COMPARE(loading()->layers(), 0);
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("errorCode")));
        QCOMPARE(itemNamed(root(), QStringLiteral("errorCode"))->property("text").toString(), code);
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
        signIn(*session);
        router()->navigate(redirect);
        loading()->start();
        QCOMPARE(loading()->layers(), 1);
        QTRY_VERIFY(router()->name() == QLatin1String("noPower") || router()->name() == QLatin1String("notFound"));
        QTRY_COMPARE(loading()->layers(), 0);
    }
};

QTEST_MAIN(TestWorkspaceFrame)
#include "tst_workspaceframe.moc"
