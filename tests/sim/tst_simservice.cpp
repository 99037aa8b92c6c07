// The simulator as a process and a request handler: a mattress-sim process per scenario, its banner,
// what malformed and junk requests get, the data file across restarts and the command line.

#include "simservicetest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Checks how the simulator behaves as a server and as a program. The first tests send requests to
// one shared simulator, started by initTestCase, and check that bad input is answered properly and
// changes nothing; they rely on its 40 residents. The data file and command line tests start
// processes of their own, so they can stop them, restart them on the same file or read their exit
// codes. Tests with a _data slot run once for each row it adds.
class TestSimService : public SharedSimTest
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(startSharedSim(&error), qPrintable(error));
    }

    void printsAddressAndAccounts()
    {
        // Output from another process arrives in pieces, so this polls until the word shows up
        // instead of looking once.
        QTRY_VERIFY(m_sim.output().contains(QStringLiteral("accounts")));
        const QString out = m_sim.output();
        // The banner names the admin account but puts a note where the password would be; the next
        // check makes sure that the real one is not printed anywhere in the output.
        QVERIFY(out.contains(QStringLiteral("admin / (set by --admin-password)")));
        QVERIFY(!out.contains(QLatin1String(SimPeer::AdminPassword)));
        QVERIFY(out.contains(QStringLiteral("ROLE_ADMIN")));
    }

    void malformedRequests_data()
    {
        // status is the HTTP status and code the text in the envelope. A plain literal fills a
        // QString column, but the QByteArray columns need the explicit constructor, since Qt Test
        // checks that the types match.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");

        auto json = [](const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        // The key is removed, so the simulator sees a record without a name and not one whose name
        // is empty.
        QJsonObject noName = validResident(QString());
        noName.remove(QStringLiteral("name"));
        // An insert must not choose its own id. The 5 belongs to an existing resident, so
        // accepting it could also overwrite someone.
        QJsonObject withId = validResident(QStringLiteral("某人"));
        withId.insert(QStringLiteral("id"), 5);
        QJsonObject badSex = validResident(QStringLiteral("某人"));
        badSex.insert(QStringLiteral("sex"), QStringLiteral("男"));
        QJsonObject badLimit = validResident(QStringLiteral("某人"));
        // Replaces the whole limit object, so max is text where a number is expected.
        badLimit.insert(QStringLiteral("heartRateLimit"),
                        QJsonObject{{QStringLiteral("max"), QStringLiteral("高")}});
        QJsonObject badTime = validResident(QStringLiteral("某人"));
        // Has the shape of a time, but both the hour and the minute are out of range; a check of
        // the pattern alone would let it through.
        badTime.insert(QStringLiteral("noonSleepBeginTime"), QStringLiteral("25:99"));
        QJsonObject noId = validResident(QStringLiteral("某人"));
        noId.remove(QStringLiteral("id"));
        QJsonObject unknownId = validResident(QStringLiteral("某人"));
        // A well-formed id that nobody has, so the expected answer is 404 and not 400.
        unknownId.insert(QStringLiteral("id"), 99999);
        // Resident 1 exists, so the missing breathLimit is what gets refused: a PUT takes a whole
        // record and does not merge a partial one.
        QJsonObject firstWithoutLimit = validResident(QStringLiteral("某人"));
        firstWithoutLimit.insert(QStringLiteral("id"), 1);
        firstWithoutLimit.remove(QStringLiteral("breathLimit"));

        // Cut off after the colon, so parsing itself fails. The next two rows are valid JSON of
        // the wrong kind and no body at all.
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
        // Text in place of an id counts as a resident that does not exist, so it gets 404, whereas
        // text in place of a page number gets 400.
        QTest::newRow("get text id") << QByteArray("GET") << QStringLiteral("/bus/customer/abc")
                                     << QByteArray() << 200 << "404";
        QTest::newRow("delete unknown id")
            << QByteArray("DELETE") << QStringLiteral("/bus/customer/99999") << QByteArray() << 200 << "404";
        // The device x is unknown, but that alone is no error for this endpoint, so the 400 in
        // this row and the next comes from the times.
        QTest::newRow("trend bad times")
            << QByteArray("GET")
            << QStringLiteral("/bus/customer/getSleep04Data?deviceCode=x&begin=yesterday&end=now")
            << QByteArray() << 200 << "400";
        // Both times are valid by themselves; it is the end lying a day before the begin that is
        // refused.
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
        // Resident 1 exists, which leaves the minutes as the cause. The next row turns this round:
        // valid minutes, but an id that nobody has.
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
        // m_token belongs to a different account than id 1, so the change is refused with 403
        // although the body is well formed.
        QTest::newRow("someone else's account")
            << QByteArray("PUT") << QStringLiteral("/rest/system/user")
            << QByteArray("{\"id\":1,\"username\":\"admin\"}") << 200 << "403";
        QTest::newRow("account list")
            << QByteArray("GET") << QStringLiteral("/rest/system/user") << QByteArray() << 200 << "403";
        // In this row and the next no handler takes the request, so the HTTP status itself is an
        // error and the envelope repeats it. In the rows above, the status stays 200.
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
        // Resident 1 is the target of one of the PUT rows and of a snooze row, so a copy taken
        // before the request shows whether any of it was applied.
        const QJsonObject before = m_sim.get(QStringLiteral("/bus/customer/1"), m_token).data().toObject();

        // A content type is sent just when there is a body, so the rows without one are plain
        // requests.
        const HttpResult r =
            m_sim.request(method, path, body, body.isEmpty() ? QByteArray() : "application/json", m_token);
        QCOMPARE(r.status, status);
        // The code has to be JSON text: the string "400" matches, the number 400 does not.
        QCOMPARE(r.code(), QJsonValue(code));
        QVERIFY(!r.message().isEmpty());
        QVERIFY(r.data().isNull());

        // Catches a POST row that stored its record after all, or a DELETE row that removed one.
        QCOMPARE(residentTotal(), 40);
        QJsonObject after = m_sim.get(QStringLiteral("/bus/customer/1"), m_token).data().toObject();
        // These fields describe live state and may change between the two reads, so the old values
        // are copied over before the whole records are compared.
        for (const char *live : {"monitor", "bedAlarmStatus", "networkStatus"})
            after.insert(QLatin1String(live), before.value(QLatin1String(live)));
        QCOMPARE(after, before);
    }

    // Sends each of 20 endpoints 9 bodies, 4 queries and 2 content types, 1440 requests in all.
    // What the answer says is left open; it must have an expected status and the three envelope
    // fields.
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
        // Runs from nothing through broken JSON and valid JSON of the wrong kind to fields of the
        // wrong type. The binary body passes its length, because its third byte is zero and would
        // otherwise end the string.
        const QList<QByteArray> bodies{QByteArray(),
                                       "{",
                                       "[]",
                                       "null",
                                       "\"text\"",
                                       "{\"id\":{},\"name\":[],\"customerId\":\"x\",\"count\":-5}",
                                       "{\"id\":\"1\",\"rounds\":100000,\"count\":\"many\",\"mode\":7}",
                                       QByteArray("\xff\xfe\x00\x01", 4),
                                       "--x\r\nContent-Disposition: form-data\r\n\r\nv\r\n--x--\r\n"};
        // Covers empty values, an encoded zero byte, negative minutes, reserved characters in the
        // search text and a page number too large for a 32-bit int.
        const QList<QString> queries{QString(), QStringLiteral("?pageNum=&pageSize=%00"),
                                     QStringLiteral("?id=1&minute=-1&deviceCode=&begin=&end="),
                                     QStringLiteral("?search_name=%25%26%23&pageNum=99999999999")};
        // With the admin's rights the junk gets past the permission check into the handlers. An
        // answer of 401 or 403 is not in the accepted list below.
        const QByteArray admin = m_sim.adminToken();
        for (const auto &[method, path] : endpoints) {
            for (const QByteArray &body : bodies) {
                for (const QString &query : queries) {
                    // Each body goes out under both types, so the JSON reader meets multipart text
                    // and the form reader meets JSON.
                    for (const QByteArray &type :
                         {QByteArray("application/json"), QByteArray("multipart/form-data; boundary=x")}) {
                        const HttpResult r = m_sim.request(method, path + query, body, type, admin);
                        // A 500 or a dropped connection fails here, and the message names the
                        // request that caused it.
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
        // The junk included POST, PUT and DELETE on residents, none of which may have been carried
        // out.
        QCOMPARE(residentTotal(), 40);
        // The junk also went to the login, password and account endpoints, so this makes sure that
        // the operator can still get a token.
        QVERIFY(!m_sim.operatorToken().isEmpty());
        // /sim/fail was sent counts such as -5 and "many"; none of them may leave failNext set for
        // later requests.
        QCOMPARE(m_sim.state(QStringLiteral("failNext")).toInt(), 0);
    }

    // The first process changes its data and stops, then a second one starts on the same file and
    // must carry on from there, including the field it does not know, the deletion and the
    // numbering.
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
        // Declared outside the block because the second process is asked for the same id.
        int id = 0;
        {
            // The block ends this process before the file is read and before the second process
            // opens it.
            SimPeer sim;
            QString error;
            QVERIFY2(sim.start(args, &error), qPrintable(error));
            const QByteArray token = sim.operatorToken();
            const HttpResult inserted = sim.json("POST", QStringLiteral("/bus/customer"), record, token);
            QVERIFY(inserted.isOk());
            id = inserted.data().toObject().value(QLatin1String("id")).toInt();
            QVERIFY(sim.request("DELETE", QStringLiteral("/bus/customer/2"), {}, {}, token).isOk());
            // The file is read only after a successful stop, so the process has had its chance to
            // write everything.
            QVERIFY(sim.stop());
        }
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray content = saved.readAll();
        QVERIFY(QJsonDocument::fromJson(content).isObject());
        // Looks for the plain passwords in the raw bytes, so it finds them under whatever key they
        // might be stored.
        QVERIFY(!content.contains(SimPeer::OperatorPassword));
        QVERIFY(!content.contains(SimPeer::AdminPassword));

        SimPeer again;
        QString error;
        // The added option asks for 50 residents, yet the total must be 6: 6 at the start, plus 1
        // inserted, minus 1 deleted. An existing file therefore counts for more than the option.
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
        // Numbering continues after a restart: the new id lies above the one given out by the
        // first process, so that id is not handed out twice.
        const HttpResult next =
            again.json("POST", QStringLiteral("/bus/customer"), validResident(QStringLiteral("新人")), token);
        QVERIFY(next.data().toObject().value(QLatin1String("id")).toInt() > id);
    }

    // A file that cannot be parsed must end the program, not lead to an empty start that would
    // later write over the user's data.
    void brokenDataFileStopsTheStart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("broken.json"));
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{ not json");
        // Closing flushes the text to disk before the other process reads it.
        broken.close();
        QProcess process;
        // Port 0 lets the system pick a free one, so a port in use cannot be the reason for the
        // failed start.
        process.start(
            QStringLiteral(MATTRESS_SIM_BINARY),
            {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), file});
        // Returns false if the simulator came up and kept running, so a wrongly accepted file
        // fails here after ten seconds.
        QVERIFY(process.waitForFinished(10000));
        // 1 is the code for a start that failed; a wrong option gives 2, as the commandLine rows
        // show.
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("broken.json"));
        // The file must still hold the same bytes, so that its owner can repair it.
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("{ not json"));
    }

    // Three exit codes are told apart: 0 for help and version, 2 for options that are refused, and
    // 1 for a private key file that is missing.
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
        // The expected word is not among the arguments, so the message must list the accepted
        // modes and not just repeat the wrong one.
        QTest::newRow("bad mode") << QStringList{QStringLiteral("--fail-mode"), QStringLiteral("x")} << 2
                                  << QStringLiteral("envelope401");
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--frobnicate")} << 2 << QStringLiteral("frobnicate");
        // The listen address is valid, so the start gets as far as the key file. Its absence gives
        // 1, whereas an unreadable TLS certificate further down gives 2.
        QTest::newRow("missing key") << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                    QStringLiteral("--private-key"),
                                                    QStringLiteral("/nonexistent.pem")}
                                     << 1 << QStringLiteral("nonexistent.pem");
        QTest::newRow("help tls") << QStringList{QStringLiteral("--help")} << 0
                                  << QStringLiteral("--tls-cert FILE");
        // Half of the pair is refused before any file is opened: the path does not exist, but the
        // message is about the missing option. The next row does the same from the other side.
        QTest::newRow("certificate without key")
            << QStringList{QStringLiteral("--tls-cert"), QStringLiteral("/nonexistent.pem")} << 2
            << QStringLiteral("--tls-cert and --tls-key go together");
        QTest::newRow("key without certificate")
            << QStringList{QStringLiteral("--tls-key"), QStringLiteral("/nonexistent.key")} << 2
            << QStringLiteral("--tls-cert and --tls-key go together");
        // The key option points to a file that exists, so the complaint can only be about the
        // certificate.
        QTest::newRow("unreadable certificate")
            << QStringList{QStringLiteral("--listen"),   QStringLiteral("127.0.0.1:0"),
                           QStringLiteral("--tls-cert"), QStringLiteral("/nonexistent.pem"),
                           QStringLiteral("--tls-key"),  QStringLiteral(MATTRESS_SIM_PUBLIC_KEY)}
            << 2 << QStringLiteral("cannot read /nonexistent.pem");
        // A PEM file that is not a certificate (the development public key) is refused as such.
        QTest::newRow("not a certificate")
            << QStringList{QStringLiteral("--listen"),   QStringLiteral("127.0.0.1:0"),
                           QStringLiteral("--tls-cert"), QStringLiteral(MATTRESS_SIM_PUBLIC_KEY),
                           QStringLiteral("--tls-key"),  QStringLiteral(MATTRESS_SIM_PUBLIC_KEY)}
            << 2 << QStringLiteral("holds no PEM certificate");
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QProcess process;
        process.start(QStringLiteral(MATTRESS_SIM_BINARY), arguments);
        // In all rows the program has to end by itself; one that starts serving runs into the
        // timeout and fails here.
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), exitCode);
        // Help and errors may go to different streams, so both are joined and a row need not say
        // which one it means.
        const QString all =
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        QVERIFY2(all.contains(output), qPrintable(all));
    }
};

// QProcess and the network code need a QCoreApplication, which this main provides without a GUI.
QTEST_GUILESS_MAIN(TestSimService)
#include "tst_simservice.moc"
