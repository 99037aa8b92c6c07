// Alarm decisions for small scripted residents, with time taken only from the readings, and the live feed
// driven by a hand-set clock.

#include "alarmdecider.h"
#include "livefeed.h"
#include "residentstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace sim;

namespace {

// A fixed date keeps the results independent of the day the tests run on.
const QDate Day(2025, 3, 16);

// dayOffset 1 gives 17 March, which the tests need for times after midnight. A mistyped time
// raises no error here; it silently becomes midnight.
QDateTime at(const QString &hhmm, int dayOffset = 0)
{
    return QDateTime(Day.addDays(dayOffset), QTime::fromString(hhmm, QStringLiteral("HH:mm")));
}

// The maximum comes first. For leaveBedLimit and leaveBedInterval the minimum belongs to the first
// alarm level and the maximum to the second, so bounds(30, 15) means 15 minutes, then 30.
QJsonObject bounds(int max, int min)
{
    return QJsonObject{{QStringLiteral("max"), max}, {QStringLiteral("min"), min}};
}

/// A resident with the editor's default thresholds, except heart 100/50 and breath 30/10.
QJsonObject resident()
{
    // The heart delay of 30 s and the breath delay of 20 s differ on purpose for the tests: an
    // alarm that used the wrong one would come at the wrong second. The night rest ends earlier on
    // the clock than it begins, so it runs across midnight.
    return QJsonObject{
        {QStringLiteral("name"), QStringLiteral("王芳")},
        {QStringLiteral("roomCode"), QStringLiteral("101")},
        {QStringLiteral("bedCode"), QStringLiteral("3")},
        {QStringLiteral("deviceCode"), QStringLiteral("D1")},
        {QStringLiteral("sex"), 1},
        {QStringLiteral("status"), QStringLiteral("zc")},
        {QStringLiteral("noonSleepBeginTime"), QStringLiteral("12:00")},
        {QStringLiteral("noonSleepEndTime"), QStringLiteral("14:00")},
        {QStringLiteral("nightSleepBeginTime"), QStringLiteral("22:00")},
        {QStringLiteral("nightSleepEndTime"), QStringLiteral("07:00")},
        {QStringLiteral("heartInterval"), 30},
        {QStringLiteral("breathInterval"), 20},
        {QStringLiteral("heartRateLimit"), bounds(100, 50)},
        {QStringLiteral("breathLimit"), bounds(30, 10)},
        {QStringLiteral("leaveBedLimit"), bounds(30, 15)},
        {QStringLiteral("leaveBedInterval"), bounds(15, 8)},
    };
}

Reading inBed(const QDateTime &when, int heart = 70, int breath = 16)
{
    // The two flags are online and in bed. The default heart rate 70 and breath rate 16 lie inside
    // resident()'s limits, so a test only passes the value it wants to push out of range.
    return Reading{when, true, true, heart, breath};
}

Reading outOfBed(const QDateTime &when)
{
    // Online but not in bed, with both rates 0 as nothing can be measured.
    return Reading{when, true, false, 0, 0};
}

using Timeline = QList<QPair<QString, AlarmKind>>;

/// Feeds an out-of-bed reading every minute over [from, from + minutes] and lists the alarms by time.
Timeline outOfBedEveryMinute(AlarmDecider &decider, const QDateTime &from, int minutes)
{
    Timeline alarms;
    // Both ends are included, so 70 minutes feed 71 readings. The decider keeps its state
    // afterwards, which lets a caller go on with the same episode.
    for (int m = 0; m <= minutes; ++m) {
        const QDateTime when = from.addSecs(qint64(m) * 60);
        // One reading may raise several alarms, and each gets its own entry. The entry keeps only
        // the clock time, so 00:00 after a start at 23:00 belongs to the next day.
        for (const AlarmKind kind : decider.feed(outOfBed(when)))
            alarms.append({when.toString(QStringLiteral("HH:mm")), kind});
    }
    return alarms;
}

} // namespace

