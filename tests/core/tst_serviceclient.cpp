// The service client against a real HTTP peer on loopback: addresses, headers, query and body
// encoding, envelope unwrapping and the one message each failure shows.

#include "appcontext.h"
#include "loadfixture.h"
#include "localstore.h"
#include "notifier.h"
#include "rawpeer.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "waitfor.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Sends requests through a ServiceClient to a server on loopback, then compares what went over the
// wire, how the returned future ended and what the notifier was asked to show. ServicePeer records
// requests for the tests that look at the sending side, while RawPeer writes hand-made bytes for
// replies with odd types, sizes or timing. LoadFixture supplies the client with its session,
// notifier and context, and the tests build their own, so no state passes between them. Signal
// spies have to exist before the request starts, or an early toast or alert would go uncounted.
// failureOf turns a future into either its ServiceFailure or nothing, which lets success and
// failure be checked in the same way.
template <typename T> std::optional<ServiceFailure> failureOf(QFuture<T> future)
{
    // Waiting on a future that ended with an exception throws that exception again here. The
    // future is taken by value, but copies share one result, so the caller can still read result()
    // from its own copy afterwards. An exception of another type is not caught and passes on to
    // the test.
    try {
        future.waitForFinished();
    } catch (const ServiceFailure &failure) {
        return failure;
    }
    return std::nullopt;
}

// The code is a QJsonValue because the service may send it as a number or as text. A null message
// leaves the key out, while an empty but non-null one is written: envelope(401) gives
// {"code":401,"data":null}.
QJsonObject envelope(const QJsonValue &code, const QString &message = {},
                     const QJsonValue &data = QJsonValue::Null)
{
    QJsonObject o{{QStringLiteral("code"), code}, {QStringLiteral("data"), data}};
    if (!message.isNull())
        o.insert(QStringLiteral("message"), message);
    return o;
}

// Pairs stay in the order written, which the expected query strings and multipart parts depend on;
// a QVariantMap would sort them by key. A list nested as a value has to be wrapped with
// QVariant::fromValue.
FieldList fields(std::initializer_list<std::pair<QString, QVariant>> list)
{
    return FieldList(list);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data first fills a table, and the
// slot of the same name without that ending then runs once for each row, so the two must agree on
// column names and types.
class TestServiceClient : public QObject
{
    Q_OBJECT

  private slots:
    void joinUrl_data();
    void joinUrl();
    void serializeQuery_data();
    void serializeQuery();

    void baseAddressDefaultsAndFollowsTheStore();
    void headersWithoutToken();
    void headersWithToken();
    void trailingSlashGivesNoDoubleSlash();
    void queryOnTheWire();
    void queryAppendsToAPathWithQuery();
    void multipartPartsInFieldOrder();
    void jsonAndTextBodies();

    void envelopeBranches_data();
    void envelopeBranches();
    void signOutAlertReloadsOnlyWhenConfirmed();
    void concurrentSignOutsShowOneAlert();
    void timeoutNamesTheDefault_data();
    void timeoutNamesTheDefault();
    void oversizedReplyIsDropped_data();
    void oversizedReplyIsDropped();
    void sessionRefusedSignsOutLikeA401();
    void refusedConnectionIsNetworkError();
    void abortAllIsSilent();
};

// The rule under test is exactly one slash where base and path meet, whichever side brings it.
void TestServiceClient::joinUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "http://h:6601"
                           << "/login"
                           << "http://h:6601/login";
    QTest::newRow("base with slash") << "http://h:6601/"
                                     << "/login"
                                     << "http://h:6601/login";
    // Neither side brings a slash here, so one has to be added.
    QTest::newRow("path without slash") << "http://h:6601"
                                        << "login"
                                        << "http://h:6601/login";
    // Only the base brings the slash here, so it is kept and none is added.
    QTest::newRow("both without") << "http://h:6601/"
                                  << "login"
                                  << "http://h:6601/login";
    // The base keeps its own path: /api stays in front. Resolving the path as a URL reference
    // would drop it, because a path with a leading slash replaces the one in the base.
    QTest::newRow("base with path") << "http://h:6601/api/"
                                    << "/rest/system/user/me"
                                    << "http://h:6601/api/rest/system/user/me";
}

void TestServiceClient::joinUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(ServiceClient::joinUrl(base, path), expected);
}

