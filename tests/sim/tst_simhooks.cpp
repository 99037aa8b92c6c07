// The simulator's test hooks and injected failures through its real HTTP interface, and the
// latency and fail-next options.

#include "simservicetest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The first two tests talk to one simulator shared through m_sim, ready in time because QTest runs
// initTestCase ahead of the other slots. The failure test arms a count, uses it up and proves that
// the next request works, so a row leaves nothing armed for the one after it. Options are given at
// start, so their test runs a SimPeer of its own.
class TestSimHooks : public SharedSimTest
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(startSharedSim(&error), qPrintable(error));
    }

    void testHooksNeedAnAdministrator()
    {
        // A session without the role gets the text "403", a request without a token the number
        // 10000. QJsonValue compares type as well as value, so a numeric 403 would fail here.
        QCOMPARE(m_sim.get(QStringLiteral("/sim/state"), m_token).code(), QJsonValue(QStringLiteral("403")));
        QCOMPARE(m_sim.get(QStringLiteral("/sim/state"), QByteArray()).code(), QJsonValue(10000));
    }

    void injectedFailures_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        // A QJsonValue column keeps text and number apart: "401" and 401 are different
        // expectations.
        QTest::addColumn<QJsonValue>("code");
        QTest::newRow("envelope401") << QStringLiteral("envelope401") << 200 << QJsonValue(401);
        QTest::newRow("envelope401-text")
            << QStringLiteral("envelope401-text") << 200 << QJsonValue(QStringLiteral("401"));
        QTest::newRow("http401") << QStringLiteral("http401") << 401 << QJsonValue(401);
        // Undefined is what code() must give when the answer carries no code; injectedFailures()
        // also checks that this body is empty.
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
        // Still 2: the POST that armed the failures, the operatorToken() call and this state
        // request have not used one up.
        QCOMPARE(m_sim.state(QStringLiteral("failNext")).toInt(), 2);
        for (int i = 0; i < 2; ++i) {
            const HttpResult r = m_sim.get(QStringLiteral("/bus/customer?pageNum=1&pageSize=1"), m_token);
            QCOMPARE(r.status, status);
            QCOMPARE(r.code(), code);
            if (mode == QLatin1String("http401-bare"))
                QVERIFY(r.body.isEmpty());
        }
        // Third request after a count of 2: the failures must stop by themselves.
        QVERIFY(m_sim.get(QStringLiteral("/bus/customer?pageNum=1&pageSize=1"), m_token).isOk());
        // An unknown mode is refused even though the count and the token are good.
        QCOMPARE(m_sim
                     .json("POST", QStringLiteral("/sim/fail"),
                           QJsonObject{{QStringLiteral("count"), 1},
                                       {QStringLiteral("mode"), QStringLiteral("bogus")}},
                           admin)
                     .code(),
                 BadRequest);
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
        // Login is delayed but not failed, although one failure is armed. The bound sits 20 ms
        // under the requested 400 to leave room for timer rounding.
        QVERIFY2(login.elapsedMs >= 380, qPrintable(QString::number(login.elapsedMs)));
        const QByteArray token = login.data().toString().toLatin1();
        // The single armed failure falls on this first call with a session; the same call repeated
        // then succeeds.
        QCOMPARE(sim.get(QStringLiteral("/rest/system/user/me"), token).code(),
                 QJsonValue(QStringLiteral("10000")));
        QVERIFY(sim.get(QStringLiteral("/rest/system/user/me"), token).isOk());
        const HttpResult hook = sim.get(QStringLiteral("/sim/state"), token);
        QVERIFY(hook.isOk());
        // Below the 400 ms latency, so a hook that was delayed too would fail this check.
        QVERIFY2(hook.elapsedMs < 300, qPrintable(QString::number(hook.elapsedMs)));
    }
};

QTEST_GUILESS_MAIN(TestSimHooks)
#include "tst_simhooks.moc"
