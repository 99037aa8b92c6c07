// The simulator's residents through its real HTTP interface: paging, search, saving and loading
// records, sleep sessions and vital-sign series.

#include "simservicetest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

// Checks the simulator's resident endpoints from the outside: the tests send HTTP requests through
// m_sim with the token in m_token and compare the JSON that comes back. initTestCase starts the
// one simulator they share, so a change made by one test is visible to those that run after it.
// The expected figures rest on 40 starting residents with the ids 1 to 40.
// saveAndLoadKeepUnknownFields is the one test that writes records; it deletes the one it added,
// and the counts in sleepSessions rely on that.
class TestSimResidents : public SharedSimTest
{
    Q_OBJECT

  private slots:
    // Qt Test runs this before the other slots and runs none of them if it fails, so no test meets
    // m_sim without a started simulator.
    void initTestCase()
    {
        QString error;
        QVERIFY2(startSharedSim(&error), qPrintable(error));
    }

    // With 40 residents, pages is 40 / pageSize rounded up and records is what is left for the
    // page. For 12 per page that gives 4 pages, and page 4 holds 40 - 36 = 4.
    void pagingArithmetic_data()
    {
        QTest::addColumn<int>("pageNum");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pages");
        QTest::newRow("first of 30") << 1 << 30 << 30 << 2;
        QTest::newRow("second of 30") << 2 << 30 << 10 << 2;
        // A page past the last one is still a valid request: it has no records, while pages stays
        // 2 and current repeats the 3 that was asked for.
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
        // Records come in id order without gaps, so the first id can be computed: page 4 of 12
        // starts at 3 * 12 + 1 = 37. first() needs a non-empty array, hence the guard for the page
        // beyond the end.
        if (!list.isEmpty())
            QCOMPARE(list.first().toObject().value(QLatin1String("id")).toInt(),
                     (pageNum - 1) * pageSize + 1);
    }

