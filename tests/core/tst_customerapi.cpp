// The resident service calls as a real local server receives them.
#include "customerapi.h"
#include "loadbuilder.h"
#include "servicepeer.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <appcontext.h>
#include <localstore.h>
#include <sessionstore.h>
#include <storecontainer.h>
#include <systeminfostore.h>

namespace {

// One client set up against a local server. Members are destroyed in reverse order, so the peer
// goes first, then the context, and only then the stores whose addresses the context was built
// with.
struct Fixture
{
    QTemporaryDir dir;
    SessionStore session;
    std::unique_ptr<LocalStore> local;
    std::unique_ptr<AppContext> context;
    ServicePeer peer;

    Fixture()
    {
        local = std::make_unique<LocalStore>(dir.filePath("local.json"));
        context = LoadBuilder::build({local.get(), &session, nullptr});
        // The client must point at the peer before the first call, since the peer's address is
        // known only once it has been constructed.
        context->stores()->systemInfo()->setBaseApiUrl(peer.base());
        session.setToken("token-1");
    }
    // Each call returns a new CustomerApi over the context's one client. Some tests start a
    // request on such a temporary, which is gone before the answer arrives, so a pending request
    // must not depend on the CustomerApi object.
    CustomerApi api() const { return CustomerApi(context->client()); }
};

// Waits while the event loop keeps running, so that network events are still handled; blocking on
// the future would hold them up. After five seconds without an answer it returns false, and the
// caller's QVERIFY fails.
bool finish(QFuture<Envelope> future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 5000);
}

// Left unescaped, the & would start a new query parameter and the # would end the URL's path or
// query. The space and the Chinese characters need percent-encoding as well.
const QString Awkward = QStringLiteral("床&位 #1 王");

} // namespace

// Each test function builds its own Fixture, so the requests recorded by one are not seen by the
// next.
class TestCustomerApi : public QObject
{
    Q_OBJECT
  private slots:
    void requests_data();
    void requests();
    void savedRecordKeepsEveryField();
    void newResidentIsPostedWithEmptyId();
    void emptySleepListIsNoFailure();
};

// The operation text selects the branch in requests() that makes the call; the other columns
// describe what the server must have received. A new row therefore needs a matching branch there,
// with the same arguments.
void TestCustomerApi::requests_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");       // decoded, as the service reads it
    QTest::addColumn<QStringList>("keys");   // query keys in order
    QTest::addColumn<QStringList>("values"); // decoded query values in the same order

    // A default PageQuery asks for page 1 with 30 records, and the empty search text is still sent
    // as a parameter.
    QTest::newRow("first page of the board")
        << "getPage" << QByteArray("GET") << "/bus/customer"
        << QStringList{"search_name", "pageNum", "pageSize"} << QStringList{"", "1", "30"};
    QTest::newRow("search text with & # space and Chinese")
        << "getPageSearch" << QByteArray("GET") << "/bus/customer"
        << QStringList{"search_name", "pageNum", "pageSize"} << QStringList{Awkward, "3", "50"};
    QTest::newRow("alarm feed") << "getPageAlarm" << QByteArray("GET") << "/bus/customer/getAlarm"
                                << QStringList{"pageNum", "pageSize"} << QStringList{"2", "20"};
    QTest::newRow("by numeric id") << "getById" << QByteArray("GET") << "/bus/customer/42" << QStringList{}
                                   << QStringList{};
    // The id must arrive whole as the last path segment: an unescaped # would cut it off after
    // "床&位 ".
    QTest::newRow("by awkward id, one segment")
        << "getByIdText" << QByteArray("GET") << "/bus/customer/" + Awkward << QStringList{} << QStringList{};
    QTest::newRow("sleep sessions") << "getSleep05Data" << QByteArray("GET") << "/bus/customer/getSleep05Data"
                                    << QStringList{"deviceCode"} << QStringList{Awkward};
    // The & inside the device code must stay part of its value, or the server would see a fourth
    // key named "1".
    QTest::newRow("vital signs") << "getSleep04Data" << QByteArray("GET") << "/bus/customer/getSleep04Data"
                                 << QStringList{"deviceCode", "begin", "end"}
                                 << QStringList{"D&1", "2024-05-01 00:00:00", "2024-05-02 23:59:59"};
    QTest::newRow("delete") << "deleteById" << QByteArray("DELETE") << "/bus/customer/" + Awkward
                            << QStringList{} << QStringList{};
    QTest::newRow("save alarm") << "saveAlarm" << QByteArray("POST") << "/bus/customer/saveAlarm"
                                << QStringList{} << QStringList{};
    // This PUT carries its arguments in the query and has no body.
    QTest::newRow("next alarm time") << "updateNextAlarmTime" << QByteArray("PUT")
                                     << "/bus/customer/updateNextAlarmTime" << QStringList{"id", "minute"}
                                     << QStringList{"7 #", "15"};
}

