// The account service against a real HTTP peer, and the loading-screen state.

#include "accountservice.h"
#include "appcontext.h"
#include "loadfixture.h"
#include "loadingscreen.h"
#include "localstore.h"
#include "notifier.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "userinfostore.h"
#include "waitfor.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

// Declared by hand because the function is generated with the QML module and has no header to
// include.
extern void qml_register_types_Mattress_Core();

namespace {

// Needs the peer's address, so tests declare it after the peer; as the later local it is also
// destroyed first, while the peer still exists.
struct Load : LoadFixture
{
    explicit Load(const QString &base, SessionStore *sharedSession = nullptr)
        : LoadFixture(base, sharedSession)
    {
    }
};

/// Answers by path; unknown paths get an ok envelope without data.
void route(ServicePeer &peer, const QHash<QString, QJsonObject> &byPath)
{
    // The table is captured by value because callers pass a temporary that is gone before the
    // first request arrives.
    peer.handler = [byPath](const PeerRequest &r) -> PeerReply {
        return PeerReply(byPath.value(r.path, ServicePeer::ok()));
    };
}

// The username and nickname differ on purpose, so a test can tell which of the two ended up in the
// stored record.
const QJsonObject Me{{QStringLiteral("userId"), 7},
                     {QStringLiteral("username"), QStringLiteral("admin")},
                     {QStringLiteral("nickname"), QStringLiteral("护理站")},
                     {QStringLiteral("photo"), QStringLiteral("/p.png")},
                     {QStringLiteral("roles"), QJsonArray{QStringLiteral("ROLE_ADMIN")}},
                     {QStringLiteral("permissions"), QJsonArray{QStringLiteral("btn.add")}}};

} // namespace

// QtTest runs the private slots one by one and feeds a slot the rows of its namesake ending in
// _data. The slots build their peer, load or loading screen as locals, so no session or request
// list carries over from one test, or one row, to the next.
class TestAccount : public QObject
{
    Q_OBJECT

  private slots:
    void loginStoresTheTokenAndTheNextRequestCarriesIt();
    void loginFailureLeavesTheTokenAlone();
    void loginRefusesAnUnusableToken_data();
    void loginRefusesAnUnusableToken();
    void signInCarriesNoEarlierToken_data();
    void passwordCheckKeepsOnlyAUsableToken_data();
    void passwordCheckKeepsOnlyAUsableToken();
    void signInCarriesNoEarlierToken();
    void setUserInfoFromCacheMakesNoRequest();
    void setUserInfoWithoutCacheMakesOneRequest();
    void missingRolesAndPermissionsAreEmptyLists();
    void failedUserInfoCachesNothing();
    void logoutClearsAndReloads();
    void failedLogoutStillSignsOut_data();
    void failedLogoutStillSignsOut();
    void updatePasswordSendsUidThenPassword();
    void qmlSingletonsAreThisLoadsParts();

    void loadingLayersStackAndUnstack();
    void loadingDoneWaitsForTheDelay();
    void loadingDoneWithoutLayerOnlySetsTheFlag();
};