    void pagesCoverEveryResidentOnce()
    {
        QSet<int> seen;
        // Six pages of 7 have room for 42, so the sixth carries the last 5 residents.
        for (int page = 1; page <= 6; ++page) {
            const HttpResult r =
                m_sim.get(QStringLiteral("/bus/customer?pageNum=%1&pageSize=7").arg(page), m_token);
            for (const QJsonValue &v : r.data().toObject().value(QLatin1String("records")).toArray()) {
                const QJsonObject c = v.toObject();
                // An id seen twice means that two pages overlap. A resident skipped between pages
                // shows up in the final count instead.
                QVERIFY(!seen.contains(c.value(QLatin1String("id")).toInt()));
                seen.insert(c.value(QLatin1String("id")).toInt());
                // isDouble() and isString() look at the JSON type and convert nothing, so a status
                // number sent as text fails here.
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
        // Each row spoils one of the two values and keeps the other valid, so a refusal has a
        // single cause. A fraction such as 1.5 is refused rather than cut to 1.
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
            // The admin token is needed for the account list, which answers m_token with 403, as
            // tst_simservice checks; that would hide the paging error.
            const HttpResult r = m_sim.get(path + QLatin1Char('?') + query, m_sim.adminToken());
            // A refused argument travels inside the envelope: the HTTP status stays 200 and the
            // code field carries the error.
            QCOMPARE(r.status, 200);
            QCOMPARE(r.code(), BadRequest);
            QVERIFY(r.message().contains(QStringLiteral("page")));
        }
    }

    void searchByChineseName()
    {
        // The surname comes from the sixth resident and the expected number is counted over the
        // full list, so the test holds whatever names the simulator hands out.
        const QList<QJsonObject> all = allResidents();
        QCOMPARE(all.size(), 40);
        const QString fullName = all.at(5).value(QLatin1String("name")).toString();
        const QString surname = fullName.left(1);
        int expected = 0;
        for (const QJsonObject &c : all)
            expected += c.value(QLatin1String("name")).toString().contains(surname) ? 1 : 0;
        QVERIFY(expected >= 1);

        // A page size of 100 exceeds the 40 residents, so all matches arrive in one page and the
        // loop below sees each of them.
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
        // Two residents may bear the same full name, so the total is at least one rather than
        // exactly one.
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
        // The extra fields have different JSON shapes: a nested object, an array mixing text and a
        // number, and a fraction. A store that turned values into text or whole numbers would fail
        // the comparison below.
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
        // Compares the fields that were sent, because the stored record may hold more than those.
        // The id is left out since the simulator assigns its own.
        for (auto it = record.begin(); it != record.end(); ++it) {
            if (it.key() != QLatin1String("id"))
                QCOMPARE(stored.value(it.key()), it.value());
        }
        QCOMPARE(stored.value(QLatin1String("id")).toInt(), id);
        // Kept to show that the PUT below leaves the creation time as it was.
        const QJsonValue created = stored.value(QLatin1String("createTime"));
        QVERIFY(created.isString());

        // Saved back whole, as the editor does: live fields and unknown fields included.
        stored.insert(QStringLiteral("name"), QStringLiteral("改名 居民"));
        QVERIFY(m_sim.json("PUT", QStringLiteral("/bus/customer"), stored, m_token).isOk());
        // Reads the record again, so the comparison is with what was stored and not with what the
        // PUT answered.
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
                // Comparing the texts is enough: with fixed-width fields from year down to second,
                // text order is time order, as in "2025-01-02 06:30:00" > "2025-01-01 22:00:00".
                QVERIFY(s.value(QLatin1String("endTime")).toString() > start);
                // Sessions run from the newest to the oldest, and the strict comparison also
                // rejects two with the same start. previousStart is empty for the first one.
                QVERIFY(previousStart.isEmpty() || start < previousStart);
                previousStart = start;
                // The default of -1 makes a missing or non-numeric score fail the range check; a
                // default of 0 would let it pass.
                const int score = s.value(QLatin1String("score")).toInt(-1);
                QVERIFY(score >= 0 && score <= 100);
                // The three partial values must add up to smzsc exactly, for instance 60 + 240 +
                // 120 = 420.
                QCOMPARE(s.value(QLatin1String("qdsmsc")).toInt() + s.value(QLatin1String("zdsmsc")).toInt() +
                             s.value(QLatin1String("sdsmsc")).toInt(),
                         s.value(QLatin1String("smzsc")).toInt());
                for (const char *key : {"id", "tdcs", "qysc", "zcqxsc"})
                    QVERIFY(s.value(QLatin1String(key)).isDouble());
            }
            // Asking again must give the same sessions, so they cannot be drawn anew for each
            // request.
            QCOMPARE(m_sim
                         .get(QStringLiteral("/bus/customer/getSleep05Data?deviceCode=") + encoded(device),
                              m_token)
                         .data(),
                     r.data());
        }
        // Between 21 and 39 residents must have sessions, so that both the filled and the empty
        // case occur.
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
        // One arg() call with three texts fills the markers in a single pass. In a chain of calls,
        // a percent sequence brought in by an encoded text could be taken for a marker.
        const HttpResult r = m_sim.get(
            QStringLiteral("/bus/customer/getSleep04Data?deviceCode=%1&begin=%2&end=%3")
                .arg(encoded(device), encoded(begin.toString(format)), encoded(now.toString(format))),
            m_token);
        QVERIFY(r.isOk());
        const QJsonObject series = r.data().toObject();
        const QJsonArray times = series.value(QLatin1String("time")).toArray();
        QCOMPARE(series.value(QLatin1String("xl")).toArray().size(), times.size());
        QCOMPARE(series.value(QLatin1String("hx")).toArray().size(), times.size());
        // One point per 600 seconds, with both ends counted. At 10:25 the span is 172800 + 37500 =
        // 210300 s, which gives 350 + 1 = 351 points, the last at 10:20; the check below also
        // accepts one fewer.
        const qint64 expected = begin.secsTo(now) / 600 + 1;
        QVERIFY(times.size() >= expected - 1 && times.size() <= expected);
        QDateTime previous;
        for (const QJsonValue &t : times) {
            // The points carry no seconds, unlike the begin and end sent in the request.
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
        // The %20 in the address survives because arg() replaces the lowest-numbered marker, here
        // %1. A second chained arg() would take %20 for marker 20.
        QVERIFY(old.isOk());
        QCOMPARE(old.data().toObject().value(QLatin1String("time")).toArray().size(), 0);
        const HttpResult unknown =
            m_sim.get(QStringLiteral("/bus/customer/getSleep04Data?deviceCode=zz&begin=%1&end=%2")
                          .arg(encoded(begin.toString(format)), encoded(now.toString(format))),
                      m_token);
        QVERIFY(unknown.isOk());
        QCOMPARE(unknown.data().toObject().value(QLatin1String("xl")).toArray().size(), 0);
    }
};

// Gives the tests a QCoreApplication without a GUI. The class has Q_OBJECT inside a .cpp file, so
// its moc output is included after it.
QTEST_GUILESS_MAIN(TestSimResidents)
#include "tst_simresidents.moc"