void TestServiceClient::serializeQuery_data()
{
    QTest::addColumn<FieldList>("query");
    QTest::addColumn<QString>("expected");

    // A null QString is still a valid QVariant, so search_name stays in the query with an empty
    // value. Only a QVariant holding nothing is dropped, as the "no value left out" row shows.
    QTest::newRow("page query") << fields({{"search_name", QString()}, {"pageNum", 1}, {"pageSize", 30}})
                                << "search_name=&pageNum=1&pageSize=30";
    // The keys are deliberately not alphabetical, so any sorting on the way would show up.
    QTest::newRow("field order kept") << fields({{"z", 1}, {"a", 2}, {"m", 3}}) << "z=1&a=2&m=3";
    // Nested names are joined with a dot, whether the inner value is a field list, a map or a JSON
    // object.
    QTest::newRow("nested field list") << fields({{"a", QVariant::fromValue(fields({{"b", 1}}))}}) << "a.b=1";
    QTest::newRow("nested map") << fields({{"a", QVariantMap{{"b", 1}, {"c", "x"}}}}) << "a.b=1&a.c=x";
    QTest::newRow("deeply nested")
        << fields({{"a", QVariant::fromValue(fields({{"b", QVariantMap{{"c", true}}}}))}}) << "a.b.c=true";
    // List items get their index in brackets, and the brackets are percent-encoded as part of the
    // key: a[0] becomes a%5B0%5D.
    QTest::newRow("list") << fields({{"a", QVariantList{1, 2}}}) << "a%5B0%5D=1&a%5B1%5D=2";
    QTest::newRow("string list") << fields({{"ids", QStringList{"x", "y"}}}) << "ids%5B0%5D=x&ids%5B1%5D=y";
    // Index and dot combine when a list holds objects: a[0].b=1, with only the brackets encoded.
    QTest::newRow("list of objects") << fields({{"a", QVariantList{QVariantMap{{"b", 1}}}}})
                                     << "a%5B0%5D.b=1";
    // An explicit null differs from no value: the key is sent with nothing after the equals sign.
    QTest::newRow("null gives empty value")
        << fields({{"a", QVariant::fromValue(nullptr)}, {"b", 2}}) << "a=&b=2";
    QTest::newRow("json null") << fields({{"a", QVariant::fromValue(QJsonValue())}}) << "a=";
    QTest::newRow("no value left out") << fields({{"a", QVariant()}, {"b", 2}}) << "b=2";
    // An empty list has no items to index, so the key disappears altogether.
    QTest::newRow("empty list left out") << fields({{"a", QVariantList()}, {"b", 2}}) << "b=2";
    // Characters outside ASCII are encoded byte by byte from their UTF-8 form: 张 is the three
    // bytes E5 BC A0. The next row shows that keys are treated the same way.
    QTest::newRow("chinese") << fields({{"name", QStringLiteral("张三")}}) << "name=%E5%BC%A0%E4%B8%89";
    QTest::newRow("chinese key") << fields({{QStringLiteral("床位"), "1"}}) << "%E5%BA%8A%E4%BD%8D=1";
    // A space becomes %20 and a real plus becomes %2B, so neither can be mistaken for the other by
    // a server that reads a plus as a space. The percent sign is encoded too, as %25.
    QTest::newRow("reserved") << fields({{"q", "a&b=c d+e/f?g#h%"}}) << "q=a%26b%3Dc%20d%2Be%2Ff%3Fg%23h%25";
    QTest::newRow("sub-delims") << fields({{"q", "!*'();:@$,[]"}})
                                << "q=%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D";
    QTest::newRow("unreserved kept") << fields({{"q", "Az09-._~"}}) << "q=Az09-._~";
    QTest::newRow("booleans") << fields({{"t", true}, {"f", false}}) << "t=true&f=false";
    // A double with no fraction is written without a decimal point, so 2.0 gives 2 while 1.5 stays
    // as it is.
    QTest::newRow("numbers") << fields({{"i", 7}, {"d", 1.5}, {"w", 2.0}, {"n", -3}}) << "i=7&d=1.5&w=2&n=-3";
    // Dates go out in ISO form in UTC with milliseconds. The colons are encoded as %3A, while the
    // hyphens and the dot are unreserved and stay.
    QTest::newRow("date") << fields({{"d", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC)}})
                          << "d=2024-01-02T03%3A04%3A05.000Z";
    QTest::newRow("json object") << fields({{"a", QJsonObject{{"b", 1}}}}) << "a.b=1";
    QTest::newRow("empty") << FieldList() << "";
}

void TestServiceClient::serializeQuery()
{
    QFETCH(FieldList, query);
    QFETCH(QString, expected);
    QCOMPARE(ServiceClient::serializeQuery(query), expected);
}