void TestAccount::loginStoresTheTokenAndTheNextRequestCarriesIt()
{
    ServicePeer peer;
    route(peer, {{QStringLiteral("/login"), ServicePeer::ok(QStringLiteral("token-abc"))}});
    Load load(peer.base());
    // The order of the fields is part of the check: the multipart body is compared position by
    // position further down.
    const FieldList form{{QStringLiteral("baseUrl"), peer.base()},
                         {QStringLiteral("username"), QStringLiteral("admin")},
                         {QStringLiteral("password"), QStringLiteral("secret")}};
    auto f = load.account()->login(form);
    QVERIFY(waitFinished(f));
    QCOMPARE(f.result().data, QJsonValue(QStringLiteral("token-abc")));
    QCOMPARE(load.session()->token(), std::optional<QString>(QStringLiteral("token-abc")));

    // This reference points into the peer's request list, which grows with later requests, so it
    // is read only before the next one is sent.
    const PeerRequest &signIn = peer.requests.first();
    QCOMPARE(signIn.method, QByteArray("POST"));
    QCOMPARE(signIn.path, QStringLiteral("/login"));
    QVERIFY(!signIn.hasHeader("lh-token"));
    QCOMPARE(signIn.header("client-type"), QByteArray("customer"));
    const auto parts = signIn.multipartParts();
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.at(0).first, QStringLiteral("baseUrl"));
    QCOMPARE(parts.at(1).first, QStringLiteral("username"));
    QCOMPARE(parts.at(2).first, QStringLiteral("password"));
    QCOMPARE(parts.at(2).second, QByteArray("secret"));

    // The caller passes no token here; the client has to pick up the one that login() left in the
    // session.
    auto next = load.context()->client()->get(QStringLiteral("/bus/customer/page"));
    QVERIFY(waitFinished(next));
    QCOMPARE(peer.requests.last().header("lh-token"), QByteArray("token-abc"));
}

void TestAccount::loginFailureLeavesTheTokenAlone()
{
    ServicePeer peer;
    route(peer, {{QStringLiteral("/login"), QJsonObject{{"code", "500"}, {"message", "密码错误"}}}});
    Load load(peer.base());
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    auto f = load.account()->login({{QStringLiteral("username"), QStringLiteral("a")}});
    // A future that ended in an exception also counts as finished, so this wait succeeds for a
    // refused sign-in. The exception itself comes out of waitForFinished() below.
    QVERIFY(waitFinished(f));
    bool failed = false;
    try {
        f.waitForFinished();
    } catch (const ServiceFailure &failure) {
        failed = true;
        QCOMPARE(failure.envelope().message, QStringLiteral("密码错误"));
    }
    // Without this flag the test would pass if nothing were thrown, because the comparison inside
    // the catch block would simply not run.
    QVERIFY(failed);
    QVERIFY(!load.session()->token());
    QCOMPARE(toasts.size(), 0); // an operation's own code is for the caller to report
}

// The token goes back out as a header on every request: only plain header text may become one.
void TestAccount::loginRefusesAnUnusableToken_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("typical token") << QJsonValue(QStringLiteral("eyJhbGciOi.J9-x_y~z+/=")) << true;
    // A space inside the text is legal in a header value, while the row with spaces around it is
    // refused: HTTP receivers strip those, so " abc " would come back as a different token.
    QTest::newRow("inner space") << QJsonValue(QStringLiteral("Bearer abc")) << true;
    QTest::newRow("empty") << QJsonValue(QString()) << false;
    QTest::newRow("no data") << QJsonValue() << false;
    // A number is not turned into text: 12345 is refused although its digits alone would make a
    // usable header.
    QTest::newRow("number") << QJsonValue(12345) << false;
    QTest::newRow("object") << QJsonValue(QJsonObject{{"token", "a"}}) << false;
    // A carriage return and line feed end a header line, so sending this text back would add a
    // second header to the request.
    QTest::newRow("line break") << QJsonValue(QStringLiteral("abc\r\nX-Injected: 1")) << false;
    QTest::newRow("web page") << QJsonValue(QStringLiteral("<html>\n<body>hi</body>\n</html>")) << false;
    QTest::newRow("tab") << QJsonValue(QStringLiteral("a\tb")) << false;
    QTest::newRow("not ASCII") << QJsonValue(QStringLiteral("令牌")) << false;
    QTest::newRow("surrounding space") << QJsonValue(QStringLiteral(" abc ")) << false;
    // 0x7f is inside the ASCII range but is a control character, so a test for values below 128
    // alone would let it through.
    QTest::newRow("control character") << QJsonValue(QStringLiteral("ab\x7f")) << false;
}

