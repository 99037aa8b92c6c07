/*
 * Runs LoginController through whole sign-ins against a local peer that plays the monitoring
 * service, and checks what is sent, what is stored and where the router ends up. A Service scripts
 * the replies and records the requests; a Run wires one controller to its own stores and
 * AppContext. A typical test makes the Service, then the Run, mounts the controller, fills the
 * form, calls submit() and waits on the router or a signal spy. The settings path is shared by the
 * whole class and cleared before each test row, so a second Run on it within one test acts as a
 * restart of the program.
 */
#include "accountservice.h"
#include "appcontext.h"
#include "credentialread.h"
#include "credentialstore.h"
#include "loadbuilder.h"
#include "loadingscreen.h"
#include "loadinputs.h"
#include "localstore.h"
#include "logincontroller.h"
#include "notifier.h"
#include "router.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The user record a sign-in needs besides its token: while it is withheld through failUserRecord,
// the sign-in fails.
QJsonObject me()
{
    return {{QStringLiteral("userId"), 7},
            {QStringLiteral("nickname"), QStringLiteral("值班员")},
            {QStringLiteral("photo"), QString()},
            {QStringLiteral("roles"), QJsonArray{QStringLiteral("ROLE_ADMIN")}},
            {QStringLiteral("permissions"), QJsonArray()}};
}

/// A monitoring service that signs anybody in with the token "tok-login" (unless told to refuse)
/// and knows one administrator.
struct Service
{
    Service()
    {
        // The handler reads both flags at the time of each request, so a test can flip them
        // between two attempts. It captures this, so the Service must stay at one address while
        // the peer lives.
        peer.handler = [this](const PeerRequest &r) -> PeerReply {
            // Paths are compared whole. The user record request falls through to the 500 reply
            // while failUserRecord is set, as does any path not named here.
            if (r.path == QLatin1String("/login"))
                return PeerReply(refuseSignIn ? ServicePeer::envelope(QStringLiteral("fail"))
                                              : ServicePeer::ok(QStringLiteral("tok-login")));
            else if (r.path == QLatin1String("/rest/system/user/me") && !failUserRecord)
                return PeerReply(ServicePeer::ok(me()));
            else
                return PeerReply(500, "{}");
        };
    }
    // Counts what has arrived so far, so it means something only after a wait has let the exchange
    // finish.
    int count(const QString &path) const
    {
        int n = 0;
        for (const PeerRequest &r : peer.requests)
            n += r.path == path ? 1 : 0;
        return n;
    }

    ServicePeer peer;
    bool refuseSignIn = false;
    bool failUserRecord = false;
};

// The process id keeps test programs running side by side out of each other's entries. It stays
// the same within one process, which lets a later Run find what an earlier one stored.
QString credentialService()
{
    return QStringLiteral("mattress-login-test-") + QString::number(QCoreApplication::applicationPid());
}

// Tells only that a bus address is set, not that a keyring answers there; rememberMe() checks
// available() for that.
bool haveSecretService()
{
    return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
}

/// One run of the program (process-lifetime storages) with one interface load on top.
struct Run
{
    // Builds from the bottom up, because each layer takes pointers to the one before: credentials,
    // local store, context, controller. Without withCredentials the credential pointer handed on
    // is null and the run goes without a credential store.
    explicit Run(const QString &localPath, bool withCredentials = false)
    {
        if (withCredentials) {
            credentials = std::make_unique<CredentialStore>(credentialService());
            readCredential(*credentials);
        }
        local = std::make_unique<LocalStore>(localPath, credentials.get());
        context = LoadBuilder::build({local.get(), &session, credentials.get()});
        controller = std::make_unique<LoginController>(inputsFrom<LoginController>(context.get()));
        // A fixed morning hour keeps the greeting predictable: 10:00 gives "上午好", whatever time
        // the tests run at.
        controller->setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(10, 0)); });
    }
    // The controller goes first because its inputs come from the context. Waiting for the pending
    // credential writes at the end lets the next Run on the same service name read them.
    ~Run()
    {
        controller.reset();
        context.reset();
        if (credentials)
            credentials->waitForPendingWrites();
    }

    Router *router() const { return context->router(); }
    LoadingScreen *loading() const { return context->loading(); }
    SystemInfoStore *info() const { return context->stores()->systemInfo(); }
    Notifier *notifier() const { return context->notifier(); }

    /// Arrives at the login screen the way the guard sends an operator there.
    void arriveFrom(const QVariant &target)
    {
        router()->navigate(target);
        // Keeps the event loop turning until the redirect has landed, so the controller mounts
        // with /login as the current route.
        QTRY_COMPARE(router()->path(), QStringLiteral("/login"));
        controller->mount();
    }

    // The defaults pass the form's rules, so a test spells out just the values it cares about. The
    // tests call this after mount(), once the form has taken its values from the stores.
    void fill(const QString &base, const QString &user = QStringLiteral("admin"),
              const QString &password = QStringLiteral("pw-123"))
    {
        controller->setBaseUrl(base);
        controller->setUsername(user);
        controller->setPassword(password);
    }

    // Members are destroyed in reverse order, so keep credentials above local: the local store
    // holds a raw pointer to it. Likewise session stands above context, which was built with its
    // address.
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<LocalStore> local;
    SessionStore session;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<LoginController> controller;
};

} // namespace