void TestServiceClient::baseAddressDefaultsAndFollowsTheStore()
{
    ServicePeer first;
    ServicePeer second;
    QVERIFY(first.isListening() && second.isListening());
    LoadFixture load;
    // With nothing stored yet, the address built into the program applies.
    QCOMPARE(load.client()->baseAddress(), QStringLiteral(MATTRESS_DEFAULT_SERVER));

    load.context()->stores()->systemInfo()->setBaseApiUrl(first.base());
    QCOMPARE(load.client()->baseAddress(), first.base());
    auto a = load.client()->get(QStringLiteral("/one"));
    QVERIFY(waitFinished(a));
    // The address changes between two requests of the same client, which must therefore take it
    // from the store for a new request and not keep the first one. The counts below also show that
    // neither peer received the other's request.
    load.context()->stores()->systemInfo()->setBaseApiUrl(second.base());
    auto b = load.client()->get(QStringLiteral("/two"));
    QVERIFY(waitFinished(b));
    QCOMPARE(first.requests.size(), 1);
    QCOMPARE(first.requests.first().path, QStringLiteral("/one"));
    QCOMPARE(second.requests.size(), 1);
    QCOMPARE(second.requests.first().path, QStringLiteral("/two"));
}

void TestServiceClient::headersWithoutToken()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    auto f = load.client()->get(QStringLiteral("/rest/system/user/me"));
    QVERIFY(waitFinished(f));
    QCOMPARE(peer.requests.size(), 1);
    const PeerRequest &r = peer.requests.first();
    QCOMPARE(r.method, QByteArray("GET"));
    // Without a session the header is absent, not sent empty.
    QVERIFY(!r.hasHeader("lh-token"));
    QCOMPARE(r.header("client-type"), QByteArray("customer"));
    QCOMPARE(r.header("Accept"), QByteArray("application/json, text/plain, */*"));
    // A GET has no body here, so there is no content type to declare.
    QVERIFY(!r.hasHeader("Content-Type"));
}

void TestServiceClient::headersWithToken()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    // The token is stored after the fixture was built, so the request has to pick up the session
    // as it stands when it is sent.
    load.session()->setToken(QStringLiteral("tok-123"));
    auto f = load.client()->post(QStringLiteral("/x"), QJsonValue(QJsonObject{{"a", 1}}));
    QVERIFY(waitFinished(f));
    const PeerRequest &r = peer.requests.first();
    QCOMPARE(r.header("lh-token"), QByteArray("tok-123"));
    QCOMPARE(r.header("client-type"), QByteArray("customer"));
    // The caller names no content type; the client derives it from the JSON body.
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
}

void TestServiceClient::trailingSlashGivesNoDoubleSlash()
{
    ServicePeer peer;
    // This follows the joinUrl rule through a whole request: the stored address ends in a slash
    // and the path starts with one, yet the peer sees a single slash.
    LoadFixture load(peer.base() + QLatin1Char('/'));
    auto f = load.client()->get(QStringLiteral("/bus/customer/page"));
    QVERIFY(waitFinished(f));
    QCOMPARE(peer.requests.first().path, QStringLiteral("/bus/customer/page"));
}

void TestServiceClient::queryOnTheWire()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    const FieldList query = fields({{"search_name", QString()},
                                    {"pageNum", 1},
                                    {"pageSize", 30},
                                    {"a", QVariantMap{{"b", 1}}},
                                    {"name", QStringLiteral("王 五&")},
                                    {"ids", QVariantList{3, 4}}});
    auto f = load.client()->get(QStringLiteral("/bus/customer/page"), query);
    QVERIFY(waitFinished(f));
    // The peer's query is compared in encoded form, which proves that the text is encoded once
    // only. A second pass while building the URL would turn %20 into %2520.
    QCOMPARE(peer.requests.first().query,
             QStringLiteral("search_name=&pageNum=1&pageSize=30&a.b=1&name=%E7%8E%8B%20%E4%BA%94%26"
                            "&ids%5B0%5D=3&ids%5B1%5D=4"));
}

void TestServiceClient::queryAppendsToAPathWithQuery()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    // The path already has a question mark, so the fields are attached with an ampersand instead
    // of a second question mark.
    auto f = load.client()->get(QStringLiteral("/list?x=1"), fields({{"a", 2}}));
    QVERIFY(waitFinished(f));
    QCOMPARE(peer.requests.first().path, QStringLiteral("/list"));
    QCOMPARE(peer.requests.first().query, QStringLiteral("x=1&a=2"));
}