void TestAccount::loginRefusesAnUnusableToken()
{
    QFETCH(QJsonValue, data);
    QFETCH(bool, accepted);
    ServicePeer peer;
    route(peer, {{QStringLiteral("/login"), ServicePeer::ok(data)}});
    Load load(peer.base());
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    auto f = load.account()->login({{QStringLiteral("username"), QStringLiteral("a")}});
    QVERIFY(waitFinished(f));
    std::optional<ServiceFailure> failure;
    try {
        f.waitForFinished();
    } catch (const ServiceFailure &caught) {
        failure = caught;
    }
    // Ties both outcomes to the row: an accepted token must give no failure, and a refused one
    // must give a failure.
    QCOMPARE(!failure.has_value(), accepted);
    if (accepted) {
        QCOMPARE(load.session()->token(), std::optional<QString>(data.toString()));
        QCOMPARE(toasts.size(), 0);
        return;
    }
    QVERIFY(!load.session()->token());
    // An unusable token is treated as an unreadable reply, so the failure carries the transport
    // text and one error toast appears. That differs from a sign-in refused by its envelope code,
    // which shows no toast.
    QCOMPARE(failure->transportText(), QStringLiteral("服务器返回的数据无法识别"));
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Error);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("服务器返回的数据无法识别"));
    // The session being empty is not enough; one more request shows that the client does not send
    // the refused text either.
    auto next = load.context()->client()->get(QStringLiteral("/rest/system/user/me"));
    QVERIFY(waitFinished(next));
    QVERIFY(!peer.requests.last().hasHeader("lh-token"));
}

// Whatever an unfinished earlier sign-in left behind, the sign-in request goes without it, and a
// sign-in that fails leaves nothing behind.
void TestAccount::signInCarriesNoEarlierToken_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("accepted") << 200 << ServicePeer::ok(QStringLiteral("fresh")) << true;
    QTest::newRow("refused by code") << 200 << QJsonObject{{"code", "500"}, {"message", "密码错误"}} << false;
    // This row fails at the HTTP level, the one above by the code inside a 200 reply; both must
    // leave the session equally empty.
    QTest::newRow("HTTP failure") << 502 << QJsonObject{{"message", "网关错误"}} << false;
}

void TestAccount::signInCarriesNoEarlierToken()
{
    QFETCH(int, status);
    QFETCH(QJsonObject, reply);
    QFETCH(bool, succeeds);
    ServicePeer peer;
    peer.answerJson(reply, status);
    Load load(peer.base());
    // Both leftovers are planted, the token and the cached user record, because sign-in has to
    // drop the two of them.
    load.session()->setToken(QStringLiteral("stale-token"));
    load.session()->set(QStringLiteral("userInfo"), QJsonObject{{"username", "earlier"}});
    auto f = load.account()->login({{QStringLiteral("username"), QStringLiteral("a")}});
    QVERIFY(waitFinished(f));
    QCOMPARE(peer.requests.size(), 1);
    QVERIFY(!peer.requests.first().hasHeader("lh-token"));
    // After a failure the expected token is none at all: "stale-token" is not put back.
    QCOMPARE(load.session()->token(),
             succeeds ? std::optional<QString>(QStringLiteral("fresh")) : std::nullopt);
    // Holds for the successful row as well. A record left here would be served by setUserInfo()
    // without a request, showing the earlier user under the new token.
    QVERIFY(!load.session()->get(QStringLiteral("userInfo")));
}

// The lock screen's password check signs in again; a token it hands back replaces the session's
// only when it could be sent back as a header.
void TestAccount::passwordCheckKeepsOnlyAUsableToken_data()
{
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QString>("kept");
    QTest::newRow("new token") << QJsonValue(QStringLiteral("renewed")) << QStringLiteral("renewed");
    // A successful reply without a token is no reason to sign the operator out, so the current one
    // stays.
    QTest::newRow("no token") << QJsonValue() << QStringLiteral("current");
    QTest::newRow("line break") << QJsonValue(QStringLiteral("a\r\nb")) << QStringLiteral("current");
    QTest::newRow("number") << QJsonValue(7) << QStringLiteral("current");
}

