// Alarm announcements: the order of their steps, the speech queue, the notifications' timing.
#include "alarmannouncer.h"
#include "alarmnotificationmodel.h"
#include "alarmtext.h"
#include "speaker.h"
#include "speechqueue.h"
#include "texttospeechspeaker.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QTextToSpeech>
#include <functional>

namespace {

/// Says nothing; records what it was given and finishes only when the test says so.
class RecordingSpeaker : public Speaker
{
  public:
    // Set to false, it stands for a machine without speech.
    bool available = true;
    // Makes speak() emit finished() before it returns, so a queue using it is called back in the
    // middle of its own call to speak().
    bool finishAtOnce = false;
    QStringList started;
    // Runs after the text is recorded and before finished(), which lets a case log the moment of
    // speaking among other events. Empty unless a case sets it, hence the check in speak().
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

// A null pointer leaves the key out of the object altogether, which is how a missing field is told
// from an empty one.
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

// Lifetimes are tested by handing the model a clock that reads a local variable, so thirty seconds
// pass by adding to a number. Only closeAndActivate and realSpeechEngine wait for real events.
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
    void boundedText_data();
    void boundedText();
    void fieldText_data();
    void fieldText();
    void pieces_data();
    void pieces();
    void longAlarmIsBoundedWhereShownAndSpoken();
    void notificationsBeyondTheRoomWait();
    void realSpeechEngine();
};

void TestAnnouncements::sentence_data()
{
    QTest::addColumn<QJsonObject>("customer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << resident("101", "3", "王芳") << "离床超时"
                           << "101房 3床 王芳 离床超时";
    // The units stay when their values are missing, and so do the separators: the empty name
    // leaves two spaces before the message.
    QTest::newRow("missing parts") << resident(nullptr, nullptr, nullptr) << "心率过高"
                                   << "房 床  心率过高";
    // A room sent as a JSON number reads like one sent as text. The empty message leaves the space
    // after the name at the end.
    QTest::newRow("numeric room") << QJsonObject{{"roomCode", 205}, {"bedCode", "A"}, {"name", "李"}} << ""
                                  << "205房 A床 李 ";
    // An override left open in a name must not reverse the rest of the sentence; a name on two
    // lines is read on one.
    const QString rlo = QString(QChar(0x202e));
    // U+2068 opens an isolate and U+2069 closes it. Text between them cannot change the direction
    // of what stands outside, so the override stays in the name but its effect ends there.
    const QString fsi = QString(QChar(0x2068));
    const QString pdi = QString(QChar(0x2069));
    QTest::newRow("override in the name is isolated")
        << QJsonObject{{"roomCode", "101"}, {"bedCode", "3"}, {"name", "王" + rlo + "芳"}} << "离床超时"
        << "101房 3床 " + fsi + "王" + rlo + "芳" + pdi + " 离床超时";
    // Name and message are isolated each on its own: here the name has no control character and
    // stays bare.
    QTest::newRow("override in the message is isolated") << resident("101", "3", "王芳") << rlo + "离床"
                                                         << "101房 3床 王芳 " + fsi + rlo + "离床" + pdi;
    // "\r\n" counts as one break and gives one space. The closing "\n" gives another, which
    // together with the separator makes two spaces before the "x".
    QTest::newRow("line breaks in a name") << resident("101", "3", "王\r\n芳\n") << "x"
                                           << "101房 3床 王 芳  x";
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
    // With a speaker that never finished, the second alarm's sentence would wait in the queue and
    // its "speech" step would be missing from the list.
    speaker.finishAtOnce = true;
    SpeechQueue queue(&speaker);
    AlarmNotificationModel notifications;
    AlarmAnnouncer announcer(&queue, &notifications);
    QStringList steps;
    // The three hooks write to one list. They run directly inside the emitting calls, so the list
    // holds the true order of the steps and is complete when announceAlarm returns.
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
    // pending() leaves out the sentence being said: of three enqueued, one is started and two
    // wait.
    QCOMPARE(queue.pending(), 2);
    speaker.finishCurrent();
    QCOMPARE(speaker.started, QStringList({"一", "二"}));
    // Added while "二" is being said, it must line up behind "三", which was already waiting.
    queue.enqueue("四");
    speaker.finishCurrent();
    speaker.finishCurrent();
    QCOMPARE(speaker.started, QStringList({"一", "二", "三", "四"}));
    // Nothing waits any more, yet the last sentence is still being said: isSpeaking() turns false
    // only with its finished().
    QVERIFY(queue.isSpeaking());
    speaker.finishCurrent();
    QVERIFY(!queue.isSpeaking());
    QCOMPARE(queue.pending(), 0);
    // Once run dry, the queue has no finished() to wait for, so enqueue itself must start the
    // sentence.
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
    // Without a speaker the sentence is dropped, not kept: a queue that kept it would grow with
    // every alarm. The feed reload and the notification do not depend on speech.
    QCOMPARE(queue.pending(), 0);
    QCOMPARE(feed.size(), 1);
    QCOMPARE(notifications.count(), 1);
}

void TestAnnouncements::notificationsCloseAfterThirtySeconds()
{
    qint64 now = 1000;
    AlarmNotificationModel model;
    // The tester follows the model's signals and fails the case if rows are inserted or removed
    // without the matching notices, which would leave a view out of step.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Set before the first show(), so that the deadlines are counted on the test's clock: "a" at
    // 1000 runs until 31000, "b" at 2000 until 32000.
    model.setClock([&now] { return now; });
    const int first = model.show("a", "A");
    now += 1000;
    model.show("b", "B");
    QCOMPARE(model.count(), 2);
    // The nearest deadline counts: 31000 - 2000 = 29000.
    QCOMPARE(model.nextDeadlineIn(), 29000);
    // Now 30999, one millisecond short of the first deadline. The next step reaches 31000 exactly,
    // and that is already enough to close "a".
    now += 28999;
    model.expire();
    QCOMPARE(model.count(), 2);
    now += 1;
    model.expire();
    QCOMPARE(model.count(), 1);
    // The second closes up into the first place.
    QCOMPARE(model.index(0).data(AlarmNotificationModel::TitleRole).toString(), "b");
    // An id stays with its notification while the row changes, so callers must keep ids and not
    // rows.
    QVERIFY(model.index(0).data(AlarmNotificationModel::IdRole).toInt() != first);
    now += 1000;
    model.expire();
    QCOMPARE(model.count(), 0);
    // -1 means that no countdown is running, here because the model is empty; a hovered
    // notification gives the same answer in the next case.
    QCOMPARE(model.nextDeadlineIn(), -1);
}

void TestAnnouncements::pointerPausesAndRestartsTheCountdown()
{
    qint64 now = 0;
    AlarmNotificationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setClock([&now] { return now; });
    const int id = model.show("t", "s");
    // Ten of the thirty seconds are left when the pointer arrives.
    now = 20000;
    model.pointerEntered(id);
    QVERIFY(model.index(0).data(AlarmNotificationModel::HoveredRole).toBool());
    QCOMPARE(model.nextDeadlineIn(), -1);
    now = 100000; // long after the first 30 s
    model.expire();
    QCOMPARE(model.count(), 1);
    model.pointerLeft(id);
    // The new deadline is 100000 + 30000 = 130000, which the two calls below test from both sides.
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
    // The signal carries the sentence, the second argument of show(), and not the title.
    QCOMPARE(activated.first().at(0).toString(), "句子二");
    QCOMPARE(model.count(), 2); // clicking leaves it in place
    model.close(a);
    QCOMPARE(model.count(), 1);
    // A click can arrive for a notification that has just gone, so an unknown id must be ignored
    // by close() and activate() alike; the count stays at 1.
    model.close(a); // already gone
    model.activate(a);
    QCOMPARE(activated.size(), 1);
    // The real timer closes it too.
    model.setClock([] { return QDateTime::currentMSecsSinceEpoch() + 30000; });
    QTRY_COMPARE(model.count(), 0);
}

void TestAnnouncements::boundedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    // The bound counts UTF-16 units, as QString does, so a cut can fall inside such a pair and
    // leave half a character behind.
    const QString pair = QString::fromUcs4(U"\U0001F600"); // one character, two UTF-16 units
    QTest::newRow("empty") << QString() << 5 << QString();
    QTest::newRow("shorter") << "报警" << 5 << "报警";
    QTest::newRow("exactly the bound") << "12345" << 5 << "12345";
    // The ellipsis comes on top of the bound: five units are kept and the result is six long.
    QTest::newRow("one over") << "123456" << 5 << "12345…";
    QTest::newRow("markup is kept as text") << "<b>粗体</b>" << 4 << "<b>粗…";
    // Five units would end between the halves of the pair, so the cut moves back to four and the
    // pair is dropped whole. In the next row "123" and the pair make exactly five, and the pair
    // stays.
    QTest::newRow("pair across the cut") << "1234" + pair + "6" << 5 << "1234…";
    QTest::newRow("pair before the cut") << "123" + pair + "56" << 5 << "123" + pair + "…";
}

void TestAnnouncements::boundedText()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    QCOMPARE(AlarmText::bounded(text, max), expected);
}