void TestServiceClient::multipartPartsInFieldOrder()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    // Five fields give three parts, because a form leaves out both an empty QVariant and an
    // explicit null. This differs from the query string, where an explicit null keeps its key with
    // an empty value.
    const FieldList form = fields({{"baseUrl", peer.base()},
                                   {"username", QStringLiteral("管理员")},
                                   {"skipped", QVariant()},
                                   {"alsoSkipped", QVariant::fromValue(nullptr)},
                                   {"password", "p@ss word"}});
    // The caller's content type has no boundary, and a server cannot split the body without one.
    // The client must therefore send its own header with the boundary in place of this one, which
    // the check on the header's start confirms.
    auto f = load.client()->post(QStringLiteral("/login"), MultipartBody{form},
                                 {{QStringLiteral("Content-Type"), QStringLiteral("multipart/form-data")}});
    QVERIFY(waitFinished(f));
    const PeerRequest &r = peer.requests.first();
    QCOMPARE(r.method, QByteArray("POST"));
    QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const auto parts = r.multipartParts();
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.at(0).first, QStringLiteral("baseUrl"));
    QCOMPARE(parts.at(0).second, peer.base().toUtf8());
    QCOMPARE(parts.at(1).first, QStringLiteral("username"));
    QCOMPARE(QString::fromUtf8(parts.at(1).second), QStringLiteral("管理员"));
    QCOMPARE(parts.at(2).first, QStringLiteral("password"));
    // Form values travel as they are, without percent-encoding, so the at sign and the space
    // arrive unchanged.
    QCOMPARE(parts.at(2).second, QByteArray("p@ss word"));
}