// The class has no members and each test builds the decider, period or feed it needs, so no test
// depends on what an earlier one left behind.
class TestAlarmDecider : public QObject
{
    Q_OBJECT

  private slots:
    void heartAboveLimitForLongerThanTheDelay()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        const QDateTime t0 = at(QStringLiteral("09:00"));
        QVERIFY(d.feed(inBed(t0, 120)).isEmpty());
        QVERIFY(d.feed(inBed(t0.addSecs(29), 120)).isEmpty());
        // The delay is reached at exactly 30 s, not after it. The change from 120 to 121 stays
        // above the limit of 100 and does not restart the count.
        QCOMPARE(d.feed(inBed(t0.addSecs(30), 121)), QList<AlarmKind>{AlarmKind::HeartHigh});
        QVERIFY(d.feed(inBed(t0.addSecs(45), 125)).isEmpty()); // one alarm per episode
        // A rate of 80 is back in range and ends the episode. The next one starts at 60 s, so its
        // alarm is due at 60 + 30 = 90 s.
        QVERIFY(d.feed(inBed(t0.addSecs(50), 80)).isEmpty());
        QVERIFY(d.feed(inBed(t0.addSecs(60), 120)).isEmpty());
        QCOMPARE(d.feed(inBed(t0.addSecs(90), 120)), QList<AlarmKind>{AlarmKind::HeartHigh});
    }

    void eachVitalAndDirection_data()
    {
        QTest::addColumn<int>("heart");
        QTest::addColumn<int>("breath");
        QTest::addColumn<int>("delay");
        QTest::addColumn<AlarmKind>("kind");
        // Each row goes one step past a single limit (101 against 100, 9 against 10) and keeps the
        // other rate normal, so exactly one kind can be raised. The delays are resident()'s
        // heartInterval and breathInterval.
        QTest::newRow("heart high") << 101 << 16 << 30 << AlarmKind::HeartHigh;
        QTest::newRow("heart low") << 49 << 16 << 30 << AlarmKind::HeartLow;
        QTest::newRow("breath high") << 70 << 31 << 20 << AlarmKind::BreathHigh;
        QTest::newRow("breath low") << 70 << 9 << 20 << AlarmKind::BreathLow;
    }

    void eachVitalAndDirection()
    {
        QFETCH(int, heart);
        QFETCH(int, breath);
        QFETCH(int, delay);
        QFETCH(AlarmKind, kind);
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        const QDateTime t0 = at(QStringLiteral("10:00"));
        QVERIFY(d.feed(inBed(t0, heart, breath)).isEmpty());
        // One second short of the delay must still be quiet; together with the next reading this
        // pins the exact second of the alarm.
        QVERIFY(d.feed(inBed(t0.addSecs(delay - 1), heart, breath)).isEmpty());
        QCOMPARE(d.feed(inBed(t0.addSecs(delay), heart, breath)), QList<AlarmKind>{kind});
        QVERIFY(!alarmMessage(kind).isEmpty());
    }

    void limitsThemselvesAreFine()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        const QDateTime t0 = at(QStringLiteral("10:00"));
        // The remainder picks the pair: 0, 20 and 40 s carry the lower limits 50 and 10, while 10,
        // 30 and 50 s carry the upper limits 100 and 30.
        for (int s = 0; s <= 120; s += 10)
            QVERIFY(d.feed(inBed(t0.addSecs(s), s % 20 ? 100 : 50, s % 20 ? 30 : 10)).isEmpty());
    }

    void zeroReadingsNeitherStartNorEndAnEpisode()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        const QDateTime t0 = at(QStringLiteral("10:00"));
        QVERIFY(d.feed(inBed(t0, 120)).isEmpty());
        // A zero means no measurement, not a very low rate. The episode begun at t0 lives through
        // both zeros, so the alarm still comes at 30 s.
        QVERIFY(d.feed(inBed(t0.addSecs(10), 0, 0)).isEmpty());
        QVERIFY(d.feed(inBed(t0.addSecs(20), 0, 0)).isEmpty());
        QCOMPARE(d.feed(inBed(t0.addSecs(30), 120)), QList<AlarmKind>{AlarmKind::HeartHigh});

        // Without an episode to carry on, five minutes of zeros raise nothing, although 0 is below
        // both minimums.
        AlarmDecider quiet(AlarmSettings::fromCustomer(resident()));
        for (int s = 0; s <= 300; s += 10)
            QVERIFY(quiet.feed(inBed(t0.addSecs(s), 0, 0)).isEmpty());
    }

    void leavingTheBedOrGoingOfflineEndsAnEpisode()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        const QDateTime t0 = at(QStringLiteral("10:00"));
        QVERIFY(d.feed(inBed(t0, 120)).isEmpty());
        // This ends the episode begun at t0. Had it gone on, the reading at 40 s would have raised
        // the alarm; instead the count starts again at 20 s and is full at 50 s.
        QVERIFY(d.feed(outOfBed(t0.addSecs(10))).isEmpty());
        QVERIFY(d.feed(inBed(t0.addSecs(20), 120)).isEmpty());
        QVERIFY(d.feed(inBed(t0.addSecs(40), 120)).isEmpty());
        QCOMPARE(d.feed(inBed(t0.addSecs(50), 120)), QList<AlarmKind>{AlarmKind::HeartHigh});
    }

    void zeroDelayRaisesAtOnce()
    {
        QJsonObject r = resident();
        r.insert(QStringLiteral("heartInterval"), 0);
        AlarmDecider d(AlarmSettings::fromCustomer(r));
        // With no delay the first reading above the limit both starts the episode and completes
        // it.
        QCOMPARE(d.feed(inBed(at(QStringLiteral("10:00")), 140)), QList<AlarmKind>{AlarmKind::HeartHigh});
    }

    void outOfBedAtNightAcrossMidnight()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        QVERIFY(d.feed(inBed(at(QStringLiteral("22:50")))).isEmpty());
        QCOMPARE(d.bedAlarmStatus(), 0);
        // The first level comes after 15 minutes and repeats after 8, at 23:23. Its next repeat
        // would be 23:31, but at 23:30 the second level takes over and repeats every 15 minutes.
        // The feed stops at 00:10, before the one due at 00:15. Midnight must not restart the
        // count.
        const Timeline alarms = outOfBedEveryMinute(d, at(QStringLiteral("23:00")), 70);
        const Timeline expected{{QStringLiteral("23:15"), AlarmKind::OutOfBedTimeout},
                                {QStringLiteral("23:23"), AlarmKind::OutOfBedTimeout},
                                {QStringLiteral("23:30"), AlarmKind::OutOfBedTooLong},
                                {QStringLiteral("23:45"), AlarmKind::OutOfBedTooLong},
                                {QStringLiteral("00:00"), AlarmKind::OutOfBedTooLong}};
        QCOMPARE(alarms, expected);
        // The status is 0 in bed, 1 when out of bed and 2 once out longer than the second delay of
        // 30 minutes.
        QCOMPARE(d.bedAlarmStatus(), 2);
        QVERIFY(d.feed(inBed(at(QStringLiteral("00:11"), 1))).isEmpty());
        QCOMPARE(d.bedAlarmStatus(), 0);
    }

    void outOfBedBetweenRestPeriodsRaisesNothing()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        QVERIFY(d.feed(outOfBed(at(QStringLiteral("09:00")))).isEmpty());
        QCOMPARE(d.bedAlarmStatus(), 1);
        // The readings run from 09:01 to 11:01, after the night rest and before the midday rest at
        // 12:00. Alarms depend on the rest periods, while the status follows the time out of bed
        // alone.
        QVERIFY(outOfBedEveryMinute(d, at(QStringLiteral("09:01")), 120).isEmpty());
        QCOMPARE(d.bedAlarmStatus(), 2); // out longer than the second delay, whatever the time of day
    }

    void onlyTimeInsideTheRestPeriodCounts()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        // The ten minutes before 22:00 do not count, so the first level is due at 22:15 and not at
        // 22:05. The feed ends at 22:16.
        const Timeline alarms = outOfBedEveryMinute(d, at(QStringLiteral("21:50")), 26);
        QCOMPARE(alarms, (Timeline{{QStringLiteral("22:15"), AlarmKind::OutOfBedTimeout}}));

        AlarmDecider noon(AlarmSettings::fromCustomer(resident()));
        // Out from 13:50: ten minutes of the midday rest, then the afternoon.
        QVERIFY(outOfBedEveryMinute(noon, at(QStringLiteral("13:50")), 60).isEmpty());
    }

    void backInBedStartsAgain()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        // The 17 readings from 23:00 to 23:16 contain just the alarm of 23:15.
        QCOMPARE(outOfBedEveryMinute(d, at(QStringLiteral("23:00")), 16).size(), 1);
        QVERIFY(d.feed(inBed(at(QStringLiteral("23:17")))).isEmpty());
        // The time spent out before 23:17 is forgotten: 23:18 + 15 minutes is 23:33. A count that
        // went on from 23:00 would reach the second level at 23:30 instead.
        const Timeline again = outOfBedEveryMinute(d, at(QStringLiteral("23:18")), 16);
        QCOMPARE(again, (Timeline{{QStringLiteral("23:33"), AlarmKind::OutOfBedTimeout}}));
    }

    void offlineReadingsChangeNothing()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        QVERIFY(d.feed(outOfBed(at(QStringLiteral("23:00")))).isEmpty());
        // These offline readings claim that the resident is in bed with a heart rate of 150 and a
        // breath rate of 40. None of it may count: no heart or breath alarm, and no end to being
        // out of bed.
        for (int m = 1; m <= 20; ++m)
            QVERIFY(
                d.feed(Reading{at(QStringLiteral("23:00")).addSecs(m * 60), false, true, 150, 40}).isEmpty());
        QCOMPARE(d.bedAlarmStatus(), 1);
        // The first level was due at 23:15 and is raised by the first online reading after that,
        // so time spent offline still counts as time out of bed.
        QCOMPARE(d.feed(outOfBed(at(QStringLiteral("23:21")))), QList<AlarmKind>{AlarmKind::OutOfBedTimeout});
    }

    void repeatIntervalZeroMeansOnce()
    {
        QJsonObject r = resident();
        // Zero turns the repeats off for both levels. 01:00 also lies in a night rest that began
        // the evening before, so the levels come at 01:15 and 01:30 and then nothing until 02:30.
        r.insert(QStringLiteral("leaveBedInterval"), bounds(0, 0));
        AlarmDecider d(AlarmSettings::fromCustomer(r));
        const Timeline alarms = outOfBedEveryMinute(d, at(QStringLiteral("01:00")), 90);
        QCOMPARE(alarms, (Timeline{{QStringLiteral("01:15"), AlarmKind::OutOfBedTimeout},
                                   {QStringLiteral("01:30"), AlarmKind::OutOfBedTooLong}}));
    }

    void silencedAlarmsComeLater()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        const QDateTime t0 = at(QStringLiteral("10:00"));
        // The alarm is due at 30 s but held back, not dropped. The silence ends at exactly 60 s:
        // the reading at 59 s is still quiet and the one at 60 s raises the alarm.
        d.silenceUntil(t0.addSecs(60));
        QVERIFY(d.feed(inBed(t0, 120)).isEmpty());
        QVERIFY(d.feed(inBed(t0.addSecs(30), 120)).isEmpty());
        QVERIFY(d.feed(inBed(t0.addSecs(59), 120)).isEmpty());
        QCOMPARE(d.feed(inBed(t0.addSecs(60), 120)), QList<AlarmKind>{AlarmKind::HeartHigh});
    }

    void seededOutOfBedState()
    {
        AlarmDecider d(AlarmSettings::fromCustomer(resident()));
        // The first time is when the resident left the bed, the second the moment to judge by.
        // Forty minutes are past the second delay of 30, so the status is 2 before any reading is
        // fed.
        d.setOutOfBedSince(at(QStringLiteral("08:00")), at(QStringLiteral("08:40")));
        QCOMPARE(d.bedAlarmStatus(), 2);
        QCOMPARE(d.outOfBedSince(), std::optional<QDateTime>(at(QStringLiteral("08:00"))));
    }

    void missingOrMalformedSettingsRaiseNothing()
    {
        // Four settings are spoiled in different ways: a missing object, a text in place of an
        // object, an unreadable time and missing repeat intervals. Each must switch off its own
        // alarms only.
        QJsonObject r = resident();
        r.remove(QStringLiteral("heartRateLimit"));
        r.insert(QStringLiteral("breathLimit"), QStringLiteral("30/10"));
        r.insert(QStringLiteral("nightSleepBeginTime"), QStringLiteral("late"));
        r.remove(QStringLiteral("leaveBedInterval"));
        AlarmDecider d(AlarmSettings::fromCustomer(r));
        const QDateTime t0 = at(QStringLiteral("23:00"));
        for (int s = 0; s <= 600; s += 30)
            QVERIFY(d.feed(inBed(t0.addSecs(s), 200, 60)).isEmpty());
        // Starts at 23:10:01, after the last in-bed reading. Without a readable begin there is no
        // night rest, so an hour out of bed raises nothing.
        QVERIFY(outOfBedEveryMinute(d, t0.addSecs(601), 60).isEmpty());

        AlarmDecider noon(AlarmSettings::fromCustomer(r)); // without repeat intervals each level comes once
        // The midday rest is still valid, so the levels come at 12:15 and 12:30. With the usual
        // repeats there would also be alarms at 12:23 and 12:45.
        QCOMPARE(outOfBedEveryMinute(noon, at(QStringLiteral("12:00")), 45).size(), 2);
    }

    void restPeriods_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("start"); // "" for none, "-1 HH:mm" for the day before
        QTest::newRow("inside day") << "12:00"
                                    << "14:00"
                                    << "13:00"
                                    << "12:00";
        // The begin belongs to the period and the end does not, as this row and the next show.
        QTest::newRow("at begin") << "12:00"
                                  << "14:00"
                                  << "12:00"
                                  << "12:00";
        QTest::newRow("at end") << "12:00"
                                << "14:00"
                                << "14:00"
                                << "";
        QTest::newRow("night evening") << "22:00"
                                       << "07:00"
                                       << "23:30"
                                       << "22:00";
        // 06:59 belongs to the rest that began at 22:00 the day before, so the expected start lies
        // one day back.
        QTest::newRow("night morning") << "22:00"
                                       << "07:00"
                                       << "06:59"
                                       << "-1 22:00";
        QTest::newRow("night day") << "22:00"
                                   << "07:00"
                                   << "12:00"
                                   << "";
    }

    void restPeriods()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, time);
        QFETCH(QString, start);
        const RestPeriod period{QTime::fromString(begin, QStringLiteral("HH:mm")),
                                QTime::fromString(end, QStringLiteral("HH:mm"))};
        const auto found = period.occurrenceStart(at(time));
        if (start.isEmpty()) {
            QVERIFY(!found);
        } else if (start.startsWith(QLatin1String("-1 "))) {
            // mid(3) cuts off the "-1 " marker and leaves the clock time.
            QCOMPARE(*found, at(start.mid(3), -1));
        } else {
            QCOMPARE(*found, at(start));
        }
    }

    void liveFeedWithAHandSetClock()
    {
        ResidentStore store;
        for (int i = 0; i < 20; ++i) {
            QJsonObject r = resident();
            r.insert(QStringLiteral("name"), QStringLiteral("住户%1").arg(i));
            // No delay and a limit of 10 let the very first measured heart rate raise an alarm, so
            // one tick is enough.
            r.insert(QStringLiteral("heartInterval"), 0);
            r.insert(QStringLiteral("heartRateLimit"), bounds(10, 5)); // every real heart rate is too high
            store.insert(r, at(QStringLiteral("09:00")));
        }
        QDateTime now = at(QStringLiteral("09:00"));
        LiveFeed::Config config;
        config.intervalMs = 0;
        config.seed = 3;
        // The clock reads now by reference, so assigning to now moves the feed's time. The test
        // calls tick() itself, and the fixed seed makes the generated readings repeatable.
        LiveFeed feed(store, config, [&now] { return now; });
        QSignalSpy messages(&feed, &LiveFeed::message);
        QSignalSpy alarms(&feed, &LiveFeed::alarm);

        feed.tick();
        QVERIFY(messages.size() >= 20);
        QVERIFY(alarms.size() >= 1);
        // The alarm signal carries the resident's id, the text and the time, in this order.
        QCOMPARE(alarms.constFirst().at(1).toString(), QStringLiteral("心率过高"));
        QCOMPARE(alarms.constFirst().at(2).toDateTime(), now);
        int alarmMessages = 0;
        for (const QList<QVariant> &args : std::as_const(messages)) {
            const QJsonObject m = QJsonDocument::fromJson(args.at(0).toString().toUtf8()).object();
            if (m.value(QLatin1String("isAlarm")).toBool()) {
                ++alarmMessages;
                QCOMPARE(m.value(QLatin1String("message")).toString(), QStringLiteral("心率过高"));
                QVERIFY(m.value(QLatin1String("heartRate")).toInt() > 10);
            }
        }
        // Each alarm signal must have its own message on the live channel, so the two counts
        // agree.
        QCOMPARE(alarmMessages, int(alarms.size()));

        // A moment later the same residents are still too fast, but their episodes are already announced.
        QSet<qint64> announced;
        // Ids are compared instead of expecting no alarms at all, since a resident without an
        // alarm in the first tick may still get a first one now.
        for (const QList<QVariant> &args : std::as_const(alarms))
            announced.insert(args.at(0).toLongLong());
        alarms.clear();
        now = now.addSecs(2);
        feed.tick();
        for (const QList<QVariant> &args : std::as_const(alarms))
            QVERIFY(!announced.contains(args.at(0).toLongLong()));

        const QJsonObject live = feed.liveFields(1);
        QVERIFY(live.value(QLatin1String("networkStatus")).isString());
        QVERIFY(live.value(QLatin1String("monitor")).toObject().contains(QLatin1String("motionStatus")));

        messages.clear();
        QVERIFY(feed.raiseAlarm(2, QStringLiteral("测试报警")));
        // An unknown id is refused and sends nothing, which is why the two calls leave a single
        // message.
        QVERIFY(!feed.raiseAlarm(999, QStringLiteral("测试报警")));
        QCOMPARE(messages.size(), 1);

        // A resident added to the store joins at the next sync; a removed one leaves.
        store.insert(resident(), now);
        // Twenty residents plus one minus one leaves twenty. The new one gets id 21, and the
        // removed id 1 is not given out again.
        store.remove(1);
        feed.sync();
        // Cleared after the sync, so the ids gathered below come only from the tick that follows.
        messages.clear();
        feed.tick();
        QSet<int> ids;
        for (const QList<QVariant> &args : std::as_const(messages))
            ids.insert(QJsonDocument::fromJson(args.at(0).toString().toUtf8())
                           .object()
                           .value(QLatin1String("customer"))
                           .toObject()
                           .value(QLatin1String("id"))
                           .toInt());
        QCOMPARE(ids.size(), 20);
        QVERIFY(ids.contains(21));
        QVERIFY(!ids.contains(1));
    }
};

// The tests need an application object but no display, so they also run on a machine without a
// screen.
QTEST_GUILESS_MAIN(TestAlarmDecider)
#include "tst_alarmdecider.moc"