void TestAnnouncements::fieldText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const auto u = [](char16_t c) { return QString(QChar(c)); };
    QTest::newRow("plain text unchanged") << "张三 101"
                                          << "张三 101";
    // Direction alone is no reason to isolate; it takes one of the control characters below, so
    // ordinary text comes back unchanged.
    QTest::newRow("right-to-left letters alone need no isolate") << "שלום"
                                                                 << "שלום";
    QTest::newRow("line feed") << "第一\n第二"
                               << "第一 第二";
    QTest::newRow("carriage return and line feed") << "a\r\nb"
                                                   << "a b";
    // These two Unicode separators also break lines when text is laid out, so each becomes a space
    // just like "\n".
    QTest::newRow("line and paragraph separators") << "a" + u(0x2028) + "b" + u(0x2029) << "a b ";
    // An override, an embedding, an isolate and two direction marks. Each is kept in place, and
    // the whole field is wrapped once from outside.
    for (const char16_t control : {u'\u202e', u'\u202b', u'\u2067', u'\u200f', u'\u061c'})
        QTest::addRow("control U+%04X", unsigned(control))
            << "x" + u(control) + "y" << u(0x2068) + "x" + u(control) + "y" + u(0x2069);
}

void TestAnnouncements::fieldText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(AlarmText::field(text), expected);
}