void TestServiceClient::jsonAndTextBodies()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    // The four requests run one after another, each awaited before the next is sent, so their
    // positions in the peer's list are fixed.
    auto a =
        load.client()->put(QStringLiteral("/a"), QJsonValue(QJsonObject{{"name", QStringLiteral("李四")}}));
    QVERIFY(waitFinished(a));
    // The text is JSON with z before a, and it must arrive in just that order. Passing it through
    // a QJsonObject would sort the keys and change the body. JSON is also the content type assumed
    // when the caller gives none.
    auto b = load.client()->post(QStringLiteral("/b"), TextBody{QStringLiteral("{\"z\":1,\"a\":2}")});
    QVERIFY(waitFinished(b));
    // The header name is in lower case on purpose: it still has to replace the default content
    // type, since HTTP header names ignore case. Headers unrelated to the body are passed along as
    // well.
    auto c = load.client()->post(QStringLiteral("/c"), TextBody{QStringLiteral("x=1")},
                                 {{QStringLiteral("content-type"), QStringLiteral("text/plain")},
                                  {QStringLiteral("X-Extra"), QStringLiteral("1")}});
    QVERIFY(waitFinished(c));
    auto d = load.client()->del(QStringLiteral("/d/5"));
    QVERIFY(waitFinished(d));
    QCOMPARE(peer.requests.size(), 4);
    QCOMPARE(peer.requests.at(0).method, QByteArray("PUT"));
    QCOMPARE(peer.requests.at(0).header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(QString::fromUtf8(peer.requests.at(0).body), QStringLiteral("{\"name\":\"李四\"}"));
    QCOMPARE(peer.requests.at(1).body, QByteArray("{\"z\":1,\"a\":2}"));
    QCOMPARE(peer.requests.at(1).header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(peer.requests.at(2).header("Content-Type"), QByteArray("text/plain"));
    QCOMPARE(peer.requests.at(2).header("X-Extra"), QByteArray("1"));
    QCOMPARE(peer.requests.at(3).method, QByteArray("DELETE"));
    QVERIFY(!peer.requests.at(3).hasHeader("Content-Type"));
}

// Every reply the client can get, with what it must deliver and the one message it may show.
void TestServiceClient::envelopeBranches_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("failureKind"); // ServiceFailure::Kind, -1 when it succeeds
    QTest::addColumn<bool>("clearsSession");
    QTest::addColumn<QString>("toast"); // error toast text, empty: none
    QTest::addColumn<QString>("alert"); // alert text under "提示", empty: none

    const int env = ServiceFailure::EnvelopeFailure;
    const int transport = ServiceFailure::TransportFailure;
    const QByteArray json = "application/json";
    const QString unrecognized = QStringLiteral("服务器返回的数据无法识别");
    QTest::newRow("ok") << 200 << json << QByteArray(R"({"code":"ok","message":"","data":{"a":1}})") << true
                        << -1 << false << ""
                        << "";
    // An empty type makes the peer leave the header out. The body must still be read as an
    // envelope and not be taken for a download.
    QTest::newRow("ok without a content type")
        << 200 << QByteArray() << QByteArray(R"({"code":"ok","data":{"a":1}})") << true << -1 << false << ""
        << "";
    // An ordinary refusal by the service shows nothing itself and keeps the session. The caller
    // gets the envelope inside the failure and can decide what to show.
    QTest::newRow("other code as text")
        << 200 << json << QByteArray(R"({"code":"500","message":"bad"})") << false << env << false << ""
        << "";
    QTest::newRow("other code as number")
        << 200 << json << QByteArray(R"({"code":90000,"message":"x"})") << false << env << false << ""
        << "";
    // Code 10000 ends the session like a 401 but reports it with a toast instead of an alert, so
    // no reload is offered. The number and the text form count the same.
    QTest::newRow("10000 number") << 200 << json << QByteArray(R"({"code":10000,"message":"登录已失效"})")
                                  << false << env << true << QStringLiteral("登录已失效") << "";
    QTest::newRow("10000 text") << 200 << json << QByteArray(R"({"code":"10000","message":"会话无效"})")
                                << false << env << true << QStringLiteral("会话无效") << "";
    // The HTTP status is 200 here, so the sign-out is decided by the code in the envelope alone.
    QTest::newRow("401 envelope with message")
        << 200 << json << QByteArray(R"({"code":401,"message":"账号在别处登录"})") << false << env << true
        << "" << QStringLiteral("账号在别处登录");
    // When the envelope has no message, a fixed sentence fills the alert so that it is never
    // blank.
    QTest::newRow("401 envelope text code, no message")
        << 200 << json << QByteArray(R"({"code":"401"})") << false << env << true << ""
        << QStringLiteral("您已被登出，请重新登录！");
    // Replies of some other server than the service: one clear message, nothing changes.
    QTest::newRow("object without code") << 200 << json << QByteArray(R"({"message":"x","data":"t"})")
                                         << false << transport << false << unrecognized << "";
    QTest::newRow("code neither text nor number") << 200 << json << QByteArray(R"({"code":null,"data":"t"})")
                                                  << false << transport << false << unrecognized << "";
    QTest::newRow("JSON list") << 200 << json << QByteArray(R"(["ok"])") << false << transport << false
                               << unrecognized << "";
    QTest::newRow("JSON text") << 200 << json << QByteArray(R"("ok")") << false << transport << false
                               << unrecognized << "";
    QTest::newRow("plain text") << 200 << QByteArray("text/plain") << QByteArray("hello") << false
                                << transport << false << unrecognized << "";
    QTest::newRow("web page") << 200 << QByteArray("text/html; charset=utf-8")
                              << QByteArray("<html>\r\n<body>欢迎</body>\r\n</html>") << false << transport
                              << false << unrecognized << "";
    QTest::newRow("broken JSON") << 200 << json << QByteArray(R"({"code":"ok",)") << false << transport
                                 << false << unrecognized << "";
    QTest::newRow("empty body") << 200 << json << QByteArray() << false << transport << false << unrecognized
                                << "";
    // Binary downloads carry no envelope and are delivered whole, byte for byte.
    QTest::newRow("binary download") << 200 << QByteArray("application/octet-stream")
                                     << QByteArray("\x89PNG\r\n\x00\xff\xfe", 9) << true << -1 << false << ""
                                     << "";
    // The length is given explicitly because the data starts with a zero byte; without it
    // QByteArray would stop there and the body would be empty.
    QTest::newRow("picture") << 200 << QByteArray("image/png") << QByteArray("\x00\x01\x02", 3) << true << -1
                             << false << ""
                             << "";
    // For an HTTP error the message in a JSON body is preferred. The two rows after this one show
    // the fallback, which names the status code.
    QTest::newRow("HTTP 500 with message")
        << 500 << json << QByteArray(R"({"message":"服务器内部错误"})") << false << transport << false
        << QStringLiteral("服务器内部错误") << "";
    QTest::newRow("HTTP 404 without body") << 404 << json << QByteArray() << false << transport << false
                                           << QStringLiteral("Request failed with status code 404") << "";
    QTest::newRow("HTTP 502 non-JSON body")
        << 502 << QByteArray("text/html") << QByteArray("<html>") << false << transport << false
        << QStringLiteral("Request failed with status code 502") << "";
    // A 401 status signs out just as a 401 code does, but the failure stays a transport failure
    // because there was no envelope to judge.
    QTest::newRow("HTTP 401 without body") << 401 << json << QByteArray() << false << transport << true << ""
                                           << QStringLiteral("您已被登出，请重新登录！");
    QTest::newRow("HTTP 401 with message") << 401 << json << QByteArray(R"({"message":"令牌过期"})") << false
                                           << transport << true << "" << QStringLiteral("令牌过期");
}