void TestAccount::passwordCheckKeepsOnlyAUsableToken()
{
    QFETCH(QJsonValue, data);
    QFETCH(QString, kept);
    ServicePeer peer;
    route(peer, {{QStringLiteral("/login"), ServicePeer::ok(data)}});
    Load load(peer.base());
    load.session()->setToken(QStringLiteral("current"));
    // confirmPassword() is given the password alone, so the name to sign in with is placed in the
    // session beforehand.
    load.session()->set(QLatin1String(AccountService::SignInNameKey), QStringLiteral("nurse"));
    auto f = load.account()->confirmPassword(QStringLiteral("pw"));
    QVERIFY(waitFinished(f));
    QCOMPARE(load.session()->token(), std::optional<QString>(kept));
}

void TestAccount::setUserInfoFromCacheMakesNoRequest()
{
    ServicePeer peer;
    Load load(peer.base());
    // The time is in milliseconds since the epoch and long past, yet the record is still served,
    // so age does not invalidate the cache. It is written as a double, the number type of JSON,
    // which holds this value exactly.
    const QJsonObject cached{{"userId", 3},
                             {"username", QStringLiteral("缓存用户")},
                             {"photo", ""},
                             {"time", 1700000000000.0},
                             {"roles", QJsonArray{"ROLE_CUSTOMER"}},
                             {"permissions", QJsonArray{}}};
    load.session()->setToken(QStringLiteral("t"));
    load.session()->set(QStringLiteral("userInfo"), cached);
    auto f = load.account()->setUserInfo();
    // Checked without running the event loop, so the result must be there when the call returns.
    QVERIFY(f.isFinished()); // served at once
    QCOMPARE(f.result().value(QStringLiteral("username")).toString(), QStringLiteral("缓存用户"));
    QCOMPARE(load.context()->stores()->userInfo()->userInfo(), cached.toVariantMap());
    // The peer's empty list alone would prove little, since a request just sent might not have
    // arrived yet; the client's own count rules that out.
    QCOMPARE(load.context()->client()->inFlight(), 0);
    QCOMPARE(peer.requests.size(), 0);
}

void TestAccount::setUserInfoWithoutCacheMakesOneRequest()
{
    ServicePeer peer;
    route(peer, {{QStringLiteral("/rest/system/user/me"), ServicePeer::ok(Me)}});
    Load load(peer.base());
    load.session()->setToken(QStringLiteral("t"));
    // Taken before the call to give a lower bound for the record's timestamp, which must lie
    // between this moment and the check below.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    auto f = load.account()->setUserInfo();
    QVERIFY(waitFinished(f));
    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(peer.requests.first().method, QByteArray("GET"));
    QCOMPARE(peer.requests.first().path, QStringLiteral("/rest/system/user/me"));

    const QVariantMap info = load.context()->stores()->userInfo()->userInfo();
    QCOMPARE(info.value(QStringLiteral("username")).toString(),
             QStringLiteral("护理站")); // nickname, not "admin"
    QCOMPARE(info.value(QStringLiteral("userId")).toInt(), 7);
    QCOMPARE(info.value(QStringLiteral("photo")).toString(), QStringLiteral("/p.png"));
    QCOMPARE(info.value(QStringLiteral("roles")).toStringList(), QStringList{QStringLiteral("ROLE_ADMIN")});
    QCOMPARE(info.value(QStringLiteral("permissions")).toStringList(),
             QStringList{QStringLiteral("btn.add")});
    const qint64 time = info.value(QStringLiteral("time")).toLongLong();
    QVERIFY(time >= before && time <= QDateTime::currentMSecsSinceEpoch());

    // What is cached is the converted record, not the raw reply: its username already holds the
    // nickname. A later load from the cache therefore needs no conversion.
    const auto cached = load.session()->get(QStringLiteral("userInfo"));
    QVERIFY(cached && cached->isObject());
    QCOMPARE(cached->toObject().value(QStringLiteral("username")).toString(), QStringLiteral("护理站"));

    // A second call is served from the cache.
    auto again = load.account()->setUserInfo();
    QVERIFY(again.isFinished()); // served at once
    QCOMPARE(load.context()->client()->inFlight(), 0);
    QCOMPARE(peer.requests.size(), 1);
}

