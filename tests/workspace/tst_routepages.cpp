#include "appcontext.h"
#include "assets.h"
#include "host.h"
#include "hoststart.h"
#include "localstore.h"
#include "resourcetable.h"
#include "router.h"
#include "routetable.h"
#include "servicepeer.h"
#include "sessionstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

/// Warnings of the QML engine (binding and type errors, failed loads) seen while the test runs.
QStringList qmlWarnings;
QtMessageHandler previousHandler = nullptr;

void recordQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg &&
        (message.contains(QLatin1String(".qml:")) || message.contains(QLatin1String("qrc:/"))))
        qmlWarnings << message;
    previousHandler(type, context, message);
}

struct RouteCase
{
    QString name;
    QString location;
    QString component;
};

/// Every record of the route table with a page, with a location that reaches it.
void collect(const RouteList &routes, const QString &parentPath, QList<RouteCase> &out)
{
    for (const RouteRecord &r : routes) {
        QString location =
            r.path.startsWith(QLatin1Char('/')) ? r.path : parentPath + QLatin1Char('/') + r.path;
        // A pattern (the catch-all) is reached by an address that nothing else matches.
        if (location.contains(QLatin1Char(':')))
            location = QStringLiteral("/no/such/page");
        if (!r.component.isEmpty())
            out.append({r.name, location, r.component});
        collect(r.children, location, out);
    }
}

/// The QML files that objects under @p root were made from.
QSet<QString> loadedViews(QQuickItem *root)
{
    QSet<QString> files;
    QList<QObject *> pending{root};
    QSet<QObject *> seen;
    while (!pending.isEmpty()) {
        QObject *o = pending.takeLast();
        if (!o || seen.contains(o))
            continue;
        seen.insert(o);
        if (QQmlContext *context = qmlContext(o))
            files.insert(context->baseUrl().fileName());
        pending.append(o->children());
        if (auto *item = qobject_cast<QQuickItem *>(o)) {
            const auto children = item->childItems();
            for (QQuickItem *child : children)
                pending.append(child);
        }
    }
    return files;
}

} // namespace

/// Every page of the route table compiles and loads in a signed-in interface load (packed views,
/// real router, stores and frame, a loopback service), without a warning from the QML engine.
class TestRoutePages : public QObject
{
    Q_OBJECT
  private:
    QTemporaryDir dir;
    ServicePeer peer;
    std::unique_ptr<LocalStore> local;
    std::unique_ptr<SessionStore> session;
    std::unique_ptr<Host> host;

    Router *router() const { return host->interface()->context()->router(); }
    QQuickItem *root() const { return host->interface()->root(); }

  private slots:
    void initTestCase()
    {
        // Every list is empty and every other call succeeds: the pages have something to show.
        peer.handler = [](const PeerRequest &) {
            return ServicePeer::ok(QJsonObject{{"records", QJsonArray{}}, {"total", 0}});
        };
        previousHandler = qInstallMessageHandler(recordQmlWarnings);
    }

    void cleanupTestCase()
    {
        host.reset();
        qInstallMessageHandler(previousHandler);
    }

    void everyRoutePageCompilesAndLoads()
    {
        local = std::make_unique<LocalStore>(dir.filePath(QStringLiteral("store.json")));
        local->rawSet(QStringLiteral("useSystemInfoStore"),
                      QString::fromUtf8(QJsonDocument(QJsonObject{{"baseApiUrl", peer.base()},
                                                                  // Nobody listens: the board goes on
                                                                  // without its live channel.
                                                                  {"baseWsUrl", "ws://127.0.0.1:1"}})
                                            .toJson()));
        session = std::make_unique<SessionStore>();
        session->setToken(QStringLiteral("tok"));
        session->set(QStringLiteral("userInfo"),
                     QJsonObject{{"userId", 1},
                                 {"username", "值班员"},
                                 {"photo", ""},
                                 {"time", 1},
                                 {"roles", QJsonArray{"ROLE_ADMIN", "ROLE_CUSTOMER"}},
                                 {"permissions", QJsonArray{}}});
        host = std::make_unique<Host>(ResourceTable::builtIn(),
                                      Interface::Storages{local.get(), session.get(), nullptr});
        QVERIFY(startHost(*host, QStringLiteral("/home")));
        host->window()->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(host->window()));
        QTRY_VERIFY(router()->initialLoadDone());
        QTRY_COMPARE(router()->name(), QStringLiteral("home"));

        QList<RouteCase> cases;
        collect(RouteTable::staticRoutes(), QString(), cases);
        collect(RouteTable::workspaceRouteTree(), QString(), cases);
        QVERIFY(!cases.isEmpty());

        QQmlEngine *engine = qmlEngine(root());
        QVERIFY(engine);
        QSet<QString> shown;
        for (const RouteCase &c : std::as_const(cases)) {
            // Found by its file name in the module that holds it, and compiles in this load's engine,
            // with every module and singleton the program has.
            const QUrl page = AppContext::of(engine)->assets()->url(c.component);
            QVERIFY2(page.scheme() == QLatin1String("qrc"),
                     qPrintable(c.name + QLatin1String(": ") + c.component));
            QQmlComponent probe(engine, page);
            QVERIFY2(probe.isReady(), qPrintable(c.name + QLatin1String(": ") + probe.errorString()));

            // Loads where the guard lets a signed-in operator reach it: every page of the route the
            // navigation ends on is made from its own file. The navigation starts from another page,
            // so that it is a change even where the guard leads back to the route it started from.
            const QString away =
                c.location == QLatin1String("/401") ? QStringLiteral("/home") : QStringLiteral("/401");
            router()->navigate(away);
            QTRY_COMPARE(router()->path(), away);
            QSignalSpy settled(router(), &Router::currentRouteChanged);
            router()->navigate(c.location);
            QTRY_VERIFY2(settled.count() > 0, qPrintable(c.location));
            // What the operator sees: the top-level page, and inside the frame the deepest page.
            QStringList visible{router()->component()};
            if (!router()->pageComponent().isEmpty())
                visible << router()->pageComponent();
            for (const QString &file : std::as_const(visible)) {
                QTRY_VERIFY2(loadedViews(root()).contains(file),
                             qPrintable(c.location + QLatin1String(": ") + file));
                shown.insert(file);
            }
        }

        // Only compiled above: signed in, the login screen leads to the board; and the frame's
        // content area shows the deepest page of "/device" itself, not the host one level up.
        QStringList neverShown;
        for (const RouteCase &c : std::as_const(cases)) {
            if (!shown.contains(c.component))
                neverShown << c.component;
        }
        QCOMPARE(neverShown, (QStringList{QStringLiteral("LoginPage.qml"), QStringLiteral("PageHost.qml")}));
        QVERIFY2(qmlWarnings.isEmpty(), qPrintable(qmlWarnings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestRoutePages)
#include "tst_routepages.moc"