void TestServiceClient::envelopeBranches()
{
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(bool, succeeds);
    QFETCH(int, failureKind);
    QFETCH(bool, clearsSession);
    QFETCH(QString, toast);
    QFETCH(QString, alert);

    // The reply is put together by hand so that the status, the type and the exact bytes are under
    // the row's control. Content-Length is taken from the body, so an empty body is a complete
    // reply and not one that is still awaited.
    RawPeer peer([status, type, body](QTcpSocket *socket) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
        if (!type.isEmpty())
            head += "Content-Type: " + type + "\r\n";
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head + body);
    });
    LoadFixture load(peer.base());
    // Both the token and the user info are stored beforehand, so that clearing them, or leaving
    // them alone, can be seen afterwards.
    load.session()->setToken(QStringLiteral("t"));
    load.session()->set(QStringLiteral("userInfo"), QJsonObject{{"username", "x"}});
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    QSignalSpy alerts(load.notifier(), &Notifier::alertRequested);
    QSignalSpy reloads(load.client(), &ServiceClient::reloadRequested);

    auto f = load.client()->get(QStringLiteral("/op"));
    QVERIFY(waitFinished(f));
    const auto failure = failureOf(f);
    QCOMPARE(!failure.has_value(), succeeds);
    if (succeeds) {
        const Envelope e = f.result();
        // A download fills bytes and leaves raw empty; an envelope fills raw, code and data.
        if (ServiceClient::isBinaryContentType(type)) {
            QVERIFY(e.raw.isEmpty());
            QCOMPARE(e.bytes, body);
        } else {
            QCOMPARE(e.raw, QJsonDocument::fromJson(body).object());
            QCOMPARE(e.data, QJsonValue(QJsonObject{{"a", 1}}));
            QCOMPARE(e.code, QJsonValue(QStringLiteral("ok")));
        }
    } else {
        QCOMPARE(int(failure->kind()), failureKind);
        // An envelope failure carries the parsed reply for the caller. A transport failure carries
        // the HTTP status, which is 200 for the replies that arrived properly but could not be
        // recognized.
        if (failureKind == ServiceFailure::EnvelopeFailure)
            QCOMPARE(failure->envelope().raw, QJsonDocument::fromJson(body).object());
        else
            QCOMPARE(failure->httpStatus(), status);
        if (toast == QLatin1String("服务器返回的数据无法识别"))
            QCOMPARE(failure->transportText(), toast);
    }

    // Token and user info go together: a sign-out removes both and any other outcome keeps both.
    QCOMPARE(!load.session()->token().has_value(), clearsSession);
    QCOMPARE(!load.session()->get(QStringLiteral("userInfo")).has_value(), clearsSession);

    // Toasts and alerts are added up, so showing the same failure in both ways would fail here, as
    // would showing one of them twice.
    QCOMPARE(toasts.size() + alerts.size(), (toast.isEmpty() && alert.isEmpty()) ? 0 : 1);
    if (!toast.isEmpty()) {
        QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Error);
        QCOMPARE(toasts.first().at(1).toString(), toast);
    }
    if (!alert.isEmpty()) {
        QCOMPARE(alerts.first().at(1).toString(), QStringLiteral("提示"));
        QCOMPARE(alerts.first().at(2).toString(), alert);
    }
    QCoreApplication::sendPostedEvents(); // nothing queued to run later either
    QCOMPARE(reloads.size(), 0);          // never without the operator's answer
}

void TestServiceClient::signOutAlertReloadsOnlyWhenConfirmed()
{
    ServicePeer peer;
    peer.answerJson(envelope(401));
    LoadFixture load(peer.base());
    QSignalSpy alerts(load.notifier(), &Notifier::alertRequested);
    // This spy watches the context rather than the client, so the reload request must also be
    // passed on from one to the other.
    QSignalSpy reloads(load.context(), &AppContext::reloadRequested);

    auto closed = load.client()->get(QStringLiteral("/a"));
    QVERIFY(waitFinished(closed));
    QCOMPARE(alerts.size(), 1);
    // The first signal argument is the number that resolve needs to answer this alert. Taking the
    // entry out of the spy lets the next size check count only the new alert.
    load.notifier()->resolve(alerts.takeFirst().at(0).toInt(), false); // closed with the close mark
    QCOMPARE(reloads.size(), 0);

    // Once the first alert has been answered, another 401 must raise a fresh one; an answer of no
    // does not silence later sign-outs.
    auto confirmed = load.client()->get(QStringLiteral("/b"));
    QVERIFY(waitFinished(confirmed));
    QCOMPARE(alerts.size(), 1);
    load.notifier()->resolve(alerts.takeFirst().at(0).toInt(), true); // "确定"
    QCOMPARE(reloads.size(), 1);
}