void TestAccount::missingRolesAndPermissionsAreEmptyLists()
{
    ServicePeer peer;
    // The userId is text here and a number in the other reply; the record has to carry either
    // through.
    route(peer, {{QStringLiteral("/rest/system/user/me"),
                  ServicePeer::ok(QJsonObject{{"userId", "u-1"}, {"nickname", "N"}})}});
    Load load(peer.base());
    auto f = load.account()->getApiUserInfo();
    QVERIFY(waitFinished(f));
    const QVariantMap info = f.result();
    // toList() on a missing key also gives an empty list, so the presence of the key is checked
    // separately.
    QVERIFY(info.contains(QStringLiteral("roles")));
    QCOMPARE(info.value(QStringLiteral("roles")).toList(), QVariantList());
    QCOMPARE(info.value(QStringLiteral("permissions")).toList(), QVariantList());
    QCOMPARE(info.value(QStringLiteral("userId")).toString(), QStringLiteral("u-1"));
    QCOMPARE(info.value(QStringLiteral("photo")).toString(), QString());
}

void TestAccount::failedUserInfoCachesNothing()
{
    ServicePeer peer;
    peer.answerJson({{"message", "boom"}}, 500);
    Load load(peer.base());
    load.session()->setToken(QStringLiteral("t"));
    auto f = load.account()->setUserInfo();
    QVERIFY(waitFinished(f));
    bool failed = false;
    try {
        f.waitForFinished();
    } catch (const ServiceFailure &) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(!load.session()->get(QStringLiteral("userInfo")));
    // The store must still equal its starting record, so views see neither a partial user nor one
    // built from the error reply.
    QCOMPARE(load.context()->stores()->userInfo()->userInfo(), UserInfoStore::initialRecord());
}

void TestAccount::logoutClearsAndReloads()
{
    ServicePeer peer;
    Load load(peer.base());
    load.session()->setToken(QStringLiteral("t"));
    load.session()->set(QStringLiteral("userInfo"), QJsonObject{{"username", "x"}});
    QSignalSpy reloads(load.context(), &AppContext::reloadRequested);
    auto f = load.account()->logout();
    QVERIFY(waitFinished(f));
    QCOMPARE(peer.requests.first().path, QStringLiteral("/rest/system/user/logout"));
    // The session is cleared by the end of logout(), but the request must still carry the token,
    // so the clearing may not take effect before the headers are built.
    QCOMPARE(peer.requests.first().header("lh-token"), QByteArray("t"));
    QCOMPARE(f.result().code, QJsonValue(QStringLiteral("ok")));
    QVERIFY(!load.session()->token());
    QVERIFY(!load.session()->get(QStringLiteral("userInfo")));
    // The reload request may arrive after the future has finished, so the count is retried while
    // events run instead of being compared once.
    QTRY_COMPARE(reloads.size(), 1);
}

void TestAccount::failedLogoutStillSignsOut_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("reachable");
    // Builds an envelope from a bare code, so rows can give it as a number or as text; both forms
    // must count as failures.
    const auto code = [](const QJsonValue &c) { return ServicePeer::envelope(c, "x"); };
    QTest::newRow("session already gone (10000)") << code(10000) << 200 << true;
    QTest::newRow("expired (401 code)") << code(401) << 200 << true;
    QTest::newRow("other failure code") << code(QStringLiteral("500")) << 200 << true;
    QTest::newRow("HTTP 500") << QJsonObject{{"error", "boom"}} << 500 << true;
    QTest::newRow("HTTP 401") << QJsonObject{} << 401 << true;
    // The reply and status are placeholders in this row, because the load is pointed at a port
    // where nobody answers.
    QTest::newRow("no connection") << QJsonObject{} << 200 << false;
}

