// The simulator's live channel over a real WebSocket: who may subscribe, what is pushed (hooks,
// readings, alarms and their record), automatic readings, and connections dropped on purpose.

#include "simservicetest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

// The subscription test uses the shared simulator and runs as one long sequence, in which later
// counts depend on the messages cleared and the clients opened earlier. The other tests need their
// own start options, so each starts a private SimPeer, signs a user in and then connects by that
// user's name. Arrivals are awaited with the QTRY macros, which keep the event loop running so
// that the sockets can deliver.
class TestSimLive : public SharedSimTest
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(startSharedSim(&error), qPrintable(error));
    }

    void liveChannelSubscription()
    {
        // Refused at the handshake: names without a session, bad tokens, other paths.
        const QList<QPair<QString, QByteArray>> refused{
            {QStringLiteral("/ws/customer?username=nobody"), QByteArray()},
            {QStringLiteral("/ws/customer"), QByteArray("0123456789abcdef0123456789abcdef")},
            {QStringLiteral("/ws/other?username=operator"), m_token},
        };
        // A refusal may show up as a failure or as a close, so either ends the wait; what counts
        // is that the client was never connected. The third entry carries a good token, which
        // leaves the path as the reason for its refusal.
        for (const auto &[path, token] : refused) {
            LiveClient stranger;
            stranger.open(m_sim.wsUrl(path), token);
            QTRY_VERIFY_WITH_TIMEOUT(stranger.failed || stranger.closed, 5000);
            QVERIFY(!stranger.connected);
        }

        LiveClient byName;
        // No token is sent: a name that belongs to a signed-in user is enough. It is not ASCII, so
        // it goes through encoded() before it joins the URL.
        byName.open(
            m_sim.wsUrl(QStringLiteral("/ws/customer?username=") + encoded(QStringLiteral("值班护士"))));
        LiveClient byToken;
        // The opposite case: the username is empty and the token alone admits the client.
        byToken.open(m_sim.wsUrl(QStringLiteral("/ws/customer?username=")), m_token);
        QTRY_VERIFY(byName.connected && byToken.connected);
        const QByteArray admin = m_sim.adminToken();
        // The clients' own flags do not tell whether the simulator has registered them, so wait
        // for its count of 2 before pushing; a push sent too early could miss one.
        QTRY_COMPARE(m_sim.state(QStringLiteral("subscribers")).toInt(), 2);
        QVERIFY(!byName.closed && !byToken.closed);

        // A hook's body goes out exactly as given, valid or not.
        const QByteArray raw = "{\"customer\": {\"id\": \"7\"}, \"heartRate\": 0, \"extra\": \"原样\"}";
        QVERIFY(m_sim.request("POST", QStringLiteral("/sim/push"), raw, "application/json", admin).isOk());
        QVERIFY(m_sim.request("POST", QStringLiteral("/sim/push"), "not json", "text/plain", admin).isOk());
        QTRY_COMPARE(byName.messages.size(), 2);
        // Compared as text, not as parsed JSON, so that a change of spacing or key order would be
        // noticed.
        QCOMPARE(byName.messages.at(0), QString::fromUtf8(raw));
        QCOMPARE(byName.messages.at(1), QStringLiteral("not json"));
        // Start from an empty list, so that the ids counted next come from the tick and not from
        // the two pushes above.
        byName.messages.clear();

        // One reading of every resident.
        const HttpResult tick = m_sim.json("POST", QStringLiteral("/sim/tick"),
                                           QJsonObject{{QStringLiteral("rounds"), 1}}, admin);
        QVERIFY(tick.isOk());
        // One round has to bring 40 different residents, the size of the shared simulator's
        // population.
        QTRY_COMPARE(byName.customerIds().size(), 40);
        // Checks the JSON type of the fields rather than their values. Qt reports every JSON
        // number as a double, so isDouble() also accepts whole numbers.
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
        // Read over HTTP before the alarm is raised, to have one name against which both the
        // pushed message and the recorded alarm can be checked.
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
        // The list was cleared above, so the one object that arrives is the alarm.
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
        // A lower bound is enough here, as alarms may have been recorded earlier; the exact growth
        // by one is checked with feed2 below.
        QVERIFY(feed.value(QLatin1String("total")).toInt() >= 1);
        const QJsonObject newest = feed.value(QLatin1String("records")).toArray().first().toObject();
        QCOMPARE(newest.value(QLatin1String("content")).toString(), QStringLiteral("心率过高"));
        QCOMPARE(newest.value(QLatin1String("customerName")).toString(), name);
        // A missing key yields an undefined value, which is not a string, so this also proves that
        // the five keys are present.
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
        // With a page size of 1 the single record returned must be the newest one, while total
        // still counts the whole feed.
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
        // The answer counts the two clients opened above; the refused ones are not among them. The
        // closes reach the clients later, hence the wait that follows.
        QCOMPARE(dropped.data().toObject().value(QLatin1String("closed")).toInt(), 2);
        QTRY_VERIFY(byName.closed && byToken.closed);
    }

    void automaticReadingsAndGarbage()
    {
        SimPeer sim;
        QString error;
        QVERIFY2(sim.start({QStringLiteral("--residents"), QStringLiteral("5"), QStringLiteral("--rate"),
                            QStringLiteral("500"), QStringLiteral("--garbage")},
                           &error),
                 qPrintable(error));
        // The operator has to be signed in before the connection below, which identifies itself by
        // name alone.
        const QByteArray token = sim.operatorToken();
        LiveClient client;
        client.open(sim.wsUrl(QStringLiteral("/ws/customer?username=operator")));
        QTRY_VERIFY_WITH_TIMEOUT(client.messages.size() >= 600, 10000);

        int garbage = 0;
        QSet<int> ids;
        // std::as_const keeps the loop from detaching, and so copying, the message list.
        for (const QString &text : std::as_const(client.messages)) {
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            const QJsonObject customer = doc.object().value(QLatin1String("customer")).toObject();
            // toInt() gives 0 for an id that is missing, text or fractional, so such a message
            // counts as garbage, just like one that does not parse to an object.
            const int id = customer.value(QLatin1String("id")).toInt();
            if (!doc.isObject() || id < 1)
                ++garbage;
            else
                ids.insert(id);
        }
        QVERIFY(garbage >= 1);
        // Garbage must stay the exception: with 600 messages, fewer than 120 may be bad.
        QVERIFY(garbage < client.messages.size() / 5);
        // The good messages must cover the five residents and bring in no id beyond them.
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
        // qWait() processes events while it waits; a plain sleep would leave the messages
        // undelivered and the count at 0.
        QTest::qWait(1000);
        const int count = int(client.messages.size());
        // Five intervals fit into the 1000 ms, so 5 * 8 = 40 readings are expected, with 15 either
        // way for timing.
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
        // Shows that the connection was accepted first and dropped later, not refused at the
        // start.
        QVERIFY(!client.closed);
        QTRY_VERIFY_WITH_TIMEOUT(client.closed, 4000);
        // The drop must be an orderly close with a status code, not just a broken connection.
        QCOMPARE(client.closeCode, int(QWebSocketProtocol::CloseCodeGoingAway));
    }
};

// The sockets need an event loop but no GUI, so a QCoreApplication is enough. The moc file is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSimLive)
#include "tst_simlive.moc"