void TestServiceClient::concurrentSignOutsShowOneAlert()
{
    ServicePeer peer;
    peer.answerJson(envelope(401, QStringLiteral("已登出")));
    LoadFixture load(peer.base());
    QSignalSpy alerts(load.notifier(), &Notifier::alertRequested);
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    auto a = load.client()->get(QStringLiteral("/a"));
    // The second request is sent before the first is awaited, and the alert is never answered. The
    // later 401 therefore meets an alert that is still open and must join it, although both
    // futures still fail.
    auto b = load.client()->get(QStringLiteral("/b"));
    QVERIFY(waitFinished(a));
    QVERIFY(waitFinished(b));
    QVERIFY(failureOf(a) && failureOf(b));
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(toasts.size(), 0);
}

void TestServiceClient::timeoutNamesTheDefault_data()
{
    QTest::addColumn<QByteArray>("head");     // written at once
    QTest::addColumn<QByteArray>("trickled"); // then one byte at a time, for as long as it lasts

    QTest::newRow("no answer at all") << QByteArray() << QByteArray();
    QTest::newRow("header block trickles") << QByteArray("HTTP/1.1 200 OK\r\n")
                                           << QByteArray("X-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n");
    // The announced length is far greater than the bytes trickled, so the reply can never complete
    // and only the deadline can end it.
    QTest::newRow("body trickles") << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                                 "Content-Length: 100000\r\n\r\n")
                                   << QByteArray(R"({"code":"ok","data":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa)");
}

// The deadline counts from sending, however busy the peer keeps the connection.
void TestServiceClient::timeoutNamesTheDefault()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, trickled);
    // The peer's handler writes to this counter through a pointer. It is declared before the peer
    // so that it is destroyed after it.
    int written = 0;
    RawPeer peer([&](QTcpSocket *socket) {
        socket->write(head);
        if (!trickled.isEmpty())
            RawPeer::trickle(socket, trickled, 20, &written);
    });
    LoadFixture load(peer.base());
    load.session()->setToken(QStringLiteral("t"));
    // The shorter limit only keeps the test quick. The message still names the default, so a
    // request ended after 600 ms reports 60000ms.
    load.client()->setTimeoutMs(600);
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    QSignalSpy alerts(load.notifier(), &Notifier::alertRequested);
    auto f = load.client()->get(QStringLiteral("/slow"));
    QVERIFY(waitFinished(f, 20000));
    // Bytes must really have kept arriving; otherwise a timer that restarts on activity would pass
    // this test too.
    if (!trickled.isEmpty())
        QVERIFY2(written > 3, "the peer kept the connection busy until the end");
    const auto failure = failureOf(f);
    QVERIFY(failure);
    QCOMPARE(failure->kind(), ServiceFailure::TransportFailure);
    QCOMPARE(failure->transportText(), QStringLiteral("timeout of 60000ms exceeded"));
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("timeout of 60000ms exceeded"));
    QCOMPARE(alerts.size(), 0);
    QCOMPARE(load.client()->inFlight(), 0);
    // A timeout says nothing about the session, so the token stays.
    QVERIFY(load.session()->token().has_value());
}

void TestServiceClient::oversizedReplyIsDropped_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("bodySize");
    QTest::addColumn<bool>("succeeds");

    const qint64 cap = ServiceClient::MaxReplyBytes;
    // One byte over the cap is the smallest length to be refused. No body follows and the
    // connection stays open, so the client has to decide from the header alone; waiting for data
    // would end in the timeout message instead.
    QTest::newRow("announced length over the cap")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(cap + 1) + "\r\n\r\n")
        << qint64(0) << false;
    // Without a length the end of the body is marked by closing the connection, so the size can
    // only be found by counting what arrives. This body passes the cap by 512 KiB.
    QTest::newRow("no length, body runs over the cap")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n")
        << cap + 512 * 1024 << false;
    // A missing length alone is no reason to refuse: half the cap must come through whole.
    QTest::newRow("no length, large body within the cap")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n")
        << cap / 2 << true;
}