void TestAccount::failedLogoutStillSignsOut()
{
    QFETCH(QJsonObject, reply);
    QFETCH(int, status);
    QFETCH(bool, reachable);
    ServicePeer peer;
    peer.answerJson(reply, status);
    QString base = peer.base();
    if (!reachable) {
        // A port that was listening a moment ago and is closed now: the connection is refused.
        auto gone = std::make_unique<ServicePeer>();
        // The address is copied out before the temporary peer is destroyed at the end of this
        // block, which closes its port. The first peer stays up and serves to show that no request
        // reached it.
        base = gone->base();
    }
    Load load(base);
    load.session()->setToken(QStringLiteral("t"));
    load.session()->set(QStringLiteral("userInfo"), QJsonObject{{"username", "x"}});
    QSignalSpy reloads(load.context(), &AppContext::reloadRequested);
    auto f = load.account()->logout();
    QVERIFY(waitFinished(f));
    std::optional<ServiceFailure> failedWith;
    try {
        f.waitForFinished();
    } catch (const ServiceFailure &failure) {
        failedWith = failure;
    }
    // The service did not confirm it, and the caller hears so; the operator is signed out all the same.
    QVERIFY(failedWith);
    // ServiceFailure can also describe a cancelled call. The caller must get the real failure, not
    // a cancellation caused by signing out.
    QVERIFY(!failedWith->isCanceled());
    QCOMPARE(peer.requests.size(), reachable ? 1 : 0);
    QVERIFY(!load.session()->token());
    QVERIFY(!load.session()->get(QStringLiteral("userInfo")));
    QTRY_COMPARE(reloads.size(), 1);
}

void TestAccount::updatePasswordSendsUidThenPassword()
{
    ServicePeer peer;
    Load load(peer.base());
    auto f = load.account()->updatePassword({{QStringLiteral("uid"), QStringLiteral("42")},
                                             {QStringLiteral("password"), QStringLiteral("ENC==")}});
    QVERIFY(waitFinished(f));
    const PeerRequest &r = peer.requests.first();
    QCOMPARE(r.method, QByteArray("PUT"));
    QCOMPARE(r.path, QStringLiteral("/updatePwd"));
    const auto parts = r.multipartParts();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0).first, QStringLiteral("uid"));
    QCOMPARE(parts.at(1).first, QStringLiteral("password"));
    // The value arrives exactly as it was passed in, so any encoding of the password is up to the
    // caller of updatePassword().
    QCOMPARE(parts.at(1).second, QByteArray("ENC=="));
}

