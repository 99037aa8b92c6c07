// Alarm announcements: the order of their steps, the speech queue, the notifications' timing.
#include "alarmannouncer.h"
#include "alarmnotificationmodel.h"
#include "speaker.h"
#include "speechqueue.h"
#include "texttospeechspeaker.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <QTextToSpeech>

namespace {

/// Says nothing; records what it was given and finishes only when the test says so.
class RecordingSpeaker : public Speaker
{
public:
    bool available = true;
    bool finishAtOnce = false;
    QStringList started;
    std::function<void()> onSpeak;
    bool isAvailable() const override { return available; }
    void speak(const QString &text) override
    {
        started << text;
        if (onSpeak)
            onSpeak();
        if (finishAtOnce)
            emit finished();
    }
    void finishCurrent() { emit finished(); }
};

QJsonObject resident(const char *room, const char *bed, const char *name)
{
    QJsonObject o{{"id", 1}};
    if (room)
        o.insert("roomCode", room);
    if (bed)
        o.insert("bedCode", bed);
    if (name)
        o.insert("name", name);
    return o;
}

} // namespace

class TestAnnouncements : public QObject
{
    Q_OBJECT
private slots:
    void sentence_data();
    void sentence();
    void stepsInOrder();
    void speechIsFirstInFirstOut();
    void noSpeakerStillNotifies();
    void notificationsCloseAfterThirtySeconds();
    void pointerPausesAndRestartsTheCountdown();
    void closeAndActivate();
    void realSpeechEngine();
};

void TestAnnouncements::sentence_data()
{
    QTest::addColumn<QJsonObject>("customer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << resident("101", "3", "王芳") << "离床超时" << "101房 3床 王芳 离床超时";
    QTest::newRow("missing parts") << resident(nullptr, nullptr, nullptr) << "心率过高" << "房 床  心率过高";
    QTest::newRow("numeric room") << QJsonObject{{"roomCode", 205}, {"bedCode", "A"}, {"name", "李"}} << ""
                                  << "205房 A床 李 ";
}

void TestAnnouncements::sentence()
{
    QFETCH(QJsonObject, customer);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(AlarmAnnouncer::sentence(customer, message), expected);
}

void TestAnnouncements::stepsInOrder()
{
    RecordingSpeaker speaker;
    speaker.finishAtOnce = true;
    SpeechQueue queue(&speaker);
    AlarmNotificationModel notifications;
    AlarmAnnouncer announcer(&queue, &notifications);
    QStringList steps;
    connect(&announcer, &AlarmAnnouncer::feedReloadRequested, this, [&] { steps << "feed"; });
    speaker.onSpeak = [&] { steps << "speech"; };
    connect(&notifications, &QAbstractItemModel::rowsInserted, this, [&] { steps << "notification"; });

    announcer.announceAlarm(resident("101", "3", "王芳"), "离床超时");
    QCOMPARE(steps, QStringList({"feed", "speech", "notification"}));
    QCOMPARE(speaker.started, QStringList{"101房 3床 王芳 离床超时"});
    const QModelIndex n = notifications.index(0);
    QCOMPARE(n.data(AlarmNotificationModel::TitleRole).toString(), "离床超时");
    QCOMPARE(n.data(AlarmNotificationModel::BodyRole).toString(), "101房 3床 王芳 离床超时");

    // The same alarm again is announced again.
    announcer.announceAlarm(resident("101", "3", "王芳"), "离床超时");
    QCOMPARE(notifications.count(), 2);
    QCOMPARE(steps, QStringList({"feed", "speech", "notification", "feed", "speech", "notification"}));
}

void TestAnnouncements::speechIsFirstInFirstOut()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(&speaker);
    queue.enqueue("一");
    queue.enqueue("二");
    queue.enqueue("三");
    // Nothing interrupts the sentence being said.
    QCOMPARE(speaker.started, QStringList{"一"});
    QCOMPARE(queue.pending(), 2);
    speaker.finishCurrent();
    QCOMPARE(speaker.started, QStringList({"一", "二"}));
    queue.enqueue("四");
    speaker.finishCurrent();
    speaker.finishCurrent();
    QCOMPARE(speaker.started, QStringList({"一", "二", "三", "四"}));
    QVERIFY(queue.isSpeaking());
    speaker.finishCurrent();
    QVERIFY(!queue.isSpeaking());
    QCOMPARE(queue.pending(), 0);
    queue.enqueue("五");
    QCOMPARE(speaker.started.last(), "五");
}

