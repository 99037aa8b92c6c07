// The simulator through its real HTTP and WebSocket interfaces: a mattress-sim process per scenario,
// driven with QNetworkAccessManager and QWebSocket.

#include "simpeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>

namespace {

const QJsonValue Ok(QStringLiteral("ok"));
const QJsonValue BadRequest(QStringLiteral("400"));
const QJsonValue NotFound(QStringLiteral("404"));

/// A live-channel client that keeps every message it receives.
class LiveClient : public QObject
{
  public:
    LiveClient()
    {
        connect(&socket, &QWebSocket::textMessageReceived, this,
                [this](const QString &m) { messages.append(m); });
        connect(&socket, &QWebSocket::connected, this, [this] { connected = true; });
        connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                [this] { failed = true; });
        connect(&socket, &QWebSocket::disconnected, this, [this] {
            closed = true;
            closeCode = socket.closeCode();
        });
    }

    void open(const QString &url, const QByteArray &token = {})
    {
        QNetworkRequest request{QUrl(url)};
        if (!token.isEmpty())
            request.setRawHeader("lh-token", token);
        socket.open(request);
    }

    /// The messages that parse as JSON objects.
    QList<QJsonObject> objects() const
    {
        QList<QJsonObject> list;
        for (const QString &m : messages) {
            const QJsonDocument doc = QJsonDocument::fromJson(m.toUtf8());
            if (doc.isObject())
                list.append(doc.object());
        }
        return list;
    }

    /// Residents named by the valid messages received so far.
    QSet<int> customerIds() const
    {
        QSet<int> ids;
        for (const QJsonObject &m : objects()) {
            const int id = m.value(QLatin1String("customer")).toObject().value(QLatin1String("id")).toInt();
            if (id > 0)
                ids.insert(id);
        }
        return ids;
    }

    QWebSocket socket;
    QStringList messages;
    bool connected = false;
    bool failed = false;
    bool closed = false;
    int closeCode = 0;
};

QJsonObject validResident(const QString &name)
{
    return QJsonObject{
        {QStringLiteral("id"), QString()},
        {QStringLiteral("name"), name},
        {QStringLiteral("sex"), 1},
        {QStringLiteral("status"), QStringLiteral("yb")},
        {QStringLiteral("mobile"), QString()},
        {QStringLiteral("deviceCode"), QStringLiteral("TEST-&# 设备")},
        {QStringLiteral("roomCode"), QStringLiteral("909")},
        {QStringLiteral("bedCode"), QStringLiteral("3")},
        {QStringLiteral("birthday"), QJsonValue::Null},
        {QStringLiteral("age"), 0},
        {QStringLiteral("noonSleepBeginTime"), QStringLiteral("12:00")},
        {QStringLiteral("noonSleepEndTime"), QStringLiteral("14:00")},
        {QStringLiteral("nightSleepBeginTime"), QStringLiteral("22:00")},
        {QStringLiteral("nightSleepEndTime"), QStringLiteral("07:00")},
        {QStringLiteral("breathInterval"), 30},
        {QStringLiteral("heartInterval"), 30},
        {QStringLiteral("heartRateLimit"),
         QJsonObject{{QStringLiteral("max"), 130}, {QStringLiteral("min"), 50}}},
        {QStringLiteral("breathLimit"),
         QJsonObject{{QStringLiteral("max"), 40}, {QStringLiteral("min"), 12}}},
        {QStringLiteral("leaveBedLimit"),
         QJsonObject{{QStringLiteral("max"), 30}, {QStringLiteral("min"), 15}}},
        {QStringLiteral("leaveBedInterval"),
         QJsonObject{{QStringLiteral("max"), 15}, {QStringLiteral("min"), 8}}},
    };
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

/// Encrypts with the openssl command line (an encryptor independent of the simulator); Base64 result.
QString opensslEncrypt(const QByteArray &plain)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("pkeyutl"), QStringLiteral("-encrypt"), QStringLiteral("-pubin"),
                   QStringLiteral("-inkey"), QStringLiteral(MATTRESS_SIM_PUBLIC_KEY),
                   QStringLiteral("-pkeyopt"), QStringLiteral("rsa_padding_mode:pkcs1")});
    if (!openssl.waitForStarted(10000))
        return {};
    openssl.write(plain);
    openssl.closeWriteChannel();
    openssl.waitForFinished(10000);
    const QByteArray cipher = openssl.readAllStandardOutput();
    return cipher.size() == 256 ? QString::fromLatin1(cipher.toBase64()) : QString();
}

} // namespace

class TestSimService : public QObject
{
    Q_OBJECT

  private:
    SimPeer m_sim;
    QByteArray m_token; ///< the operator's

    QList<QJsonObject> allResidents()
    {
        const HttpResult r =
            m_sim.get(QStringLiteral("/bus/customer?search_name=&pageNum=1&pageSize=1000"), m_token);
        QList<QJsonObject> list;
        for (const QJsonValue &v : r.data().toObject().value(QLatin1String("records")).toArray())
            list.append(v.toObject());
        return list;
    }