void TestAccount::qmlSingletonsAreThisLoadsParts()
{
    // Reading the address through a volatile variable keeps the otherwise unused reference, so the
    // module's registration stays linked into the test.
    volatile auto registration = &qml_register_types_Mattress_Core;
    Q_UNUSED(registration);

    ServicePeer peer;
    Load load(peer.base());
    QQmlEngine engine;
    // Comes before the component is created: the QML singletons are looked up through the engine,
    // which must know this load by then.
    load.context()->attach(&engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Mattress.Core
        QtObject {
            property int layers: LoadingScreen.layers
            property QtObject accountObject: AccountService
            property QtObject loadingObject: LoadingScreen
        })",
                      QUrl(QStringLiteral("qrc:/test.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // The singletons are this load's parts, not instances of their own.
    QCOMPARE(object->property("accountObject").value<QObject *>(), load.account());
    QCOMPARE(object->property("loadingObject").value<QObject *>(), load.loading());
    // and views bound to them follow the part.
    load.loading()->start();
    QCOMPARE(object->property("layers").toInt(), 1);
    object.reset();
}

void TestAccount::loadingLayersStackAndUnstack()
{
    LoadingScreen loading(nullptr);
    // A fresh screen has a state of its own, distinct from Off, which is reached only after a
    // done().
    QCOMPARE(loading.flag(), LoadingScreen::NeverSet);
    QCOMPARE(loading.layers(), 0);
    loading.start();
    loading.start();
    QCOMPARE(loading.layers(), 2);
    QVERIFY(loading.isVisible());
    QCOMPARE(loading.flag(), LoadingScreen::On);
    loading.done();
    QCOMPARE(loading.layers(), 2); // not before the current frame has been drawn
    QTRY_COMPARE(loading.layers(), 1);
    // The flag follows the latest call, not the number of layers: it is already Off while one
    // layer remains and the screen is still visible.
    QCOMPARE(loading.flag(), LoadingScreen::Off);
    loading.done();
    QTRY_COMPARE(loading.layers(), 0);
    QVERIFY(!loading.isVisible());
}

namespace {

/// Timers that fire only when the test says so, in the order they were set.
struct ManualTimers
{
    // Delay and work, oldest first. Nothing here looks at the clock; the delays are kept only so
    // that a test can compare them.
    QList<QPair<int, std::function<void()>>> pending;

    LoadingScreen::Scheduler scheduler()
    {
        // The lambda keeps a pointer to this object, so the timers are declared before the
        // LoadingScreen that uses them and outlive it.
        return [this](int delayMs, std::function<void()> work) {
            pending.append({delayMs, std::move(work)});
        };
    }
    /// Fires the oldest timer; returns its delay.
    int fireNext()
    {
        // Taken off the list before it runs, because the work may append another timer. With
        // done(200) the entry of 0 ms adds the one of 200 ms while it runs. The list must not be
        // empty, which is why tests compare its size or count on a done() first.
        const auto next = pending.takeFirst();
        next.second();
        return next.first;
    }
};

} // namespace

// done(delay) first lets the current frame finish (a zero timer), then waits the delay; the layer
// stays up until both have run.
void TestAccount::loadingDoneWaitsForTheDelay()
{
    ManualTimers timers;
    LoadingScreen loading(nullptr);
    loading.setScheduler(timers.scheduler());
    loading.start();
    loading.done(200);
    // Only the zero timer is set at this point; the one for 200 ms appears once that has fired, so
    // the delay counts from the end of the frame and not from the call.
    QCOMPARE(timers.pending.size(), 1);
    QCOMPARE(loading.layers(), 1);
    QCOMPARE(timers.fireNext(), 0);
    QCOMPARE(loading.layers(), 1); // the frame has passed, the delay has not
    QCOMPARE(loading.flag(), LoadingScreen::On);
    QCOMPARE(timers.pending.size(), 1);
    QCOMPARE(timers.fireNext(), 200);
    QCOMPARE(loading.layers(), 0);
    QCOMPARE(loading.flag(), LoadingScreen::Off);
    QVERIFY(timers.pending.isEmpty());
}

void TestAccount::loadingDoneWithoutLayerOnlySetsTheFlag()
{
    ManualTimers timers;
    LoadingScreen loading(nullptr);
    loading.setScheduler(timers.scheduler());
    // Counts the change signals, so a removal that changes nothing can be told from one that
    // lowers the count and raises it again.
    QSignalSpy layers(&loading, &LoadingScreen::layersChanged);
    loading.done();
    // Without a delay the work is completed in this single timer and no second one follows, unlike
    // done(200).
    QCOMPARE(timers.fireNext(), 0);
    QCOMPARE(loading.flag(), LoadingScreen::Off);
    QCOMPARE(loading.layers(), 0);
    QCOMPARE(layers.size(), 0);
    // More done() calls than layers remove nothing that is not there.
    loading.start();
    loading.done();
    loading.done();
    // One layer and two removals on the way: the first timer takes the count from 1 to 0, the
    // second finds 0 and must leave it there instead of going to -1.
    QCOMPARE(timers.pending.size(), 2);
    timers.fireNext();
    QCOMPARE(loading.layers(), 0);
    timers.fireNext();
    QCOMPARE(loading.layers(), 0);
    QVERIFY(timers.pending.isEmpty());
    // The signal fires for 0 to 1 and for 1 to 0; the surplus done() stays silent.
    QCOMPARE(layers.size(), 2); // up once, down once
}

// Supplies main() with an application object, whose event loop the timers, futures and sockets
// above depend on. The moc file is included below because the test class is declared in this
// source file and not in a header.
QTEST_MAIN(TestAccount)
#include "tst_account.moc"