void TestServiceClient::oversizedReplyIsDropped()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, bodySize);
    QFETCH(bool, succeeds);
    RawPeer peer([&](QTcpSocket *socket) {
        socket->write(head);
        if (bodySize == 0)
            return;
        // An envelope padded with spaces up to the size asked for.
        const QByteArray open = R"({"code":"ok","data":"x")";
        // The padding is the wanted size less the opening text and the closing brace. The opening
        // is 23 bytes, so a body of 1000 would get 976 spaces and come to exactly 1000. Spaces
        // between JSON tokens are legal, so the envelope stays valid at any size.
        socket->write(open + QByteArray(bodySize - open.size() - 1, ' ') + "}");
        socket->disconnectFromHost();
    });
    LoadFixture load(peer.base());
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    // The expected warning has to be announced before the request that causes it. Qt Test also
    // fails the test if the warning never comes, so this checks the logging as well.
    if (!succeeds)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("exceeds .* bytes; dropped")));
    auto f = load.client()->get(QStringLiteral("/big"));
    QVERIFY(waitFinished(f, 20000));
    const auto failure = failureOf(f);
    QCOMPARE(!failure.has_value(), succeeds);
    if (succeeds) {
        QCOMPARE(f.result().data, QJsonValue(QStringLiteral("x")));
        QCOMPARE(toasts.size(), 0);
    } else {
        QCOMPARE(failure->transportText(), QStringLiteral("服务器返回的数据无法识别"));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("服务器返回的数据无法识别"));
    }
    QCOMPARE(load.client()->inFlight(), 0);
}

void TestServiceClient::sessionRefusedSignsOutLikeA401()
{
    // No peer is needed, because the refusal is reported by a direct call and not by a reply.
    LoadFixture load;
    load.session()->setToken(QStringLiteral("t"));
    load.session()->set(QStringLiteral("userInfo"), QJsonObject{{"username", "x"}});
    QSignalSpy alerts(load.notifier(), &Notifier::alertRequested);
    QSignalSpy reloads(load.client(), &ServiceClient::reloadRequested);
    load.client()->sessionRefused();
    load.client()->sessionRefused(); // a second refusal while the alert is up asks nothing more
    QVERIFY(!load.session()->token().has_value());
    QVERIFY(!load.session()->get(QStringLiteral("userInfo")).has_value());
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first().at(1).toString(), QStringLiteral("提示"));
    QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("您已被登出，请重新登录！"));
    load.notifier()->resolve(alerts.first().at(0).toInt(), true);
    // Two refusals led to one alert, so a single answer gives a single reload.
    QCOMPARE(reloads.size(), 1);
}

void TestServiceClient::refusedConnectionIsNetworkError()
{
    QString base;
    {
        // The peer exists only to obtain a port that was free a moment ago. Destroying it at the
        // end of the block makes the connection attempt below be refused at once instead of
        // running into the timeout.
        auto peer = std::make_unique<ServicePeer>();
        QVERIFY(peer->isListening());
        base = peer->base();
    } // closed: nobody listens on that port any more
    LoadFixture load(base);
    load.session()->setToken(QStringLiteral("t"));
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    auto f = load.client()->get(QStringLiteral("/x"));
    QVERIFY(waitFinished(f));
    const auto failure = failureOf(f);
    QVERIFY(failure);
    QCOMPARE(failure->transportText(), QStringLiteral("Network Error"));
    // Zero stands for no HTTP reply at all, which sets this case apart from a server that answered
    // with an error status.
    QCOMPARE(failure->httpStatus(), 0);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("Network Error"));
    QVERIFY(load.session()->token().has_value()); // a lost connection does not sign out
}

void TestServiceClient::abortAllIsSilent()
{
    ServicePeer peer;
    // Replies are held back so that both requests are still open when they are aborted.
    peer.holdReplies();
    LoadFixture load(peer.base());
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    QSignalSpy alerts(load.notifier(), &Notifier::alertRequested);
    auto a = load.client()->get(QStringLiteral("/a"));
    auto b = load.client()->post(QStringLiteral("/b"), QJsonValue(QJsonObject{{"x", 1}}));
    // Both requests must have reached the peer first; otherwise the abort could hit requests that
    // were not yet sent and prove less.
    QTRY_COMPARE(peer.requests.size(), 2);
    QCOMPARE(load.client()->inFlight(), 2);
    load.client()->abortAll();
    // The futures are checked without running the event loop in between, so abortAll must finish
    // them before it returns. They end with a failure, so code waiting on them is not left
    // hanging.
    QVERIFY(a.isFinished() && b.isFinished());
    QVERIFY(failureOf(a) && failureOf(b));
    QCOMPARE(load.client()->inFlight(), 0);
    QCoreApplication::sendPostedEvents(); // nothing queued to run later either
    QCOMPARE(toasts.size(), 0);
    QCOMPARE(alerts.size(), 0);
}

// The sockets and timers need an event loop but no display, so a QCoreApplication is enough. The
// moc output is included below because the Q_OBJECT class is declared in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_serviceclient.moc"