void TestAnnouncements::noSpeakerStillNotifies()
{
    RecordingSpeaker speaker;
    speaker.available = false;
    SpeechQueue queue(&speaker);
    AlarmNotificationModel notifications;
    AlarmAnnouncer announcer(&queue, &notifications);
    QSignalSpy feed(&announcer, &AlarmAnnouncer::feedReloadRequested);
    announcer.announceAlarm(resident("1", "2", "甲"), "m");
    QVERIFY(speaker.started.isEmpty());
    QCOMPARE(queue.pending(), 0);
    QCOMPARE(feed.size(), 1);
    QCOMPARE(notifications.count(), 1);
}

void TestAnnouncements::notificationsCloseAfterThirtySeconds()
{
    qint64 now = 1000;
    AlarmNotificationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setClock([&now] { return now; });
    const int first = model.show("a", "A");
    now += 1000;
    model.show("b", "B");
    QCOMPARE(model.count(), 2);
    QCOMPARE(model.nextDeadlineIn(), 29000);
    now += 28999;
    model.expire();
    QCOMPARE(model.count(), 2);
    now += 1;
    model.expire();
    QCOMPARE(model.count(), 1);
    // The second closes up into the first place.
    QCOMPARE(model.index(0).data(AlarmNotificationModel::TitleRole).toString(), "b");
    QVERIFY(model.index(0).data(AlarmNotificationModel::IdRole).toInt() != first);
    now += 1000;
    model.expire();
    QCOMPARE(model.count(), 0);
    QCOMPARE(model.nextDeadlineIn(), -1);
}

void TestAnnouncements::pointerPausesAndRestartsTheCountdown()
{
    qint64 now = 0;
    AlarmNotificationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setClock([&now] { return now; });
    const int id = model.show("t", "s");
    now = 20000;
    model.pointerEntered(id);
    QVERIFY(model.index(0).data(AlarmNotificationModel::HoveredRole).toBool());
    QCOMPARE(model.nextDeadlineIn(), -1);
    now = 100000; // long after the first 30 s
    model.expire();
    QCOMPARE(model.count(), 1);
    model.pointerLeft(id);
    QCOMPARE(model.nextDeadlineIn(), 30000); // a full lifetime again, not the 10 s that were left
    now = 129999;
    model.expire();
    QCOMPARE(model.count(), 1);
    now = 130000;
    model.expire();
    QCOMPARE(model.count(), 0);
}

void TestAnnouncements::closeAndActivate()
{
    AlarmNotificationModel model;
    QSignalSpy activated(&model, &AlarmNotificationModel::activated);
    const int a = model.show("t1", "句子一");
    const int b = model.show("t2", "句子二");
    model.activate(b);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().at(0).toString(), "句子二");
    QCOMPARE(model.count(), 2); // clicking leaves it in place
    model.close(a);
    QCOMPARE(model.count(), 1);
    model.close(a); // already gone
    model.activate(a);
    QCOMPARE(activated.size(), 1);
    // The real timer closes it too.
    model.setClock([] { return QDateTime::currentMSecsSinceEpoch() + 30000; });
    QTRY_COMPARE(model.count(), 0);
}

void TestAnnouncements::realSpeechEngine()
{
    if (QTextToSpeech::availableEngines().isEmpty())
        QSKIP("no speech engine plugin installed");
    TextToSpeechSpeaker speaker;
    if (!QTest::qWaitFor([&] { return speaker.isReady(); }, 10000))
        QSKIP("the speech engine did not start within 10 s (speech daemon not answering)");
    if (!speaker.isAvailable())
        QSKIP("the speech engine is not running or offers no Chinese voice here");
    speaker.setTimeouts(10000, 20000);
    SpeechQueue queue(&speaker);
    QStringList outcomes;
    connect(&speaker, &Speaker::finished, this, [&] {
        outcomes << (speaker.lastTimedOut() ? "timed out" : "said");
        // The second sentence only starts once the first is over.
        if (outcomes.size() == 1)
            QVERIFY(queue.isSpeaking());
    });
    queue.enqueue("101房 3床 王芳 测试");
    queue.enqueue("二");
    QVERIFY(QTest::qWaitFor([&] { return outcomes.size() == 2; }, 50000));
    if (outcomes.contains("timed out"))
        QSKIP("the speech engine does not report the end of its sentences here (no audio output device?)");
    QCOMPARE(outcomes, QStringList({"said", "said"}));
    QVERIFY(!queue.isSpeaking());
    qInfo() << "spoken with voice" << speaker.voiceName();
}

QTEST_GUILESS_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