    int residentTotal()
    {
        return m_sim.get(QStringLiteral("/bus/customer?pageNum=1&pageSize=1"), m_token)
            .data()
            .toObject()
            .value(QLatin1String("total"))
            .toInt(-1);
    }

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_sim.start({QStringLiteral("--interval"), QStringLiteral("0"), QStringLiteral("--seed"),
                              QStringLiteral("7")},
                             &error),
                 qPrintable(error));
        m_token = m_sim.operatorToken();
        QVERIFY(!m_token.isEmpty());
    }

    void printsAddressAndAccounts()
    {
        QTRY_VERIFY(m_sim.output().contains(QStringLiteral("accounts")));
        const QString out = m_sim.output();
        QVERIFY(out.contains(QStringLiteral("admin / (set by --admin-password)")));
        QVERIFY(!out.contains(QLatin1String(SimPeer::AdminPassword)));
        QVERIFY(out.contains(QStringLiteral("ROLE_ADMIN")));
    }

    void signInAndTokens()
    {
        const HttpResult good =
            m_sim.form("POST", QStringLiteral("/login"),
                       {{QStringLiteral("baseUrl"), QStringLiteral("http://127.0.0.1")},
                        {QStringLiteral("username"), QStringLiteral("admin")},
                        {QStringLiteral("password"), QString::fromLatin1(SimPeer::AdminPassword)}});
        QVERIFY(good.isOk());
        const QByteArray token = good.data().toString().toLatin1();
        QCOMPARE(token.size(), 32);
        QVERIFY(token != m_sim.signIn(QStringLiteral("admin"), QString::fromLatin1(SimPeer::AdminPassword)));

        const HttpResult wrong = m_sim.form("POST", QStringLiteral("/login"),
                                            {{QStringLiteral("username"), QStringLiteral("admin")},
                                             {QStringLiteral("password"), QStringLiteral("nope")}});
        QCOMPARE(wrong.status, 200);
        QCOMPARE(wrong.code(), BadRequest);
        QVERIFY(wrong.data().isNull());

        for (const QByteArray &bad : {QByteArray(), QByteArray("0123456789abcdef0123456789abcdef")}) {
            const HttpResult r = m_sim.get(QStringLiteral("/rest/system/user/me"), bad);
            QCOMPARE(r.status, 200);
            QCOMPARE(r.code(), QJsonValue(10000));
            QVERIFY(r.message().contains(QStringLiteral("登录")));
        }

        const HttpResult me = m_sim.get(QStringLiteral("/rest/system/user/me"), token);
        QVERIFY(me.isOk());
        const QJsonObject user = me.data().toObject();
        QCOMPARE(user.value(QLatin1String("userId")).toInt(), 1);
        QCOMPARE(user.value(QLatin1String("nickname")).toString(), QStringLiteral("系统管理员"));
        QVERIFY(user.value(QLatin1String("photo")).isString());
        QCOMPARE(user.value(QLatin1String("roles")).toArray(),
                 QJsonArray({QStringLiteral("ROLE_ADMIN"), QStringLiteral("ROLE_CUSTOMER")}));
        QVERIFY(!user.value(QLatin1String("permissions")).toArray().isEmpty());

        QVERIFY(m_sim.get(QStringLiteral("/rest/system/user/logout"), token).isOk());
        QCOMPARE(m_sim.get(QStringLiteral("/rest/system/user/me"), token).code(), QJsonValue(10000));
    }

    void pagingArithmetic_data()
    {
        QTest::addColumn<int>("pageNum");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::newRow("first of 30") << 1 << 30 << 30 << 2;
        QTest::newRow("second of 30") << 2 << 30 << 10 << 2;
        QTest::newRow("beyond the end") << 3 << 30 << 0 << 2;
        QTest::newRow("all in one") << 1 << 100 << 40 << 1;
        QTest::newRow("uneven last") << 4 << 12 << 4 << 4;
        QTest::newRow("one per page") << 40 << 1 << 1 << 40;
    }

    void pagingArithmetic()
    {
        QFETCH(int, pageNum);
        QFETCH(int, pageSize);
        QFETCH(int, records);
        QFETCH(int, pages);
        const HttpResult r = m_sim.get(
            QStringLiteral("/bus/customer?search_name=&pageNum=%1&pageSize=%2").arg(pageNum).arg(pageSize),
            m_token);
        QVERIFY(r.isOk());
        const QJsonObject page = r.data().toObject();
        QCOMPARE(page.value(QLatin1String("total")).toInt(), 40);
        QCOMPARE(page.value(QLatin1String("records")).toArray().size(), records);
        QCOMPARE(page.value(QLatin1String("pages")).toInt(), pages);
        QCOMPARE(page.value(QLatin1String("current")).toInt(), pageNum);
        QCOMPARE(page.value(QLatin1String("size")).toInt(), pageSize);
        const QJsonArray list = page.value(QLatin1String("records")).toArray();
        if (!list.isEmpty())
            QCOMPARE(list.first().toObject().value(QLatin1String("id")).toInt(),
                     (pageNum - 1) * pageSize + 1);
    }

    void pagesCoverEveryResidentOnce()
    {
        QSet<int> seen;
        for (int page = 1; page <= 6; ++page) {
            const HttpResult r =
                m_sim.get(QStringLiteral("/bus/customer?pageNum=%1&pageSize=7").arg(page), m_token);
            for (const QJsonValue &v : r.data().toObject().value(QLatin1String("records")).toArray()) {
                const QJsonObject c = v.toObject();
                QVERIFY(!seen.contains(c.value(QLatin1String("id")).toInt()));
                seen.insert(c.value(QLatin1String("id")).toInt());
                QVERIFY(c.value(QLatin1String("bedAlarmStatus")).isDouble());
                QVERIFY(c.value(QLatin1String("networkStatus")).isString());
                QVERIFY(c.value(QLatin1String("monitor")).toObject().contains(QLatin1String("heartRate")));
            }
        }
        QCOMPARE(seen.size(), 40);
    }

    void badPaging_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("text page") << QStringLiteral("pageNum=abc&pageSize=10");
        QTest::newRow("page 0") << QStringLiteral("pageNum=0&pageSize=10");
        QTest::newRow("fraction") << QStringLiteral("pageNum=1.5&pageSize=10");
        QTest::newRow("negative size") << QStringLiteral("pageNum=1&pageSize=-1");
        QTest::newRow("huge size") << QStringLiteral("pageNum=1&pageSize=100000");
    }

    void badPaging()
    {
        QFETCH(QString, query);
        for (const QString &path : {QStringLiteral("/bus/customer"), QStringLiteral("/bus/customer/getAlarm"),
                                    QStringLiteral("/rest/system/user")}) {
            const HttpResult r = m_sim.get(path + QLatin1Char('?') + query, m_sim.adminToken());
            QCOMPARE(r.status, 200);
            QCOMPARE(r.code(), BadRequest);
            QVERIFY(r.message().contains(QStringLiteral("page")));
        }
    }

    void searchByChineseName()
    {
        const QList<QJsonObject> all = allResidents();
        QCOMPARE(all.size(), 40);
        const QString fullName = all.at(5).value(QLatin1String("name")).toString();
        const QString surname = fullName.left(1);
        int expected = 0;
        for (const QJsonObject &c : all)
            expected += c.value(QLatin1String("name")).toString().contains(surname) ? 1 : 0;
        QVERIFY(expected >= 1);

        const HttpResult r = m_sim.get(
            QStringLiteral("/bus/customer?search_name=%1&pageNum=1&pageSize=100").arg(encoded(surname)),
            m_token);
        QVERIFY(r.isOk());
        QCOMPARE(r.data().toObject().value(QLatin1String("total")).toInt(), expected);
        for (const QJsonValue &v : r.data().toObject().value(QLatin1String("records")).toArray())
            QVERIFY(v.toObject().value(QLatin1String("name")).toString().contains(surname));

        const HttpResult exact = m_sim.get(
            QStringLiteral("/bus/customer?search_name=%1&pageNum=1&pageSize=100").arg(encoded(fullName)),
            m_token);
        QVERIFY(exact.data().toObject().value(QLatin1String("total")).toInt() >= 1);

        const HttpResult none = m_sim.get(QStringLiteral("/bus/customer?search_name=%1&pageNum=1&pageSize=30")
                                              .arg(encoded(QStringLiteral("不存在的人"))),
                                          m_token);
        QCOMPARE(none.data().toObject().value(QLatin1String("total")).toInt(), 0);
        QCOMPARE(none.data().toObject().value(QLatin1String("records")).toArray().size(), 0);
    }

    void saveAndLoadKeepUnknownFields()
    {
        QJsonObject record = validResident(QStringLiteral("测试 居民"));
        record.insert(QStringLiteral("careNotes"),
                      QJsonObject{{QStringLiteral("diet"), QStringLiteral("低盐")}});
        record.insert(QStringLiteral("tags"), QJsonArray{QStringLiteral("a"), 2});
        record.insert(QStringLiteral("extraNumber"), 3.5);

        const HttpResult inserted = m_sim.json("POST", QStringLiteral("/bus/customer"), record, m_token);
        QVERIFY2(inserted.isOk(), inserted.body.constData());
        const int id = inserted.data().toObject().value(QLatin1String("id")).toInt();
        QVERIFY(id > 40);
        QCOMPARE(residentTotal(), 41);

        const HttpResult loaded = m_sim.get(QStringLiteral("/bus/customer/%1").arg(id), m_token);
        QVERIFY(loaded.isOk());
        QJsonObject stored = loaded.data().toObject();
        for (auto it = record.begin(); it != record.end(); ++it) {
            if (it.key() != QLatin1String("id"))
                QCOMPARE(stored.value(it.key()), it.value());
        }
        QCOMPARE(stored.value(QLatin1String("id")).toInt(), id);
        const QJsonValue created = stored.value(QLatin1String("createTime"));
        QVERIFY(created.isString());

        // Saved back whole, as the editor does: live fields and unknown fields included.
        stored.insert(QStringLiteral("name"), QStringLiteral("改名 居民"));
        QVERIFY(m_sim.json("PUT", QStringLiteral("/bus/customer"), stored, m_token).isOk());
        const QJsonObject reloaded =
            m_sim.get(QStringLiteral("/bus/customer/%1").arg(id), m_token).data().toObject();
        QCOMPARE(reloaded.value(QLatin1String("name")).toString(), QStringLiteral("改名 居民"));
        QCOMPARE(reloaded.value(QLatin1String("careNotes")), record.value(QLatin1String("careNotes")));
        QCOMPARE(reloaded.value(QLatin1String("tags")), record.value(QLatin1String("tags")));
        QCOMPARE(reloaded.value(QLatin1String("createTime")), created);

        // The id may come back as text.
        stored.insert(QStringLiteral("id"), QString::number(id));
        QVERIFY(m_sim.json("PUT", QStringLiteral("/bus/customer"), stored, m_token).isOk());

        QVERIFY(m_sim.request("DELETE", QStringLiteral("/bus/customer/%1").arg(id), {}, {}, m_token).isOk());
        QCOMPARE(m_sim.get(QStringLiteral("/bus/customer/%1").arg(id), m_token).code(), NotFound);
        QCOMPARE(residentTotal(), 40);
    }

    void malformedRequests_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");

        auto json = [](const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        QJsonObject noName = validResident(QString());
        noName.remove(QStringLiteral("name"));
        QJsonObject withId = validResident(QStringLiteral("某人"));
        withId.insert(QStringLiteral("id"), 5);
        QJsonObject badSex = validResident(QStringLiteral("某人"));
        badSex.insert(QStringLiteral("sex"), QStringLiteral("男"));
        QJsonObject badLimit = validResident(QStringLiteral("某人"));
        badLimit.insert(QStringLiteral("heartRateLimit"),
                        QJsonObject{{QStringLiteral("max"), QStringLiteral("高")}});
        QJsonObject badTime = validResident(QStringLiteral("某人"));
        badTime.insert(QStringLiteral("noonSleepBeginTime"), QStringLiteral("25:99"));
        QJsonObject noId = validResident(QStringLiteral("某人"));
        noId.remove(QStringLiteral("id"));
        QJsonObject unknownId = validResident(QStringLiteral("某人"));
        unknownId.insert(QStringLiteral("id"), 99999);
        QJsonObject firstWithoutLimit = validResident(QStringLiteral("某人"));
        firstWithoutLimit.insert(QStringLiteral("id"), 1);
        firstWithoutLimit.remove(QStringLiteral("breathLimit"));

        QTest::newRow("not json") << QByteArray("POST") << QStringLiteral("/bus/customer")
                                  << QByteArray("{\"name\": ") << 200 << "400";
        QTest::newRow("json array") << QByteArray("POST") << QStringLiteral("/bus/customer")
                                    << QByteArray("[1,2]") << 200 << "400";
        QTest::newRow("empty body") << QByteArray("POST") << QStringLiteral("/bus/customer") << QByteArray()
                                    << 200 << "400";
        QTest::newRow("missing name")
            << QByteArray("POST") << QStringLiteral("/bus/customer") << json(noName) << 200 << "400";
        QTest::newRow("insert with id")
            << QByteArray("POST") << QStringLiteral("/bus/customer") << json(withId) << 200 << "400";
        QTest::newRow("sex as text") << QByteArray("POST") << QStringLiteral("/bus/customer") << json(badSex)
                                     << 200 << "400";
        QTest::newRow("limit as text")
            << QByteArray("POST") << QStringLiteral("/bus/customer") << json(badLimit) << 200 << "400";
        QTest::newRow("bad rest time")
            << QByteArray("POST") << QStringLiteral("/bus/customer") << json(badTime) << 200 << "400";
        QTest::newRow("update without id")
            << QByteArray("PUT") << QStringLiteral("/bus/customer") << json(noId) << 200 << "400";
        QTest::newRow("update unknown id")
            << QByteArray("PUT") << QStringLiteral("/bus/customer") << json(unknownId) << 200 << "404";
        QTest::newRow("update half record") << QByteArray("PUT") << QStringLiteral("/bus/customer")
                                            << json(firstWithoutLimit) << 200 << "400";
        QTest::newRow("get unknown id")
            << QByteArray("GET") << QStringLiteral("/bus/customer/99999") << QByteArray() << 200 << "404";
        QTest::newRow("get text id") << QByteArray("GET") << QStringLiteral("/bus/customer/abc")
                                     << QByteArray() << 200 << "404";
        QTest::newRow("delete unknown id")
            << QByteArray("DELETE") << QStringLiteral("/bus/customer/99999") << QByteArray() << 200 << "404";
        QTest::newRow("trend bad times")
            << QByteArray("GET")
            << QStringLiteral("/bus/customer/getSleep04Data?deviceCode=x&begin=yesterday&end=now")
            << QByteArray() << 200 << "400";
        QTest::newRow("trend reversed")
            << QByteArray("GET")
            << QStringLiteral(
                   "/bus/customer/"
                   "getSleep04Data?deviceCode=x&begin=2025-01-02%2000:00:00&end=2025-01-01%2000:00:00")
            << QByteArray() << 200 << "400";
        QTest::newRow("trend no device")
            << QByteArray("GET")
            << QStringLiteral(
                   "/bus/customer/getSleep04Data?begin=2025-01-01%2000:00:00&end=2025-01-02%2000:00:00")
            << QByteArray() << 200 << "400";
        QTest::newRow("sessions no device")
            << QByteArray("GET") << QStringLiteral("/bus/customer/getSleep05Data") << QByteArray() << 200
            << "400";
        QTest::newRow("snooze bad minutes")
            << QByteArray("PUT") << QStringLiteral("/bus/customer/updateNextAlarmTime?id=1&minute=abc")
            << QByteArray() << 200 << "400";
        QTest::newRow("snooze unknown id")
            << QByteArray("PUT") << QStringLiteral("/bus/customer/updateNextAlarmTime?id=0&minute=5")
            << QByteArray() << 200 << "404";
        QTest::newRow("save alarm not json")
            << QByteArray("POST") << QStringLiteral("/bus/customer/saveAlarm") << QByteArray("alarm") << 200
            << "400";
        QTest::newRow("user without name") << QByteArray("PUT") << QStringLiteral("/rest/system/user")
                                           << QByteArray("{\"id\":2}") << 200 << "400";
        QTest::newRow("someone else's account")
            << QByteArray("PUT") << QStringLiteral("/rest/system/user")
            << QByteArray("{\"id\":1,\"username\":\"admin\"}") << 200 << "403";
        QTest::newRow("account list")
            << QByteArray("GET") << QStringLiteral("/rest/system/user") << QByteArray() << 200 << "403";
        QTest::newRow("wrong method")
            << QByteArray("PATCH") << QStringLiteral("/bus/customer") << QByteArray() << 405 << "405";
        QTest::newRow("unknown path")
            << QByteArray("GET") << QStringLiteral("/bus/nothing") << QByteArray() << 404 << "404";
    }

    void malformedRequests()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QJsonObject before = m_sim.get(QStringLiteral("/bus/customer/1"), m_token).data().toObject();

        const HttpResult r =
            m_sim.request(method, path, body, body.isEmpty() ? QByteArray() : "application/json", m_token);
        QCOMPARE(r.status, status);
        QCOMPARE(r.code(), QJsonValue(code));
        QVERIFY(!r.message().isEmpty());
        QVERIFY(r.data().isNull());

        QCOMPARE(residentTotal(), 40);
        QJsonObject after = m_sim.get(QStringLiteral("/bus/customer/1"), m_token).data().toObject();
        for (const char *live : {"monitor", "bedAlarmStatus", "networkStatus"})
            after.insert(QLatin1String(live), before.value(QLatin1String(live)));
        QCOMPARE(after, before);
    }

    void everyEndpointAnswersJunkWithAnEnvelope()
    {
        const QList<QPair<QByteArray, QString>> endpoints{
            {"POST", QStringLiteral("/login")},
            {"PUT", QStringLiteral("/updatePwd")},
            {"GET", QStringLiteral("/rest/system/user")},
            {"GET", QStringLiteral("/rest/system/user/%01")},
            {"POST", QStringLiteral("/rest/system/user")},
            {"PUT", QStringLiteral("/rest/system/user")},
            {"DELETE", QStringLiteral("/rest/system/user/-1")},
            {"GET", QStringLiteral("/bus/customer")},
            {"GET", QStringLiteral("/bus/customer/1e99")},
            {"POST", QStringLiteral("/bus/customer")},
            {"PUT", QStringLiteral("/bus/customer")},
            {"DELETE", QStringLiteral("/bus/customer/%E7%8E%8B")},
            {"GET", QStringLiteral("/bus/customer/getAlarm")},
            {"GET", QStringLiteral("/bus/customer/getSleep05Data")},
            {"GET", QStringLiteral("/bus/customer/getSleep04Data")},
            {"POST", QStringLiteral("/bus/customer/saveAlarm")},
            {"PUT", QStringLiteral("/bus/customer/updateNextAlarmTime")},
            {"POST", QStringLiteral("/sim/alarm")},
            {"POST", QStringLiteral("/sim/tick")},
            {"POST", QStringLiteral("/sim/fail")},
        };
        const QList<QByteArray> bodies{QByteArray(),
                                       "{",
                                       "[]",
                                       "null",
                                       "\"text\"",
                                       "{\"id\":{},\"name\":[],\"customerId\":\"x\",\"count\":-5}",
                                       "{\"id\":\"1\",\"rounds\":100000,\"count\":\"many\",\"mode\":7}",
                                       QByteArray("\xff\xfe\x00\x01", 4),
                                       "--x\r\nContent-Disposition: form-data\r\n\r\nv\r\n--x--\r\n"};
        const QList<QString> queries{QString(), QStringLiteral("?pageNum=&pageSize=%00"),
                                     QStringLiteral("?id=1&minute=-1&deviceCode=&begin=&end="),
                                     QStringLiteral("?search_name=%25%26%23&pageNum=99999999999")};
        const QByteArray admin = m_sim.adminToken();
        for (const auto &[method, path] : endpoints) {
            for (const QByteArray &body : bodies) {
                for (const QString &query : queries) {
                    for (const QByteArray &type :
                         {QByteArray("application/json"), QByteArray("multipart/form-data; boundary=x")}) {
                        const HttpResult r = m_sim.request(method, path + query, body, type, admin);
                        QVERIFY2(QList<int>({200, 400, 404, 405}).contains(r.status),
                                 qPrintable(QStringLiteral("%1 %2%3 -> %4")
                                                .arg(QLatin1String(method), path, query)
                                                .arg(r.status)));
                        QVERIFY2(r.envelope.contains(QLatin1String("code")), r.body.constData());
                        QVERIFY(r.envelope.contains(QLatin1String("message")));
                        QVERIFY(r.envelope.contains(QLatin1String("data")));
                    }
                }
            }
        }
        QCOMPARE(residentTotal(), 40);
        QVERIFY(!m_sim.operatorToken().isEmpty());
        QCOMPARE(m_sim.state(QStringLiteral("failNext")).toInt(), 0);
    }

    void passwordChangeWithOpensslCiphertext()
    {
        const QString newPassword = QStringLiteral("新的密码-Ω-42");
        const QString cipher = opensslEncrypt(newPassword.toUtf8());
        QVERIFY2(!cipher.isEmpty(), "openssl pkeyutl did not give a 256-byte ciphertext");
        QCOMPARE(cipher.size(), 344);

        const HttpResult changed =
            m_sim.form("PUT", QStringLiteral("/updatePwd"),
                       {{QStringLiteral("uid"), QStringLiteral("2")}, {QStringLiteral("password"), cipher}});
        QVERIFY2(changed.isOk(), changed.body.constData());
        QVERIFY(m_sim.operatorToken().isEmpty());
        QVERIFY(!m_sim.signIn(QStringLiteral("operator"), newPassword).isEmpty());

        // Without uid the signed-in user's password changes; this puts the old one back.
        const HttpResult back = m_sim.form(
            "PUT", QStringLiteral("/updatePwd"),
            {{QStringLiteral("password"), opensslEncrypt(QByteArray(SimPeer::OperatorPassword))}}, m_token);
        QVERIFY(back.isOk());
        QVERIFY(!m_sim.operatorToken().isEmpty());
    }

    void passwordChangeRejects_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QString garbage = QString::fromLatin1(QByteArray(256, '\x5a').toBase64());
        QTest::newRow("not base64") << QStringLiteral("2") << QStringLiteral("***") << 200 << "400";
        QTest::newRow("short block") << QStringLiteral("2") << QStringLiteral("AAAA") << 200 << "400";
        QTest::newRow("bad block") << QStringLiteral("2") << garbage << 200 << "400";
        QTest::newRow("empty") << QStringLiteral("2") << QString() << 200 << "400";
        QTest::newRow("unknown account") << QStringLiteral("777") << garbage << 400 << "90000";
    }

    void passwordChangeRejects()
    {
        QFETCH(QString, uid);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, code);
        const HttpResult r =
            m_sim.form("PUT", QStringLiteral("/updatePwd"),
                       {{QStringLiteral("uid"), uid}, {QStringLiteral("password"), password}});
        QCOMPARE(r.status, status);
        QCOMPARE(r.code(), QJsonValue(code));
        QVERIFY(!m_sim.operatorToken().isEmpty());
    }

    void profileSaveChangesPassword()
    {
        const QByteArray admin = m_sim.adminToken();
        QJsonObject user = m_sim.get(QStringLiteral("/rest/system/user/2"), admin).data().toObject();
        QCOMPARE(user.value(QLatin1String("password")).toString(), QString());
        QCOMPARE(user.value(QLatin1String("username")).toString(), QStringLiteral("operator"));
        user.insert(QStringLiteral("remark"), QStringLiteral("夜班"));
        user.insert(QStringLiteral("extra"), QStringLiteral("kept"));
        user.insert(QStringLiteral("password"), QStringLiteral("temporary"));
        QVERIFY(m_sim.json("PUT", QStringLiteral("/rest/system/user"), user, admin).isOk());
        QVERIFY(!m_sim.signIn(QStringLiteral("operator"), QStringLiteral("temporary")).isEmpty());
        const QJsonObject reloaded =
            m_sim.get(QStringLiteral("/rest/system/user/2"), admin).data().toObject();
        QCOMPARE(reloaded.value(QLatin1String("extra")).toString(), QStringLiteral("kept"));
        QCOMPARE(reloaded.value(QLatin1String("roles")).toArray(),
                 QJsonArray{QStringLiteral("ROLE_CUSTOMER")});

        // The operator edits the own profile (as the profile editor does) but cannot take new roles.
        user.insert(QStringLiteral("password"), QString::fromLatin1(SimPeer::OperatorPassword));
        user.insert(QStringLiteral("roles"), QJsonArray{QStringLiteral("ROLE_ADMIN")});
        QVERIFY(m_sim.get(QStringLiteral("/rest/system/user/2"), m_token).isOk());
        QVERIFY(m_sim.json("PUT", QStringLiteral("/rest/system/user"), user, m_token).isOk());
        QCOMPARE(m_sim.get(QStringLiteral("/rest/system/user/2"), m_token)
                     .data()
                     .toObject()
                     .value(QLatin1String("roles")),
                 QJsonValue(QJsonArray{QStringLiteral("ROLE_CUSTOMER")}));
        QCOMPARE(m_sim.get(QStringLiteral("/rest/system/user/1"), m_token).code(),
                 QJsonValue(QStringLiteral("403")));
        const HttpResult page = m_sim.get(QStringLiteral("/rest/system/user?pageNum=1&pageSize=10"), admin);
        QCOMPARE(page.data().toObject().value(QLatin1String("total")).toInt(), 2);
    }

    void liveChannelSubscription()
    {
        // Refused at the handshake: names without a session, bad tokens, other paths.
        const QList<QPair<QString, QByteArray>> refused{
            {QStringLiteral("/ws/customer?username=nobody"), QByteArray()},
            {QStringLiteral("/ws/customer"), QByteArray("0123456789abcdef0123456789abcdef")},
            {QStringLiteral("/ws/other?username=operator"), m_token},
        };
        for (const auto &[path, token] : refused) {
            LiveClient stranger;
            stranger.open(m_sim.wsUrl(path), token);
            QTRY_VERIFY_WITH_TIMEOUT(stranger.failed || stranger.closed, 5000);
            QVERIFY(!stranger.connected);
        }

        LiveClient byName;
        byName.open(
            m_sim.wsUrl(QStringLiteral("/ws/customer?username=") + encoded(QStringLiteral("值班护士"))));
        LiveClient byToken;
        byToken.open(m_sim.wsUrl(QStringLiteral("/ws/customer?username=")), m_token);
        QTRY_VERIFY(byName.connected && byToken.connected);
        const QByteArray admin = m_sim.adminToken();
        QTRY_COMPARE(m_sim.state(QStringLiteral("subscribers")).toInt(), 2);
        QVERIFY(!byName.closed && !byToken.closed);

        // A hook's body goes out exactly as given, valid or not.
        const QByteArray raw = "{\"customer\": {\"id\": \"7\"}, \"heartRate\": 0, \"extra\": \"原样\"}";
        QVERIFY(m_sim.request("POST", QStringLiteral("/sim/push"), raw, "application/json", admin).isOk());
        QVERIFY(m_sim.request("POST", QStringLiteral("/sim/push"), "not json", "text/plain", admin).isOk());
        QTRY_COMPARE(byName.messages.size(), 2);
        QCOMPARE(byName.messages.at(0), QString::fromUtf8(raw));
        QCOMPARE(byName.messages.at(1), QStringLiteral("not json"));
        byName.messages.clear();

        // One reading of every resident.
        const HttpResult tick = m_sim.json("POST", QStringLiteral("/sim/tick"),
                                           QJsonObject{{QStringLiteral("rounds"), 1}}, admin);
        QVERIFY(tick.isOk());
        QTRY_COMPARE(byName.customerIds().size(), 40);
        for (const QJsonObject &m : byName.objects()) {
            const QJsonObject customer = m.value(QLatin1String("customer")).toObject();
            QVERIFY(customer.value(QLatin1String("name")).isString());
            QVERIFY(customer.value(QLatin1String("roomCode")).isString());
            QVERIFY(customer.value(QLatin1String("bedCode")).isString());
            QVERIFY(customer.value(QLatin1String("bedAlarmStatus")).isDouble());
            QVERIFY(m.value(QLatin1String("networkStatus")).isString());
            QVERIFY(m.value(QLatin1String("heartRate")).isDouble());
            QVERIFY(m.value(QLatin1String("breathRate")).isDouble());
            QVERIFY(m.value(QLatin1String("motionStatus")).isDouble());
            QVERIFY(m.value(QLatin1String("isAlarm")).isBool());
        }

        // An alarm raised by hand is pushed and recorded, newest first.
        byName.messages.clear();
        const QString name = m_sim.get(QStringLiteral("/bus/customer/3"), m_token)
                                 .data()
                                 .toObject()
                                 .value(QLatin1String("name"))
                                 .toString();
        QVERIFY(m_sim
                    .json("POST", QStringLiteral("/sim/alarm"),
                          QJsonObject{{QStringLiteral("customerId"), 3},
                                      {QStringLiteral("message"), QStringLiteral("心率过高")}},
                          admin)
                    .isOk());
        QTRY_COMPARE(byName.objects().size(), 1);
        const QJsonObject alarm = byName.objects().constFirst();
        QCOMPARE(alarm.value(QLatin1String("isAlarm")).toBool(), true);
        QCOMPARE(alarm.value(QLatin1String("message")).toString(), QStringLiteral("心率过高"));
        QCOMPARE(alarm.value(QLatin1String("customer")).toObject().value(QLatin1String("id")).toInt(), 3);
        QCOMPARE(alarm.value(QLatin1String("customer")).toObject().value(QLatin1String("name")).toString(),
                 name);

        const QJsonObject feed =
            m_sim.get(QStringLiteral("/bus/customer/getAlarm?pageNum=1&pageSize=20"), m_token)
                .data()
                .toObject();
        QVERIFY(feed.value(QLatin1String("total")).toInt() >= 1);
        const QJsonObject newest = feed.value(QLatin1String("records")).toArray().first().toObject();
        QCOMPARE(newest.value(QLatin1String("content")).toString(), QStringLiteral("心率过高"));
        QCOMPARE(newest.value(QLatin1String("customerName")).toString(), name);
        for (const char *key : {"roomCode", "bedCode", "customerName", "content", "createTime"})
            QVERIFY(newest.value(QLatin1String(key)).isString());

        // saveAlarm records too; updateNextAlarmTime is accepted.
        QVERIFY(m_sim
                    .json("POST", QStringLiteral("/bus/customer/saveAlarm"),
                          QJsonObject{{QStringLiteral("customerId"), 4},
                                      {QStringLiteral("content"), QStringLiteral("离床超时")}},
                          m_token)
                    .isOk());
        const QJsonObject feed2 =
            m_sim.get(QStringLiteral("/bus/customer/getAlarm?pageNum=1&pageSize=1"), m_token)
                .data()
                .toObject();
        QCOMPARE(feed2.value(QLatin1String("records"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QLatin1String("content"))
                     .toString(),
                 QStringLiteral("离床超时"));
        QCOMPARE(feed2.value(QLatin1String("total")).toInt(), feed.value(QLatin1String("total")).toInt() + 1);
        QVERIFY(m_sim
                    .request("PUT", QStringLiteral("/bus/customer/updateNextAlarmTime?id=4&minute=10"), {},
                             {}, m_token)
                    .isOk());

        const HttpResult dropped = m_sim.request("POST", QStringLiteral("/sim/drop-ws"), {}, {}, admin);
        QCOMPARE(dropped.data().toObject().value(QLatin1String("closed")).toInt(), 2);
        QTRY_VERIFY(byName.closed && byToken.closed);
    }

    void testHooksNeedAnAdministrator()
    {
        QCOMPARE(m_sim.get(QStringLiteral("/sim/state"), m_token).code(), QJsonValue(QStringLiteral("403")));
        QCOMPARE(m_sim.get(QStringLiteral("/sim/state"), QByteArray()).code(), QJsonValue(10000));
    }

    void injectedFailures_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("code");
        QTest::newRow("envelope401") << QStringLiteral("envelope401") << 200 << QJsonValue(401);
        QTest::newRow("envelope401-text")
            << QStringLiteral("envelope401-text") << 200 << QJsonValue(QStringLiteral("401"));
        QTest::newRow("http401") << QStringLiteral("http401") << 401 << QJsonValue(401);
        QTest::newRow("http401-bare")
            << QStringLiteral("http401-bare") << 401 << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("code10000") << QStringLiteral("code10000") << 200 << QJsonValue(10000);
        QTest::newRow("code10000-text")
            << QStringLiteral("code10000-text") << 200 << QJsonValue(QStringLiteral("10000"));
        QTest::newRow("envelope500") << QStringLiteral("envelope500") << 200
                                     << QJsonValue(QStringLiteral("500"));
        QTest::newRow("http500") << QStringLiteral("http500") << 500 << QJsonValue(QStringLiteral("500"));
    }

    void injectedFailures()
    {
        QFETCH(QString, mode);
        QFETCH(int, status);
        QFETCH(QJsonValue, code);
        const QByteArray admin = m_sim.adminToken();
        const HttpResult set =
            m_sim.json("POST", QStringLiteral("/sim/fail"),
                       QJsonObject{{QStringLiteral("count"), 2}, {QStringLiteral("mode"), mode}}, admin);
        QVERIFY(set.isOk());
        // Open paths and the hooks themselves are never failed on purpose.
        QVERIFY(!m_sim.operatorToken().isEmpty());
        QCOMPARE(m_sim.state(QStringLiteral("failNext")).toInt(), 2);
        for (int i = 0; i < 2; ++i) {
            const HttpResult r = m_sim.get(QStringLiteral("/bus/customer?pageNum=1&pageSize=1"), m_token);
            QCOMPARE(r.status, status);
            QCOMPARE(r.code(), code);
            if (mode == QLatin1String("http401-bare"))
                QVERIFY(r.body.isEmpty());
        }
        QVERIFY(m_sim.get(QStringLiteral("/bus/customer?pageNum=1&pageSize=1"), m_token).isOk());
        QCOMPARE(m_sim
                     .json("POST", QStringLiteral("/sim/fail"),
                           QJsonObject{{QStringLiteral("count"), 1},
                                       {QStringLiteral("mode"), QStringLiteral("bogus")}},
                           admin)
                     .code(),
                 BadRequest);
    }

    void sleepSessions()
    {
        int withSessions = 0;
        for (const QJsonObject &resident : allResidents()) {
            const QString device = resident.value(QLatin1String("deviceCode")).toString();
            const HttpResult r = m_sim.get(
                QStringLiteral("/bus/customer/getSleep05Data?deviceCode=") + encoded(device), m_token);
            QVERIFY(r.isOk());
            const QJsonArray sessions = r.data().toArray();
            QVERIFY(sessions.size() <= 7);
            withSessions += sessions.isEmpty() ? 0 : 1;
            QString previousStart;
            for (const QJsonValue &v : sessions) {
                const QJsonObject s = v.toObject();
                const QString start = s.value(QLatin1String("startTime")).toString();
                QVERIFY(QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
                QVERIFY(s.value(QLatin1String("endTime")).toString() > start);
                QVERIFY(previousStart.isEmpty() || start < previousStart);
                previousStart = start;
                const int score = s.value(QLatin1String("score")).toInt(-1);
                QVERIFY(score >= 0 && score <= 100);
                QCOMPARE(s.value(QLatin1String("qdsmsc")).toInt() + s.value(QLatin1String("zdsmsc")).toInt() +
                             s.value(QLatin1String("sdsmsc")).toInt(),
                         s.value(QLatin1String("smzsc")).toInt());
                for (const char *key : {"id", "tdcs", "qysc", "zcqxsc"})
                    QVERIFY(s.value(QLatin1String(key)).isDouble());
            }
            QCOMPARE(m_sim
                         .get(QStringLiteral("/bus/customer/getSleep05Data?deviceCode=") + encoded(device),
                              m_token)
                         .data(),
                     r.data());
        }
        QVERIFY(withSessions > 20);
        QVERIFY(withSessions < 40);
        QCOMPARE(m_sim.get(QStringLiteral("/bus/customer/getSleep05Data?deviceCode=none"), m_token).data(),
                 QJsonValue(QJsonArray()));
    }

    void vitalSeries()
    {
        const QString device = allResidents().constFirst().value(QLatin1String("deviceCode")).toString();
        const QDateTime now = QDateTime::currentDateTime();
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        const QDateTime begin(now.date().addDays(-2), QTime(0, 0));
        const HttpResult r = m_sim.get(
            QStringLiteral("/bus/customer/getSleep04Data?deviceCode=%1&begin=%2&end=%3")
                .arg(encoded(device), encoded(begin.toString(format)), encoded(now.toString(format))),
            m_token);
        QVERIFY(r.isOk());
        const QJsonObject series = r.data().toObject();
        const QJsonArray times = series.value(QLatin1String("time")).toArray();
        QCOMPARE(series.value(QLatin1String("xl")).toArray().size(), times.size());
        QCOMPARE(series.value(QLatin1String("hx")).toArray().size(), times.size());
        const qint64 expected = begin.secsTo(now) / 600 + 1;
        QVERIFY(times.size() >= expected - 1 && times.size() <= expected);
        QDateTime previous;
        for (const QJsonValue &t : times) {
            const QDateTime at = QDateTime::fromString(t.toString(), QStringLiteral("yyyy-MM-dd HH:mm"));
            QVERIFY(at.isValid());
            QCOMPARE(at.time().minute() % 10, 0);
            if (previous.isValid())
                QCOMPARE(previous.secsTo(at), 600);
            previous = at;
        }

        // Nothing before the device's history or for an unknown device.
        const HttpResult old = m_sim.get(
            QStringLiteral(
                "/bus/customer/"
                "getSleep04Data?deviceCode=%1&begin=2001-01-01%2000:00:00&end=2001-01-03%2000:00:00")
                .arg(encoded(device)),
            m_token);
        QVERIFY(old.isOk());
        QCOMPARE(old.data().toObject().value(QLatin1String("time")).toArray().size(), 0);
        const HttpResult unknown =
            m_sim.get(QStringLiteral("/bus/customer/getSleep04Data?deviceCode=zz&begin=%1&end=%2")
                          .arg(encoded(begin.toString(format)), encoded(now.toString(format))),
                      m_token);
        QVERIFY(unknown.isOk());
        QCOMPARE(unknown.data().toObject().value(QLatin1String("xl")).toArray().size(), 0);
    }

    void automaticReadingsAndGarbage()
    {
        SimPeer sim;
        QString error;
        QVERIFY2(sim.start({QStringLiteral("--residents"), QStringLiteral("5"), QStringLiteral("--rate"),
                            QStringLiteral("500"), QStringLiteral("--garbage")},
                           &error),
                 qPrintable(error));
        const QByteArray token = sim.operatorToken();
        LiveClient client;
        client.open(sim.wsUrl(QStringLiteral("/ws/customer?username=operator")));
        QTRY_VERIFY_WITH_TIMEOUT(client.messages.size() >= 600, 10000);

        int garbage = 0;
        QSet<int> ids;
        for (const QString &text : std::as_const(client.messages)) {
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            const QJsonObject customer = doc.object().value(QLatin1String("customer")).toObject();
            const int id = customer.value(QLatin1String("id")).toInt();
            if (!doc.isObject() || id < 1)
                ++garbage;
            else
                ids.insert(id);
        }
        QVERIFY(garbage >= 1);
        QVERIFY(garbage < client.messages.size() / 5);
        QCOMPARE(ids.size(), 5);
    }

    void intervalPushesEveryResident()
    {
        SimPeer sim;
        QString error;
        QVERIFY2(sim.start({QStringLiteral("--residents"), QStringLiteral("8"), QStringLiteral("--interval"),
                            QStringLiteral("200")},
                           &error),
                 qPrintable(error));
        sim.signIn(QStringLiteral("admin"), QString::fromLatin1(SimPeer::AdminPassword));
        LiveClient client;
        client.open(sim.wsUrl(QStringLiteral("/ws/customer?username=admin")));
        QTRY_VERIFY(client.connected);
        QTest::qWait(1000);
        const int count = int(client.messages.size());
        QVERIFY2(count >= 25 && count <= 55, qPrintable(QString::number(count))); // about 8 per 200 ms
        QCOMPARE(client.customerIds().size(), 8);
    }

    void dropLiveConnectionsAfter()
    {
        SimPeer sim;
        QString error;
        QVERIFY2(sim.start({QStringLiteral("--interval"), QStringLiteral("0"),
                            QStringLiteral("--drop-ws-after"), QStringLiteral("1")},
                           &error),
                 qPrintable(error));
        const QByteArray token = sim.operatorToken();
        LiveClient client;
        client.open(sim.wsUrl(QStringLiteral("/ws/customer?username=operator")));
        QTRY_VERIFY(client.connected);
        QVERIFY(!client.closed);
        QTRY_VERIFY_WITH_TIMEOUT(client.closed, 4000);
        QCOMPARE(client.closeCode, int(QWebSocketProtocol::CloseCodeGoingAway));
    }

    void latencyAndFailNextOptions()
    {
        SimPeer sim;
        QString error;
        QVERIFY2(sim.start({QStringLiteral("--interval"), QStringLiteral("0"), QStringLiteral("--latency"),
                            QStringLiteral("400"), QStringLiteral("--fail-next"), QStringLiteral("1"),
                            QStringLiteral("--fail-mode"), QStringLiteral("code10000-text")},
                           &error),
                 qPrintable(error));
        const HttpResult login =
            sim.form("POST", QStringLiteral("/login"),
                     {{QStringLiteral("username"), QStringLiteral("admin")},
                      {QStringLiteral("password"), QString::fromLatin1(SimPeer::AdminPassword)}});
        QVERIFY(login.isOk());
        QVERIFY2(login.elapsedMs >= 380, qPrintable(QString::number(login.elapsedMs)));
        const QByteArray token = login.data().toString().toLatin1();
        QCOMPARE(sim.get(QStringLiteral("/rest/system/user/me"), token).code(),
                 QJsonValue(QStringLiteral("10000")));
        QVERIFY(sim.get(QStringLiteral("/rest/system/user/me"), token).isOk());
        const HttpResult hook = sim.get(QStringLiteral("/sim/state"), token);
        QVERIFY(hook.isOk());
        QVERIFY2(hook.elapsedMs < 300, qPrintable(QString::number(hook.elapsedMs)));
    }

    void dataFileSurvivesRestart()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sim.json"));
        const QStringList args{QStringLiteral("--interval"),  QStringLiteral("0"),
                               QStringLiteral("--residents"), QStringLiteral("6"),
                               QStringLiteral("--data"),      file};
        QJsonObject record = validResident(QStringLiteral("留存 居民"));
        record.insert(QStringLiteral("unknownField"),
                      QJsonObject{{QStringLiteral("nested"), QJsonArray{1, 2}}});
        int id = 0;
        {
            SimPeer sim;
            QString error;
            QVERIFY2(sim.start(args, &error), qPrintable(error));
            const QByteArray token = sim.operatorToken();
            const HttpResult inserted = sim.json("POST", QStringLiteral("/bus/customer"), record, token);
            QVERIFY(inserted.isOk());
            id = inserted.data().toObject().value(QLatin1String("id")).toInt();
            QVERIFY(sim.request("DELETE", QStringLiteral("/bus/customer/2"), {}, {}, token).isOk());
            QVERIFY(sim.stop());
        }
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray content = saved.readAll();
        QVERIFY(QJsonDocument::fromJson(content).isObject());
        QVERIFY(!content.contains(SimPeer::OperatorPassword));
        QVERIFY(!content.contains(SimPeer::AdminPassword));

        SimPeer again;
        QString error;
        QVERIFY2(again.start(args + QStringList{QStringLiteral("--residents"), QStringLiteral("50")}, &error),
                 qPrintable(error));
        const QByteArray token = again.operatorToken();
        const HttpResult page = again.get(QStringLiteral("/bus/customer?pageNum=1&pageSize=100"), token);
        QCOMPARE(page.data().toObject().value(QLatin1String("total")).toInt(), 6);
        const QJsonObject reloaded =
            again.get(QStringLiteral("/bus/customer/%1").arg(id), token).data().toObject();
        QCOMPARE(reloaded.value(QLatin1String("name")).toString(), QStringLiteral("留存 居民"));
        QCOMPARE(reloaded.value(QLatin1String("unknownField")), record.value(QLatin1String("unknownField")));
        QCOMPARE(again.get(QStringLiteral("/bus/customer/2"), token).code(), NotFound);
        const HttpResult next =
            again.json("POST", QStringLiteral("/bus/customer"), validResident(QStringLiteral("新人")), token);
        QVERIFY(next.data().toObject().value(QLatin1String("id")).toInt() > id);
    }

    void brokenDataFileStopsTheStart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("broken.json"));
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{ not json");
        broken.close();
        QProcess process;
        process.start(
            QStringLiteral(MATTRESS_SIM_BINARY),
            {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), file});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("broken.json"));
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("{ not json"));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringLiteral("/bus/customer/getSleep04Data");
        QTest::newRow("help hooks") << QStringList{QStringLiteral("--help")} << 0
                                    << QStringLiteral("POST   /sim/push");
        QTest::newRow("help modes") << QStringList{QStringLiteral("--help")} << 0
                                    << QStringLiteral("http401-bare");
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringLiteral("mattress-sim ");
        QTest::newRow("bad listen") << QStringList{QStringLiteral("--listen"), QStringLiteral("nowhere")} << 2
                                    << QStringLiteral("--listen");
        QTest::newRow("bad residents") << QStringList{QStringLiteral("--residents"), QStringLiteral("many")}
                                       << 2 << QStringLiteral("--residents");
        QTest::newRow("bad mode") << QStringList{QStringLiteral("--fail-mode"), QStringLiteral("x")} << 2
                                  << QStringLiteral("envelope401");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--frobnicate")} << 2 << QStringLiteral("frobnicate");
        QTest::newRow("missing key") << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                    QStringLiteral("--private-key"),
                                                    QStringLiteral("/nonexistent.pem")}
                                     << 1 << QStringLiteral("nonexistent.pem");
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QProcess process;
        process.start(QStringLiteral(MATTRESS_SIM_BINARY), arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), exitCode);
        const QString all =
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        QVERIFY2(all.contains(output), qPrintable(all));
    }
};

QTEST_GUILESS_MAIN(TestSimService)
#include "tst_simservice.moc"