void TestCustomerApi::requests()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    Fixture f;
    const CustomerApi api = f.api();
    // If no branch matches the operation, no request is sent, and the row fails at the latest on
    // the request count.
    QFuture<Envelope> future;
    if (operation == "getPage")
        future = api.getPage(PageQuery{});
    else if (operation == "getPageSearch")
        future = api.getPage(PageQuery{Awkward, 3, 50});
    else if (operation == "getPageAlarm")
        future = api.getPageAlarm(2, 20);
    else if (operation == "getById")
        future = api.getById(42);
    else if (operation == "getByIdText")
        future = api.getById(Awkward);
    else if (operation == "getSleep05Data")
        future = api.getSleep05Data(Awkward);
    else if (operation == "getSleep04Data")
        future = api.getSleep04Data("D&1", "2024-05-01 00:00:00", "2024-05-02 23:59:59");
    else if (operation == "deleteById")
        future = api.deleteById(Awkward);
    else if (operation == "saveAlarm")
        future = api.saveAlarm({{"customerId", 7}, {"content", "测试"}});
    else if (operation == "updateNextAlarmTime")
        future = api.updateNextAlarmTime("7 #", 15);
    QVERIFY(finish(future));
    // Exactly one request may go out; a repeated or additional call fails here.
    QCOMPARE(f.peer.requests.size(), 1);
    const PeerRequest r = f.peer.requests.first();
    QCOMPARE(r.method, method);
    QCOMPARE(r.path, path);
    // Comparing the whole list fixes the order of the keys and also rules out extra ones.
    QCOMPARE(r.queryKeys(), keys);
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(r.queryValue(keys.at(i)), values.at(i));
    // A space travels as %20, never as "+".
    QVERIFY(!r.query.contains('+'));
    // The path compared above is decoded and may hold spaces; on the wire they must be escaped.
    QVERIFY(!r.encodedPath.contains(' '));
    // Bodies are compared as parsed objects, so key order and white space do not matter.
    // Operations other than saveAlarm must send no body at all.
    if (operation == "saveAlarm")
        QCOMPARE(QJsonDocument::fromJson(r.body).object(),
                 QJsonObject({{"customerId", 7}, {"content", "测试"}}));
    else
        QVERIFY(r.body.isEmpty());
    QVERIFY(future.result().isOk());
}

// Loads a record and saves it unchanged. The server must get back exactly what it delivered,
// including fields the program may not know.
void TestCustomerApi::savedRecordKeepsEveryField()
{
    Fixture f;
    // The record mixes null, empty text, numbers, nested limits and an array of mixed types, since
    // these are easily lost or converted on the way through a typed structure.
    const QJsonObject stored = QJsonDocument::fromJson(R"({
        "id": 42, "name": "王芳", "sex": 1, "status": "zc", "mobile": "", "deviceCode": "D1",
        "roomCode": "101", "bedCode": "3", "birthday": null, "age": "",
        "noonSleepBeginTime": "12:00", "noonSleepEndTime": "14:00",
        "nightSleepBeginTime": "22:00", "nightSleepEndTime": "06:00",
        "breathInterval": 30, "heartInterval": 30,
        "heartRateLimit": {"max": 120, "min": 50}, "breathLimit": {"max": 30, "min": 8},
        "leaveBedLimit": {"max": 30, "min": 10}, "leaveBedInterval": {"max": 20, "min": 5},
        "bedAlarmStatus": 0, "networkStatus": "online",
        "monitor": {"heartRate": 72, "breathRate": 16, "motionStatus": 1, "sampledAt": "t"},
        "nurseNote": {"text": "夜间巡视", "tags": ["a", 1]}, "createTime": "2024-01-01 08:00:00"
    })")
                                   .object();
    // The same answer serves both the load and the save. The handler refers to the local record,
    // so both requests have to finish within this function.
    f.peer.handler = [&](const PeerRequest &) { return ServicePeer::ok(stored); };
    const CustomerApi api = f.api();
    QFuture<Envelope> loaded = api.getById(42);
    QVERIFY(finish(loaded));
    const QJsonObject record = loaded.result().data.toObject();
    QFuture<Envelope> saved = api.save(record, HttpMethodEnum::PUT);
    QVERIFY(finish(saved));
    QCOMPARE(f.peer.requests.size(), 2);
    // Index 0 is the GET that loaded the record; the PUT comes second.
    const PeerRequest put = f.peer.requests.at(1);
    QCOMPARE(put.method, QByteArray("PUT"));
    // The id is not part of the path when saving; it travels only in the body.
    QCOMPARE(put.path, "/bus/customer");
    // Only the start is compared, so a charset parameter may follow.
    QVERIFY(put.header("Content-Type").startsWith("application/json"));
    // A dropped null, an added default or a number turned into text would each make the objects
    // differ.
    QCOMPARE(QJsonDocument::fromJson(put.body).object(), stored);
}

// A new record goes to the same path as a changed one, with the method alone telling them apart.
// Its empty id must be sent as it is, neither removed nor replaced by null.
void TestCustomerApi::newResidentIsPostedWithEmptyId()
{
    Fixture f;
    const QJsonObject record{
        {"id", ""}, {"name", "新住户"}, {"heartRateLimit", QJsonObject{{"max", 100}, {"min", 60}}}};
    QVERIFY(finish(f.api().save(record, HttpMethodEnum::POST)));
    const PeerRequest post = f.peer.requests.first();
    QCOMPARE(post.method, QByteArray("POST"));
    QCOMPARE(post.path, "/bus/customer");
    QCOMPARE(QJsonDocument::fromJson(post.body).object(), record);
}

// A device without sleep sessions is answered with an empty array, which must count as success
// with no entries and not as missing data.
void TestCustomerApi::emptySleepListIsNoFailure()
{
    Fixture f;
    f.peer.handler = [](const PeerRequest &) { return ServicePeer::ok(QJsonArray{}); };
    QFuture<Envelope> sessions = f.api().getSleep05Data("D9");
    QVERIFY(finish(sessions));
    QVERIFY(sessions.result().isOk());
    QVERIFY(sessions.result().data.toArray().isEmpty());
}

// Runs with a QCoreApplication, which provides the event loop the network needs without requiring
// a display.
QTEST_GUILESS_MAIN(TestCustomerApi)
#include "tst_customerapi.moc"