void TestAnnouncements::pieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxPiece");
    QTest::addColumn<QStringList>("expected");
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // Empty text gives one empty piece, not an empty list, so a caller has at least one line to
    // show.
    QTest::newRow("empty") << QString() << 4 << QStringList{QString()};
    QTest::newRow("short") << "101房 3床" << 10 << QStringList{"101房 3床"};
    // The blank line survives as an empty piece, which keeps the spacing of the text.
    QTest::newRow("lines") << "一\n二\n\n三" << 4 << QStringList{"一", "二", "", "三"};
    QTest::newRow("long line") << "abcdefghij" << 4 << QStringList{"abcd", "efgh", "ij"};
    // Pieces are cut within a line and never filled up from the next: "e" stays alone although
    // "fg" would fit beside it.
    QTest::newRow("long lines") << "abcde\nfg" << 4 << QStringList{"abcd", "e", "fg"};
    // A cut after four units would split the pair, so the first piece ends at three. The pair then
    // opens the second piece, which is four units long with "de".
    QTest::newRow("pair across a cut") << "abc" + pair + "de" << 4 << QStringList{"abc", pair + "de"};
}

void TestAnnouncements::pieces()
{
    QFETCH(QString, text);
    QFETCH(int, maxPiece);
    QFETCH(QStringList, expected);
    QCOMPARE(AlarmText::pieces(text, maxPiece), expected);
}

// A message of a megabyte is heard and shown in a bounded form; a click still gets all of it.
void TestAnnouncements::longAlarmIsBoundedWhereShownAndSpoken()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(&speaker);
    AlarmNotificationModel notifications;
    AlarmAnnouncer announcer(&queue, &notifications);
    QSignalSpy activated(&notifications, &AlarmNotificationModel::activated);
    const QString message = QString(1024 * 1024, QChar(u'长'));
    const QJsonObject customer = resident("101", "3", "王芳");

    announcer.announceAlarm(customer, message);
    const QString whole = AlarmAnnouncer::sentence(customer, message);
    // Shown and spoken: the first 500 characters and an ellipsis.
    const QString shown = whole.left(500) + QChar(0x2026);
    QCOMPARE(speaker.started, QStringList{shown});
    const QModelIndex n = notifications.index(0);
    QCOMPARE(n.data(AlarmNotificationModel::BodyRole).toString(), shown);
    QCOMPARE(n.data(AlarmNotificationModel::TitleRole).toString(), message.left(500) + QChar(0x2026));
    // The click goes by id and must bring back the unbounded sentence, so the model has to hold
    // the whole text beside the bounded one that its roles return.
    notifications.activate(n.data(AlarmNotificationModel::IdRole).toInt());
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().at(0).toString(), whole);
}

