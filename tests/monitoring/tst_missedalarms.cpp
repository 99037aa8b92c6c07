// Which recorded alarms a board has not announced once its live channel is back: by identity and
// time against the newest feed page it saw, minus what it announced live, each alarm at most once.
#include "missedalarms.h"

#include <QJsonArray>
#include <QTest>

namespace {

/// "content@HH:mm:ss" (a record of resident 甲 in 1-2 at that time today), "content@?" (a time the
/// service wrote in a form of its own), or "#id content@time" (a record the service gives an id).
QJsonObject record(const QString &description)
{
    QString rest = description;
    QJsonObject r;
    if (rest.startsWith(QLatin1Char('#'))) {
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        r.insert("id", rest.mid(1, space - 1).toInt());
        rest = rest.mid(space + 1);
    }
    const QStringList parts = rest.split(QLatin1Char('@'));
    r.insert("roomCode", "1");
    r.insert("bedCode", "2");
    r.insert("customerName", "甲");
    r.insert("content", parts.value(0));
    const QString time = parts.value(1);
    r.insert("createTime", time == "?" ? QStringLiteral("昨天") : QStringLiteral("2026-12-16 ") + time);
    return r;
}

QJsonArray records(const QStringList &specs)
{
    QJsonArray out;
    for (const QString &s : specs)
        out.append(record(s));
    return out;
}

QStringList contents(const QList<QJsonObject> &list)
{
    QStringList out;
    for (const QJsonObject &r : list)
        out << (r.contains("id") ? QStringLiteral("#%1 ").arg(r.value("id").toInt()) : QString()) +
                   r.value("content").toString();
    return out;
}

} // namespace

class TestMissedAlarms : public QObject
{
    Q_OBJECT
  private slots:
    void newSinceBaseline_data()
    {
        QTest::addColumn<QStringList>("baseline");
        QTest::addColumn<QStringList>("heardLive"); // announced live after the baseline was asked for
        QTest::addColumn<QStringList>("feed");      // newest first, as the service answers
        QTest::addColumn<QStringList>("expected");  // oldest first

        QTest::newRow("two recorded while down, oldest first")
            << QStringList{"离床@10:00:02", "心率过高@10:00:01"} << QStringList{}
            << QStringList{"呼吸过低@10:00:04", "离床过久@10:00:03", "离床@10:00:02", "心率过高@10:00:01"}
            << QStringList{"离床过久", "呼吸过低"};
        QTest::newRow("nothing new") << QStringList{"离床@10:00:02"} << QStringList{}
                                     << QStringList{"离床@10:00:02"} << QStringList{};
        QTest::newRow("in the baseline's newest second but not in it")
            << QStringList{"离床@10:00:02"} << QStringList{}
            << QStringList{"心率过高@10:00:02", "离床@10:00:02"} << QStringList{"心率过高"};
        QTest::newRow("the same alarm twice in one second: one of them is new")
            << QStringList{"离床@10:00:02"} << QStringList{} << QStringList{"离床@10:00:02", "离床@10:00:02"}
            << QStringList{"离床"};
        QTest::newRow("older than the baseline though not on its page")
            << QStringList{"离床@10:00:02"} << QStringList{}
            << QStringList{"离床@10:00:02", "心率过高@09:00:00"} << QStringList{};
        QTest::newRow("heard live after the channel came back: not again")
            << QStringList{"离床@10:00:02"} << QStringList{"离床过久"}
            << QStringList{"离床过久@10:00:05", "心率过高@10:00:04", "离床@10:00:02"}
            << QStringList{"心率过高"};
        QTest::newRow("one heard live, the same text recorded twice: the other is new")
            << QStringList{"离床@10:00:02"} << QStringList{"离床过久"}
            << QStringList{"离床过久@10:00:05", "离床过久@10:00:03", "离床@10:00:02"}
            << QStringList{"离床过久"};
        QTest::newRow("unreadable times: the order tells")
            << QStringList{"离床@?", "心率过高@?"} << QStringList{}
            << QStringList{"呼吸过低@?", "离床@?", "心率过高@?", "更早的@?"} << QStringList{"呼吸过低"};
        QTest::newRow("records with ids are known by them")
            << QStringList{"#1 离床@10:00:02"} << QStringList{}
            << QStringList{"#2 离床@10:00:02", "#1 离床@10:00:02"} << QStringList{"#2 离床"};
        QTest::newRow("a baseline of an empty feed")
            << QStringList{} << QStringList{} << QStringList{"离床@10:00:02"} << QStringList{"离床"};
    }
    void newSinceBaseline()
    {
        QFETCH(QStringList, baseline);
        QFETCH(QStringList, heardLive);
        QFETCH(QStringList, feed);
        QFETCH(QStringList, expected);
        MissedAlarms missed;
        missed.setBaseline(records(baseline), missed.liveMark());
        for (const QString &content : heardLive)
            missed.noteLive("1", "2", "甲", content);
        QCOMPARE(contents(missed.takeNew(records(feed), missed.liveMark())), expected);
        // Whatever was handed out is known now: the same feed again holds nothing new.
        QCOMPARE(contents(missed.takeNew(records(feed), missed.liveMark())), QStringList{});
    }