class TestLoginController : public QObject
{
    Q_OBJECT

  private:
    // Lives as long as the test object, so the settings file survives from one Run to the next
    // inside a test.
    QTemporaryDir dir;
    QString localPath() const { return dir.filePath(QStringLiteral("local.json")); }

  private slots:
    // Runs before every data row as well, so no row sees the settings of the one before. A file
    // that does not exist yet is no error here.
    void init() { QFile::remove(localPath()); }

    // An empty message means the value passes. The rules differ on blanks: three spaces count as a
    // missing user name, while the password " x " is accepted with its spaces.
    void fieldRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("user name missing") << "username"
                                           << ""
                                           << "请输入用户名";
        QTest::newRow("user name of blanks") << "username"
                                             << "   "
                                             << "请输入用户名";
        QTest::newRow("user name given") << "username"
                                         << "admin"
                                         << "";
        QTest::newRow("password missing") << "password"
                                          << ""
                                          << "请输入密码";
        QTest::newRow("password given") << "password"
                                        << " x "
                                        << "";
    }
    void fieldRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // Built without any inputs: the field rules depend on the field name and value alone, not
        // on stores or a context.
        LoginController controller;
        QCOMPARE(controller.fieldError(field, value), message);
    }

    void firstStartStoresTheDefaultAddress()
    {
        Run run(localPath());
        // Starts the loading screen beforehand; otherwise the final count of 0 layers would say
        // nothing about mount().
        run.loading()->start();
        run.controller->mount();
        QCOMPARE(run.controller->baseUrl(), QStringLiteral(MATTRESS_DEFAULT_SERVER));
        QCOMPARE(run.controller->username(), QString());
        QCOMPARE(run.controller->password(), QString());
        QVERIFY(!run.controller->isRememberMe());
        QVERIFY(!run.controller->loading());
        // Stored at once, not only at sign-in.
        QVERIFY(run.local->rawGet(QStringLiteral("useSystemInfoStore"))
                    ->contains(QStringLiteral(MATTRESS_DEFAULT_SERVER)));
        // Mounting hides the loading screen.
        QTRY_COMPARE(run.loading()->layers(), 0);
    }

    // Each row leaves exactly one field empty, so the refusal can be put down to that field.
    void invalidFormSendsNothing_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("no user name") << ""
                                      << "pw";
        QTest::newRow("no password") << "admin"
                                     << "";
    }
    void invalidFormSendsNothing()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        Service service;
        Run run(localPath());
        run.controller->mount();
        run.fill(service.peer.base(), user, password);
        QVERIFY(!run.controller->submit());
        // Refused before anything was sent: nothing is in flight, nothing will arrive.
        QCOMPARE(run.context->client()->inFlight(), 0);
        QVERIFY(service.peer.requests.isEmpty());
        QVERIFY(!run.controller->loading());
        // A sign-in that gets under way sets the live-channel address, so an empty one shows that
        // submit() stopped before storing anything.
        QCOMPARE(run.info()->baseWsUrl(), QString());
    }

    void emptyAddressShowsErrorAndSendsNothing()
    {
        Service service;
        Run run(localPath());
        // Stored before mounting, so there is an earlier address that the refused submit() could
        // wrongly overwrite with the emptied one.
        run.info()->setBaseApiUrl(service.peer.base());
        run.controller->mount();
        run.controller->setBaseUrl(QString());
        // User name and password are valid, which leaves the missing address as the sole reason
        // for the refusal.
        run.controller->setUsername(QStringLiteral("admin"));
        run.controller->setPassword(QStringLiteral("pw"));
        QSignalSpy toasts(run.notifier(), &Notifier::toastRequested);
        QVERIFY(!run.controller->submit());
        QCOMPARE(toasts.size(), 1);
        // The toast signal carries its kind as the first argument and its text as the second.
        QCOMPARE(toasts.at(0).at(0).value<Notifier::Kind>(), Notifier::Error);
        QCOMPARE(toasts.at(0).at(1).toString(), QStringLiteral("请设置服务器地址"));
        QCOMPARE(run.context->client()->inFlight(), 0);
        QVERIFY(service.peer.requests.isEmpty());
        // Nothing stored either.
        QCOMPARE(run.info()->baseApiUrl(), service.peer.base());
        QCOMPARE(run.info()->baseWsUrl(), QString());
        QVERIFY(!run.controller->loading());
    }

    // The target is a QVariant because the router takes either a plain path or a map with path and
    // query. The start page "/" is expected to end at "/bus/customer"; the other targets come back
    // as requested.
    void signInLeadsToTheRequestedPage_data()
    {
        QTest::addColumn<QVariant>("requested");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantMap>("query");
        QTest::newRow("from the start page to the board")
            << QVariant(QStringLiteral("/")) << "/bus/customer" << QVariantMap();
        QTest::newRow("back to a page with its query")
            << QVariant(QVariantMap{{"path", "/home"},
                                    {"query", QVariantMap{{"tagsViewName", "首页"}, {"k", "2"}}}})
            << "/home" << QVariantMap{{"tagsViewName", "首页"}, {"k", "2"}};
        QTest::newRow("back to a page without a query")
            << QVariant(QStringLiteral("/home")) << "/home" << QVariantMap();
    }
    void signInLeadsToTheRequestedPage()
    {
        QFETCH(QVariant, requested);
        QFETCH(QString, path);
        QFETCH(QVariantMap, query);
        Service service;
        Run run(localPath());
        run.info()->setBaseApiUrl(service.peer.base());
        run.arriveFrom(requested);
        run.fill(service.peer.base());
        // The spies are attached after the arrival, so toasts raised on the way to the login
        // screen are not counted.
        QSignalSpy toasts(run.notifier(), &Notifier::toastRequested);
        QSignalSpy failed(run.controller.get(), &LoginController::signInFailed);

        QVERIFY(run.controller->submit());
        // Can be checked without waiting: the replies need the event loop, which has not run since
        // submit().
        QVERIFY(run.controller->loading());
        // This wait covers the whole chain of sign-in, user record and navigation; the checks
        // below rely on it having finished.
        QTRY_COMPARE(run.router()->path(), path);
        QCOMPARE(run.router()->query(), query);
        QVERIFY(!run.controller->loading());
        QCOMPARE(failed.size(), 0);

        // The token of the reply is kept for the run; the live-channel address follows the address.
        QCOMPARE(run.session.token().value_or(QString()), QStringLiteral("tok-login"));
        QCOMPARE(run.info()->baseApiUrl(), service.peer.base());
        QCOMPARE(run.info()->baseWsUrl(), QStringLiteral("ws://127.0.0.1:%1").arg(service.peer.port()));

        // The form went out as three parts in the order baseUrl, username, password.
        QCOMPARE(service.count(QStringLiteral("/login")), 1);
        // The sign-in has to be the very first request, ahead of the user record, which needs its
        // token.
        const PeerRequest &signIn = service.peer.requests.first();
        QCOMPARE(signIn.method, QByteArray("POST"));
        const auto parts = signIn.multipartParts();
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), qMakePair(QStringLiteral("baseUrl"), service.peer.base().toUtf8()));
        QCOMPARE(parts.at(1), qMakePair(QStringLiteral("username"), QByteArray("admin")));
        QCOMPARE(parts.at(2), qMakePair(QStringLiteral("password"), QByteArray("pw-123")));
        QCOMPARE(service.count(QStringLiteral("/rest/system/user/me")), 1);

        // Greeted by the time of day, with the loading screen up for the next page to take down.
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).value<Notifier::Kind>(), Notifier::Success);
        QCOMPARE(toasts.at(0).at(1).toString(), QStringLiteral("上午好，欢迎回来！"));
        QCOMPARE(run.loading()->layers(), 1);
    }

    // The two rows fail at different depths: the first gets no token at all, the second has its
    // token but no user record.
    void failedSignInStaysWithSettingsStored_data()
    {
        QTest::addColumn<bool>("refuseSignIn");
        QTest::addColumn<bool>("failUserRecord");
        QTest::newRow("sign-in refused") << true << false;
        QTest::newRow("user record unavailable") << false << true;
    }
    void failedSignInStaysWithSettingsStored()
    {
        QFETCH(bool, refuseSignIn);
        QFETCH(bool, failUserRecord);
        Service service;
        service.refuseSignIn = refuseSignIn;
        service.failUserRecord = failUserRecord;
        Run run(localPath());
        run.arriveFrom(QStringLiteral("/"));
        // The trailing slash is deliberate: it has to survive in both stored addresses checked
        // below.
        const QString secure = QStringLiteral("http://127.0.0.1:%1/").arg(service.peer.port());
        run.fill(secure);
        QSignalSpy failed(run.controller.get(), &LoginController::signInFailed);
        QSignalSpy toasts(run.notifier(), &Notifier::toastRequested);

        QVERIFY(run.controller->submit());
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(!run.controller->loading());
        QCOMPARE(run.router()->path(), QStringLiteral("/login"));
        QCOMPARE(run.loading()->layers(), 0);
        // Other toasts may appear on a failure; only the welcome is ruled out.
        for (const auto &toast : toasts)
            QVERIFY(toast.at(0).value<Notifier::Kind>() != Notifier::Success);
        // The settings were stored before the attempt and stay.
        QCOMPARE(run.info()->baseApiUrl(), secure);
        QCOMPARE(run.info()->baseWsUrl(), QStringLiteral("ws://127.0.0.1:%1/").arg(service.peer.port()));
        // A half-finished sign-in leaves no session behind.
        QVERIFY(!run.session.token().has_value());
        QVERIFY(!run.session.get(QStringLiteral("userInfo")).has_value());
        // Editing goes on: the next attempt may start, and goes without any token.
        service.refuseSignIn = false;
        service.failUserRecord = false;
        // The number of requests so far is also the index of the next one: after one request,
        // before is 1 and at(1) is the retry's sign-in.
        const qsizetype before = service.peer.requests.size();
        QVERIFY(run.controller->submit());
        QTRY_COMPARE(run.router()->path(), QStringLiteral("/bus/customer"));
        QCOMPARE(service.peer.requests.at(before).path, QStringLiteral("/login"));
        QVERIFY(!service.peer.requests.at(before).hasHeader("lh-token"));
    }

    void secondSubmitWhileBusySendsNothing()
    {
        Service service;
        Run run(localPath());
        run.arriveFrom(QStringLiteral("/"));
        run.fill(service.peer.base());
        // With the replies held back, the first sign-in cannot finish, so the controller is
        // certain to be busy at the second submit().
        service.peer.holdReplies();
        QVERIFY(run.controller->submit());
        // Waits until the first request has reached the peer; the count of 1 after the second
        // press then has a firm base.
        QTRY_COMPARE(service.peer.requests.size(), 1);
        QVERIFY(!run.controller->submit());
        // The second press sent nothing: only the first request is out.
        QCOMPARE(run.context->client()->inFlight(), 1);
        QCOMPARE(service.peer.requests.size(), 1);
        QVERIFY(run.controller->loading());
    }

    // Through the real Secret Service of the test session.
    void rememberMe_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("ticked: remembered for the next visit") << true;
        QTest::newRow("unticked: a remembered sign-in is forgotten") << false;
    }
    // Plays three visits in turn: one that remembers a sign-in, one that signs in as somebody else
    // with the box ticked or not, and one that shows what was kept. The first two sit in their own
    // scopes so that their destructors flush the credential writes before the next visit reads
    // them.
    void rememberMe()
    {
        QFETCH(bool, remember);
        if (!haveSecretService())
            QSKIP("no session bus: run through scripts/test, which starts one with an unlocked keyring");
        Service service;
        {
            // An earlier visit remembered another sign-in.
            Run earlier(localPath(), true);
            QVERIFY2(earlier.credentials->available(),
                     "the Secret Service of the test session is not reachable");
            earlier.info()->setUsername(QStringLiteral("old-user"));
            earlier.info()->setPassward(QStringLiteral("old-pw"));
        }
        {
            Run run(localPath(), true);
            run.arriveFrom(QStringLiteral("/"));
            QCOMPARE(run.controller->username(), QStringLiteral("old-user"));
            QCOMPARE(run.controller->password(), QStringLiteral("old-pw"));
            // The box starts unticked even though a sign-in was remembered, so keeping one takes a
            // fresh tick at each visit.
            QVERIFY(!run.controller->isRememberMe());
            // Chinese characters and inner spaces check that the password comes back from the
            // credential store unchanged.
            run.fill(service.peer.base(), QStringLiteral("护士长"), QStringLiteral("新 密码 7"));
            run.controller->setRememberMe(remember);
            QVERIFY(run.controller->submit());
            QTRY_COMPARE(run.router()->path(), QStringLiteral("/bus/customer"));
            QVERIFY(run.credentials->waitForPendingWrites());
        }
        // The password never reaches the settings file.
        QFile file(localPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // Both passwords are looked for, since the earlier visit used the same settings file.
        QVERIFY(!saved.contains("old-pw"));
        QVERIFY(!saved.contains(QStringLiteral("新 密码 7").toUtf8()));

        // The next start reads the credential store afresh.
        Run next(localPath(), true);
        next.controller->mount();
        QCOMPARE(next.credentials->password(), remember ? QStringLiteral("新 密码 7") : QString());
        QCOMPARE(next.controller->username(), remember ? QStringLiteral("护士长") : QString());
        QCOMPARE(next.controller->password(), remember ? QStringLiteral("新 密码 7") : QString());
        QVERIFY(!next.controller->isRememberMe());
        // Both rows share one service name, so the entry is removed here rather than left in the
        // keyring for the next row or after the run.
        next.credentials->clear();
    }
};

// No window is opened, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestLoginController)
#include "tst_logincontroller.moc"