// Every alarm gets its notification; those the window has no room for wait behind the shown ones
// and move up, in order, as rows close.
void TestAnnouncements::notificationsBeyondTheRoomWait()
{
    qint64 now = 0;
    AlarmNotificationModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setClock([&now] { return now; });
    model.setCapacity(3);
    QSignalSpy activated(&model, &AlarmNotificationModel::activated);
    // Reads the rows a view would see. rowCount() covers the shown notifications, while count()
    // adds the waiting ones.
    const auto titles = [&model] {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row).data(AlarmNotificationModel::TitleRole).toString();
        return out;
    };
    QList<int> ids;
    // Shown one second apart, from 0 to 5000, so the deadlines are 30 s for "1" up to 35 s for
    // "6"; the clock ends at 6000.
    for (int i = 1; i <= 6; ++i) {
        ids << model.show(QString::number(i), QStringLiteral("句%1").arg(i));
        now += 1000;
    }
    QCOMPARE(model.count(), 6);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.hiddenCount(), 3);
    QCOMPARE(titles(), QStringList({"1", "2", "3"}));

    // One signal for all that wait, their sentences joined by line breaks, oldest first.
    model.activateHidden();
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().at(0).toString(), "句4\n句5\n句6");

    // Closing a shown one brings the oldest waiting one up.
    model.close(ids.at(1));
    QCOMPARE(titles(), QStringList({"1", "3", "4"}));
    QCOMPARE(model.hiddenCount(), 2);

    // The pointer holds the first; the others run out, shown and waiting alike, on their own time.
    model.pointerEntered(ids.at(0));
    // By now "3" (32 s) and "4" (33 s) are over, and "5" and "6" move up. A lifetime runs from
    // show(), not from the moment a row becomes visible; otherwise "4" would still be here.
    now = 33500; // 5 and 6 run until 34 s and 35 s
    model.expire();
    QCOMPARE(titles(), QStringList({"1", "5", "6"}));
    QCOMPARE(model.hiddenCount(), 0);
    model.activateHidden(); // nothing waits: nothing to show
    QCOMPARE(activated.size(), 1);

    // More room shows waiting ones at once, less room puts shown ones back in the queue.
    model.setCapacity(1);
    QCOMPARE(titles(), QStringList({"1"}));
    QCOMPARE(model.hiddenCount(), 2);
    model.setCapacity(0); // always room for one
    QCOMPARE(model.rowCount(), 1);
    model.setCapacity(5);
    QCOMPARE(titles(), QStringList({"1", "5", "6"}));
    // Past the deadlines of "5" and "6". "1" remains, as the pointer has not left it.
    now = 36000;
    model.expire();
    QCOMPARE(titles(), QStringList({"1"}));
}

void TestAnnouncements::realSpeechEngine()
{
    // Speech depends on the machine, so what is missing here leads to a skip and not to a failure:
    // first the plugin, then an engine that starts, then a usable voice.
    if (QTextToSpeech::availableEngines().isEmpty())
        QSKIP("no speech engine plugin installed");
    TextToSpeechSpeaker speaker;
    // The engine comes up asynchronously; isAvailable() is asked only after this wait, when the
    // answer means something.
    if (!QTest::qWaitFor([&] { return speaker.isReady(); }, 10000))
        QSKIP("the speech engine did not start within 10 s (speech daemon not answering)");
    if (!speaker.isAvailable())
        QSKIP("the speech engine is not running or offers no Chinese voice here");
    speaker.setTimeouts(10000, 20000);
    SpeechQueue queue(&speaker);
    QStringList outcomes;
    connect(&speaker, &Speaker::finished, this, [&] {
        // A sentence that runs into its time limit also ends with finished(), so the queue goes on
        // after it. Asking lastTimedOut() right here ties the answer to the sentence that has just
        // ended.
        outcomes << (speaker.lastTimedOut() ? "timed out" : "said");
        // The second sentence only starts once the first is over.
        if (outcomes.size() == 1)
            QVERIFY(queue.isSpeaking());
    });
    queue.enqueue("101房 3床 王芳 测试");
    queue.enqueue("二");
    // Waits for two endings of either kind; which kind they were is sorted out below.
    QVERIFY(QTest::qWaitFor([&] { return outcomes.size() == 2; }, 50000));
    if (outcomes.contains("timed out"))
        QSKIP("the speech engine does not report the end of its sentences here (no audio output device?)");
    QCOMPARE(outcomes, QStringList({"said", "said"}));
    QVERIFY(!queue.isSpeaking());
    qInfo() << "spoken with voice" << speaker.voiceName();
}

// No window is opened here, so an application without a GUI is enough; its event loop still serves
// the model's timer and the speech engine's signals.
QTEST_GUILESS_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