    // Without a baseline nothing can be told new; the feed becomes the baseline.
    void noBaselineAnnouncesNothing()
    {
        MissedAlarms missed;
        QVERIFY(!missed.hasBaseline());
        QCOMPARE(contents(missed.takeNew(records({"离床@10:00:02"}), 0)), QStringList{});
        QVERIFY(missed.hasBaseline());
        QCOMPARE(contents(missed.takeNew(records({"心率过高@10:00:03", "离床@10:00:02"}), 0)),
                 QStringList{"心率过高"});
    }

    // A live alarm announced before the baseline's request went out is in its reply: it cancels out
    // nothing later. One announced after it (its record may have missed the reply) still does.
    void liveAlarmsSettledByTheBaselineTheyPrecede()
    {
        MissedAlarms missed;
        missed.noteLive(QJsonObject{{"roomCode", "1"}, {"bedCode", 2}, {"name", "甲"}}, "离床");
        const quint64 mark = missed.liveMark();
        missed.noteLive("1", "2", "甲", "心率过高");
        missed.setBaseline(records({"离床@10:00:02"}), mark);
        const QJsonArray feed = records({"离床@10:00:09", "心率过高@10:00:03", "离床@10:00:02"});
        QCOMPARE(contents(missed.takeNew(feed, missed.liveMark())), QStringList{"离床"});
    }

    // The push of an alarm recorded while the feed was read may come after the feed's reply: the
    // catch-up announced it, so its push is not announced again, once; another alarm's push is.
    void pushAfterTheCatchUpIsNotAnnouncedTwice()
    {
        MissedAlarms missed;
        missed.setBaseline(records({"离床@10:00:02"}), 0);
        QCOMPARE(contents(missed.takeNew(records({"心率过高@10:00:09", "离床@10:00:02"}), missed.liveMark())),
                 QStringList{"心率过高"});
        const QJsonObject resident{{"roomCode", "1"}, {"bedCode", 2}, {"name", "甲"}};
        QVERIFY(!missed.caughtUpAlready(resident, "呼吸过快"));
        QVERIFY(!missed.caughtUpAlready(QJsonObject{{"roomCode", "1"}, {"bedCode", 3}, {"name", "甲"}},
                                        "心率过高"));
        QVERIFY(missed.caughtUpAlready(resident, "心率过高"));
        // The same alarm raised again is a new one.
        QVERIFY(!missed.caughtUpAlready(resident, "心率过高"));
    }

    void allNewAsksForTheNextPage()
    {
        MissedAlarms missed;
        missed.setBaseline(records({"离床@10:00:02"}), 0);
        QVERIFY(missed.allNew(records({"b@10:00:04", "a@10:00:03"})));
        QVERIFY(!missed.allNew(records({"a@10:00:03", "离床@10:00:02"})));
        QVERIFY(!missed.allNew({}));
    }
};

QTEST_GUILESS_MAIN(TestMissedAlarms)
#include "tst_missedalarms.moc"
