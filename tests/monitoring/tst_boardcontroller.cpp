// The board's own behaviour against a loopback service and live channel: start order, paging with
// replies in any order, deleting, and what a pushed alarm sets off.
#include "alarmfeedmodel.h"
#include "alarmnotificationmodel.h"
#include "alarmtext.h"
#include "boardcontroller.h"
#include "liveserver.h"
#include "loadbuilder.h"
#include "loadinputs.h"
#include "pagermodel.h"
#include "residentcardmodel.h"
#include "servicepeer.h"
#include "silentspeaker.h"
#include "speaker.h"
#include "speechqueue.h"
#include "unacknowledgedalarms.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>
#include <appcontext.h>
#include <limits>
#include <localstore.h>
#include <notifier.h>
#include <serviceclient.h>
#include <sessionstore.h>
#include <storecontainer.h>
#include <systeminfostore.h>
#include <userinfostore.h>

namespace {

struct Board
{
    QTemporaryDir dir;
    SessionStore session;
    std::unique_ptr<LocalStore> local;
    std::unique_ptr<AppContext> context;
    ServicePeer peer;
    LiveServer live;
    SilentSpeaker speaker;
    std::unique_ptr<BoardController> board;
    int residents = 75;
    int alarms = 90;
    /// Records sent for any page, ignoring its size (0: a well-behaved service).
    int overfill = 0;
    int total = -1; ///< total sent with the list; -1: the number of residents
    /// The alarm feed, newest first, when a test gives one (else `alarms` made-up records).
    QJsonArray feed;
    bool useFeed = false;
    /// A list page whose load fails with a failure code of the call (0: none).
    int failingListPage = 0;

    Board()
    {
        local = std::make_unique<LocalStore>(dir.filePath("local.json"));
        context = LoadBuilder::build({local.get(), &session, nullptr});
        context->stores()->systemInfo()->setBaseApiUrl(peer.base());
        context->stores()->systemInfo()->setBaseWsUrl(live.url());
        QVariantMap user = context->stores()->userInfo()->userInfo();
        user.insert("username", "值班员");
        context->stores()->userInfo()->setUserInfo(user);
        session.setToken("token-1");
        peer.handler = [this](const PeerRequest &r) { return answer(r); };
        BoardController::Inputs inputs = inputsFrom<BoardController>(context.get());
        inputs.speaker = &speaker;
        board = std::make_unique<BoardController>(inputs);
        LiveChannel::Timing timing;
        timing.firstRetryMs = 50;
        timing.jitter = 0;
        board->setChannelTiming(timing);
    }

    QJsonObject answer(const PeerRequest &r) const
    {
        const int num = r.queryValue("pageNum").toInt();
        const int size = r.queryValue("pageSize").toInt();
        QJsonArray records;
        if (r.path == "/bus/customer" && r.method == "GET" && num == failingListPage)
            return ServicePeer::envelope("500", "服务内部错误");
        if (r.path == "/bus/customer" && r.method == "GET") {
            const qint64 first = qint64(num - 1) * size;
            const qint64 end =
                overfill > 0 ? first + overfill : std::min<qint64>(residents, qint64(num) * size);
            for (qint64 i = first; i < end; ++i)
                records.append(QJsonObject{{"id", i + 1},
                                           {"name", QStringLiteral("住户%1").arg(i + 1)},
                                           {"roomCode", "1"},
                                           {"bedCode", QString::number(i + 1)},
                                           {"bedAlarmStatus", 0},
                                           {"networkStatus", "online"}});
            return ServicePeer::ok(
                QJsonObject{{"records", records}, {"total", total >= 0 ? total : residents}});
        }
        if (r.path == "/bus/customer/getAlarm" && useFeed) {
            for (qsizetype i = qsizetype(num - 1) * size;
                 i < std::min<qsizetype>(feed.size(), qsizetype(num) * size); ++i)
                records.append(feed.at(i));
            return ServicePeer::ok(QJsonObject{{"records", records}, {"total", feed.size()}});
        }
        if (r.path == "/bus/customer/getAlarm") {
            for (int i = (num - 1) * size; i < std::min(alarms, num * size); ++i)
                records.append(QJsonObject{{"roomCode", "1"},
                                           {"bedCode", "2"},
                                           {"customerName", "甲"},
                                           {"content", QStringLiteral("报警%1").arg(i + 1)},
                                           {"createTime", "t"}});
            return ServicePeer::ok(QJsonObject{{"records", records}, {"total", alarms}});
        }
        return ServicePeer::ok();
    }

    QStringList listRequests(const QString &path) const
    {
        QStringList out;
        for (const PeerRequest &r : peer.requests)
            if (r.path == path && r.method == "GET")
                out << r.query;
        return out;
    }
    QString firstName() const { return board->cards()->customer(0).name(); }
    /// Records an alarm of resident 甲 in 1-2 as the newest of the feed.
    void record(const QString &content, const QString &time)
    {
        feed.prepend(QJsonObject{{"roomCode", "1"},
                                 {"bedCode", "2"},
                                 {"customerName", "甲"},
                                 {"content", content},
                                 {"createTime", "2026-12-16 " + time}});
    }
    /// Drops the live connection and keeps new ones waiting until @p whileDown has run.
    void cutLiveChannel(const std::function<void()> &whileDown)
    {
        live.server()->pauseAccepting();
        for (QWebSocket *s : std::as_const(live.subscribers))
            s->close();
        QTRY_VERIFY(!board->connectionOk());
        whileDown();
        live.server()->resumeAccepting();
        QTRY_VERIFY(board->connectionOk());
        QTRY_VERIFY(!board->catchUpPending());
    }
};

} // namespace

class TestBoardController : public QObject
{
    Q_OBJECT
  private slots:
    void startsWithFirstPagesAndChannel();
    void onlyTheLatestListReplyIsApplied();
    void biggerPageSizeLoadsTwice();
    void smallerTotalMovesToLastPage();
    void deleteAsksThenReloads();
    void pushedAlarmReloadsFeedPageAndAnnounces();
    void reconnectionReloadsPageAndFeed();
    void alarmsRecordedWhileDownAreAnnouncedOnce();
    void failedPageLoadLeavesThePagerOnTheCardsShown();
    void alarmsWaitUntilAcknowledged();
    void reminderRepeatsTheOldestUntilAcknowledged();
    void alarmFloodKeepsOneFeedLoadInFlight();
    void feedKeepsAtMostItsPageSize();
    void accountText();
    void oversizedPageAndHugeTotal();
    void signOutEndsTheSessionWhateverTheServiceSays_data();
    void signOutEndsTheSessionWhateverTheServiceSays();
    void boardGoneWhileItsRequestsAreInFlight();
};

void TestBoardController::startsWithFirstPagesAndChannel()
{
    Board b;
    QSignalSpy loading(b.board.get(), &BoardController::loadingChanged);
    b.board->start();
    QVERIFY(b.board->loading());
    QTRY_COMPARE(b.board->cards()->count(), 30);
    QTRY_VERIFY(!b.board->loading());
    QCOMPARE(b.board->total(), 75);
    QCOMPARE(b.board->pager()->pageCount(), 3);
    QCOMPARE(b.board->pager()->pageSize(), 30);
    QCOMPARE(b.peer.requests.at(0).query, "search_name=&pageNum=1&pageSize=30");
    QCOMPARE(b.peer.requests.at(1).path, "/bus/customer/getAlarm");
    QCOMPARE(b.peer.requests.at(1).query, "pageNum=1&pageSize=20");
    QTRY_COMPARE(b.board->alarms()->count(), 20);
    QTRY_VERIFY(b.board->connectionOk());
    QCOMPARE(b.live.subscribers.size(), 1);
    QCOMPARE(b.live.subscribers.first()->requestUrl().query(QUrl::FullyDecoded), "username=值班员");
    QVERIFY(!b.board->alarmPanelVisible());
}

void TestBoardController::onlyTheLatestListReplyIsApplied()
{
    Board b;
    b.board->start();
    QTRY_COMPARE(b.board->cards()->count(), 30);
    b.peer.holdReplies();
    b.board->pager()->choosePage(2);
    b.board->pager()->choosePage(3);
    QTRY_COMPARE(b.peer.heldCount(), 2);
    // The later request's reply comes first, the earlier one last.
    b.peer.release(1);
    QTRY_COMPARE(b.firstName(), QStringLiteral("住户61"));
    QVERIFY(b.board->loading()); // the page-2 load is still out
    b.peer.release(0);
    QTRY_VERIFY(!b.board->loading());
    QCOMPARE(b.firstName(), QStringLiteral("住户61"));
    QCOMPARE(b.board->pager()->currentPage(), 3);
}

void TestBoardController::biggerPageSizeLoadsTwice()
{
    Board b;
    b.residents = 200;
    b.board->start();
    QTRY_COMPARE(b.board->total(), 200);
    b.board->pager()->choosePage(4);
    QTRY_COMPARE(b.firstName(), QStringLiteral("住户91"));
    b.board->pager()->choosePageSize(100);
    QTRY_COMPARE(b.board->pager()->currentPage(), 2);
    QTRY_VERIFY(!b.board->loading());
    const QStringList list = b.listRequests("/bus/customer");
    QCOMPARE(list.mid(list.size() - 2),
             QStringList({"search_name=&pageNum=4&pageSize=100", "search_name=&pageNum=2&pageSize=100"}));
    QCOMPARE(b.firstName(), QStringLiteral("住户101"));
}

void TestBoardController::smallerTotalMovesToLastPage()
{
    Board b;
    b.residents = 100;
    b.board->start();
    QTRY_COMPARE(b.board->total(), 100);
    b.board->pager()->choosePage(3);
    QTRY_COMPARE(b.firstName(), QStringLiteral("住户61"));
    // A search with fewer matches: page 3 is asked for first, then the new last page.
    b.residents = 45;
    b.board->setSearchName("住户");
    b.board->search();
    QTRY_COMPARE(b.board->pager()->currentPage(), 2);
    QTRY_VERIFY(!b.board->loading());
    const QStringList list = b.listRequests("/bus/customer");
    const QString name = QUrl::toPercentEncoding("住户");
    QCOMPARE(list.mid(list.size() - 2), QStringList({"search_name=" + name + "&pageNum=3&pageSize=30",
                                                     "search_name=" + name + "&pageNum=2&pageSize=30"}));
    QCOMPARE(b.firstName(), QStringLiteral("住户31"));
}

void TestBoardController::deleteAsksThenReloads()
{
    Board b;
    b.board->start();
    QTRY_COMPARE(b.board->cards()->count(), 30);
    Notifier *notifier = b.context->notifier();
    QSignalSpy confirm(notifier, &Notifier::confirmRequested);
    QSignalSpy toast(notifier, &Notifier::toastRequested);
    const int before = int(b.peer.requests.size());

    b.board->confirmDelete(1);
    QCOMPARE(confirm.size(), 1);
    QCOMPARE(confirm.first().at(1).toString(), "提示");
    QCOMPARE(confirm.first().at(2).toString(), "确定删除【住户2】吗?");
    QCOMPARE(confirm.first().at(3).toString(), "确认");
    QCOMPARE(confirm.first().at(4).toString(), "取消");
    notifier->resolve(confirm.first().at(0).toInt(), false);
    QCOMPARE(b.context->client()->inFlight(), 0); // declining sends nothing
    QCOMPARE(int(b.peer.requests.size()), before);

    b.board->confirmDelete(1);
    notifier->resolve(confirm.last().at(0).toInt(), true);
    QTRY_COMPARE(toast.size(), 1);
    QCOMPARE(toast.first().at(1).toString(), "删除成功");
    QCOMPARE(b.peer.requests.at(before).method, QByteArray("DELETE"));
    QCOMPARE(b.peer.requests.at(before).path, "/bus/customer/2");
    QTRY_COMPARE(b.listRequests("/bus/customer").size(), 2);
}

void TestBoardController::pushedAlarmReloadsFeedPageAndAnnounces()
{
    Board b;
    QAbstractItemModelTester feedTester(b.board->alarms(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    b.board->start();
    QTRY_VERIFY(b.board->connectionOk());
    QTRY_COMPARE(b.board->cards()->count(), 30);
    // Page 3 exists only once the feed's first reply has told the pager the total.
    QTRY_VERIFY(b.board->alarmPager()->pageCount() >= 3);
    b.board->alarmPager()->choosePage(3);
    QTRY_COMPARE(b.listRequests("/bus/customer/getAlarm").size(), 2);
    QTRY_COMPARE(b.board->alarms()->count(), 20);

    b.live.subscribers.first()->sendTextMessage(
        R"({"customer":{"id":"2","name":"住户2","roomCode":"1","bedCode":"2","bedAlarmStatus":2},)"
        R"("isAlarm":true,"message":"离床过久","heartRate":0})");
    QTRY_COMPARE(b.speaker.said, QStringList{"1房 2床 住户2 离床过久"});
    QCOMPARE(b.board->cards()->card(1).bandColor, "#ef6c00");
    QCOMPARE(b.board->notifications()->count(), 1);
    QTRY_COMPARE(b.listRequests("/bus/customer/getAlarm").size(), 3);
    QCOMPARE(b.listRequests("/bus/customer/getAlarm").last(), "pageNum=3&pageSize=20");

    // An alarm for someone on another page is still announced.
    b.live.subscribers.first()->sendTextMessage(
        R"({"customer":{"id":999,"name":"别人","roomCode":"9","bedCode":"1"},"isAlarm":true,"message":"心率过高"})");
    QTRY_COMPARE(b.speaker.said.size(), 2);
    QCOMPARE(b.board->notifications()->count(), 2);

    // Clicking the first notification opens the modal with its sentence; a second click replaces it.
    const int first = b.board->notifications()->index(0).data(AlarmNotificationModel::IdRole).toInt();
    const int second = b.board->notifications()->index(1).data(AlarmNotificationModel::IdRole).toInt();
    b.board->notifications()->activate(first);
    QVERIFY(b.board->alarmModalVisible());
    QCOMPARE(b.board->alarmModalMessage(), "1房 2床 住户2 离床过久");
    b.board->notifications()->activate(second);
    QCOMPARE(b.board->alarmModalMessage(), "9房 1床 别人 心率过高");
    b.board->closeAlarmModal();
    QVERIFY(!b.board->alarmModalVisible());
    // Closing it acknowledged the alarm it showed last, whose notification went with it.
    QCOMPARE(b.board->notifications()->count(), 1);
    QCOMPARE(b.board->notifications()->index(0).data(AlarmNotificationModel::IdRole).toInt(), first);
}

void TestBoardController::reconnectionReloadsPageAndFeed()
{
    Board b;
    b.board->start();
    QTRY_VERIFY(b.board->connectionOk());
    QTRY_COMPARE(b.board->cards()->count(), 30);
    QTRY_COMPARE(b.board->alarms()->count(), 20);
    b.live.subscribers.first()->close();
    QTRY_VERIFY(!b.board->connectionOk());
    QVERIFY(b.board->connectionText().contains("正在重连"));
    QTRY_VERIFY(b.board->connectionOk());
    QTRY_COMPARE(b.listRequests("/bus/customer").size(), 2);
    // The feed's page again, and its newest alarms to find what was missed.
    QTRY_COMPARE(b.listRequests("/bus/customer/getAlarm").size(), 3);
    QVERIFY(b.listRequests("/bus/customer/getAlarm").contains("pageNum=1&pageSize=100"));
}

// The channel down while the service records alarms: once it is back each of them is announced,
// oldest first, and never again at a later reconnection. Many at once are announced as one.
void TestBoardController::alarmsRecordedWhileDownAreAnnouncedOnce()
{
    Board b;
    b.useFeed = true;
    b.record("离床", "10:00:00");
    b.record("心率过高", "10:00:01");
    b.board->start();
    QTRY_VERIFY(b.board->connectionOk());
    QTRY_COMPARE(b.board->alarms()->count(), 2);

    b.cutLiveChannel([&] {
        b.record("呼吸过低", "10:00:05");
        b.record("离床过久", "10:00:06");
    });
    QTRY_COMPARE(b.speaker.said, QStringList({"1房 2床 甲 呼吸过低", "1房 2床 甲 离床过久"}));
    QCOMPARE(b.board->notifications()->count(), 2);
    QTRY_COMPARE(b.board->alarms()->count(), 4);

    // Back again with nothing recorded meanwhile: nothing is announced again.
    b.cutLiveChannel([] {});
    QCOMPARE(b.speaker.said.size(), 2);

    // An alarm heard live (recorded, then pushed, as the service does) is not announced again.
    b.record("心率过低", "10:00:07");
    b.live.subscribers.last()->sendTextMessage(
        R"({"customer":{"id":1,"name":"甲","roomCode":"1","bedCode":"2"},"isAlarm":true,"message":"心率过低"})");
    QTRY_COMPARE(b.speaker.said.size(), 3);
    b.cutLiveChannel([] {});
    QCOMPARE(b.speaker.said.size(), 3);

    // Seven at once: one summary, heard once; the modal lists them oldest first with their times.
    b.cutLiveChannel([&] {
        for (int i = 1; i <= 7; ++i)
            b.record(QStringLiteral("报警%1").arg(i), QStringLiteral("10:01:0%1").arg(i));
    });
    QTRY_COMPARE(b.speaker.said.size(), 4);
    QCOMPARE(b.speaker.said.last(), QStringLiteral("实时通道断开期间收到 7 条报警，请查看"));
    const int summary = b.board->notifications()->count() - 1;
    b.board->notifications()->activate(
        b.board->notifications()->index(summary).data(AlarmNotificationModel::IdRole).toInt());
    const QStringList lines = b.board->alarmModalMessage().split('\n');
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.first(), QStringLiteral("2026-12-16 10:01:01 1房 2床 甲 报警1"));
    QCOMPARE(lines.last(), QStringLiteral("2026-12-16 10:01:07 1房 2床 甲 报警7"));
}

namespace {
QString alarmPush(int bed, const QString &message)
{
    return QStringLiteral(
               R"({"customer":{"id":%1,"name":"住户%1","roomCode":"1","bedCode":"%1"},"isAlarm":true,"message":"%2"})")
        .arg(bed)
        .arg(message);
}
QStringList unacknowledgedSentences(BoardController *board)
{
    QStringList out;
    for (int row = 0; row < board->unacknowledged()->rowCount(); ++row)
        out << board->unacknowledged()->index(row).data(UnacknowledgedAlarms::SentenceRole).toString();
    return out;
}
} // namespace

// Every announced alarm waits in the list, newest first with its time, until it is acknowledged:
// on its notification, by the modal that shows it, or all at once. Nothing is sent for it.
void TestBoardController::alarmsWaitUntilAcknowledged()
{
    Board b;
    QDateTime now(QDate(2026, 12, 16), QTime(8, 0, 0));
    b.board->setClock([&now] { return now; });
    b.board->start();
    QTRY_VERIFY(b.board->connectionOk());
    QTRY_COMPARE(b.board->alarms()->count(), 20);
    const qsizetype requestsBefore = b.peer.requests.size();
    for (int bed = 1; bed <= 4; ++bed) {
        now = now.addSecs(60);
        b.live.subscribers.first()->sendTextMessage(alarmPush(bed, QStringLiteral("离床过久")));
        QTRY_COMPARE(b.board->unacknowledged()->count(), bed);
    }
    QCOMPARE(unacknowledgedSentences(b.board.get()),
             QStringList({"1房 4床 住户4 离床过久", "1房 3床 住户3 离床过久", "1房 2床 住户2 离床过久",
                          "1房 1床 住户1 离床过久"}));
    QCOMPARE(b.board->unacknowledged()->index(0).data(UnacknowledgedAlarms::TimeRole).toString(),
             QStringLiteral("08:04:00"));

    // On its notification: the note closes and the alarm leaves the list.
    AlarmNotificationModel *notes = b.board->notifications();
    notes->acknowledge(notes->index(0).data(AlarmNotificationModel::IdRole).toInt());
    QCOMPARE(notes->count(), 3);
    QCOMPARE(b.board->unacknowledged()->count(), 3);
    QVERIFY(!unacknowledgedSentences(b.board.get()).contains("1房 1床 住户1 离床过久"));

    // By the modal that shows it ("我知道了"): that alarm only.
    notes->activate(notes->index(0).data(AlarmNotificationModel::IdRole).toInt());
    QCOMPARE(b.board->alarmModalMessage(), QStringLiteral("1房 2床 住户2 离床过久"));
    b.board->closeAlarmModal();
    QCOMPARE(unacknowledgedSentences(b.board.get()),
             QStringList({"1房 4床 住户4 离床过久", "1房 3床 住户3 离床过久"}));

    // A desktop notification's click knows the sentence: the same.
    b.board->showAlarmModal(QStringLiteral("1房 3床 住户3 离床过久"));
    b.board->closeAlarmModal();
    QCOMPARE(b.board->unacknowledged()->count(), 1);

    // All at once.
    b.live.subscribers.first()->sendTextMessage(alarmPush(5, QStringLiteral("心率过高")));
    QTRY_COMPARE(b.board->unacknowledged()->count(), 2);
    b.board->unacknowledged()->acknowledgeAll();
    QCOMPARE(b.board->unacknowledged()->count(), 0);

    // Acknowledging sends nothing: the requests since are the feed reloads of the five alarms.
    QTRY_VERIFY(!b.board->alarmLoadInFlight());
    for (qsizetype i = requestsBefore; i < b.peer.requests.size(); ++i)
        QCOMPARE(b.peer.requests.at(i).path, QStringLiteral("/bus/customer/getAlarm"));
}

// With a reminder of N minutes the oldest unacknowledged alarm is spoken again every N minutes;
// acknowledged, it stops (or moves on to the next oldest).
void TestBoardController::reminderRepeatsTheOldestUntilAcknowledged()
{
    Board b;
    QDateTime now(QDate(2026, 12, 16), QTime(8, 0, 0));
    b.board->setClock([&now] { return now; });
    b.board->setRemindMinutes(2);
    QSignalSpy reminded(b.board.get(), &BoardController::reminded);
    b.board->start();
    QTRY_VERIFY(b.board->connectionOk());
    b.live.subscribers.first()->sendTextMessage(alarmPush(1, QStringLiteral("离床过久")));
    QTRY_COMPARE(b.speaker.said.size(), 1);
    now = now.addSecs(30);
    b.live.subscribers.first()->sendTextMessage(alarmPush(2, QStringLiteral("心率过高")));
    QTRY_COMPARE(b.speaker.said.size(), 2);

    const auto at = [&](int seconds) {
        now = QDateTime(QDate(2026, 12, 16), QTime(8, 0, 0)).addSecs(seconds);
        b.board->remindIfDue();
    };
    at(119);
    QCOMPARE(reminded.size(), 0);
    at(120);
    QCOMPARE(reminded.size(), 1);
    QCOMPARE(b.speaker.said.last(), QStringLiteral("1房 1床 住户1 离床过久"));
    at(200);
    QCOMPARE(reminded.size(), 1);
    at(240);
    QCOMPARE(reminded.size(), 2);

    // The oldest acknowledged: the next one is reminded of, two minutes after the last reminder.
    b.board->unacknowledged()->acknowledge(
        b.board->unacknowledged()->index(1).data(UnacknowledgedAlarms::IdRole).toInt());
    at(300);
    QCOMPARE(reminded.size(), 2);
    at(360);
    QCOMPARE(reminded.size(), 3);
    QCOMPARE(reminded.last().at(0).toString(), QStringLiteral("1房 2床 住户2 心率过高"));

    // None left: nothing more, and off means off.
    b.board->unacknowledged()->acknowledgeAll();
    at(1000);
    QCOMPARE(reminded.size(), 3);
    b.live.subscribers.first()->sendTextMessage(alarmPush(3, QStringLiteral("呼吸过低")));
    QTRY_COMPARE(b.board->unacknowledged()->count(), 1);
    b.board->setRemindMinutes(0);
    at(5000);
    QCOMPARE(reminded.size(), 3);
}

// A page that fails to load leaves the cards of the page before, and the pager stays with them.
void TestBoardController::failedPageLoadLeavesThePagerOnTheCardsShown()
{
    Board b;
    b.failingListPage = 3;
    b.board->start();
    QTRY_COMPARE(b.board->cards()->count(), 30);
    b.board->pager()->choosePage(2);
    QTRY_COMPARE(b.firstName(), QStringLiteral("住户31"));
    b.board->pager()->choosePage(3);
    QCOMPARE(b.board->pager()->currentPage(), 3);
    QTRY_VERIFY(!b.board->loading());
    QCOMPARE(b.board->pager()->currentPage(), 2);
    QCOMPARE(b.firstName(), QStringLiteral("住户31"));
    // "查询" asks for the page on screen again.
    b.board->search();
    QTRY_VERIFY(!b.board->loading());
    QCOMPARE(b.listRequests("/bus/customer").last(), QStringLiteral("search_name=&pageNum=2&pageSize=30"));
}

// Thousands of alarms at once: each is spoken and notified, but the feed has one request out and at
// most one waiting, which reloads the page current when it starts.
void TestBoardController::alarmFloodKeepsOneFeedLoadInFlight()
{
    constexpr int Burst = 4000;
    Board b;
    b.speaker.hold = true;
    b.board->start();
    QTRY_VERIFY(b.board->connectionOk());
    QTRY_COMPARE(b.board->alarms()->count(), 20);
    QTRY_VERIFY(!b.board->alarmLoadInFlight());
    const qsizetype feedBefore = b.listRequests("/bus/customer/getAlarm").size();
    b.board->alarmPager()->choosePage(2);
    QTRY_VERIFY(!b.board->alarmLoadInFlight());
    QCOMPARE(b.listRequests("/bus/customer/getAlarm").size(), feedBefore + 1);

    b.peer.holdReplies();
    QStringList expected;
    for (int i = 1; i <= Burst; ++i) {
        b.live.subscribers.first()->sendTextMessage(
            QStringLiteral(R"({"customer":{"id":%1,"name":"住户%1","roomCode":"1","bedCode":"%1"},)"
                           R"("isAlarm":true,"message":"报警%1"})")
                .arg(i));
        expected << QStringLiteral("1房 %1床 住户%1 报警%1").arg(i);
    }
    QTRY_COMPARE_WITH_TIMEOUT(b.board->notifications()->count(), Burst, 60000);
    // Every sentence is kept: one being said, the rest waiting in order.
    QCOMPARE(b.speaker.said, QStringList{expected.first()});
    QCOMPARE(b.board->speech()->pending(), Burst - 1);
    QTRY_COMPARE(b.peer.heldCount(), 1);
    QVERIFY(b.board->alarmLoadInFlight());
    QCOMPARE(b.listRequests("/bus/customer/getAlarm").size(), feedBefore + 2);

    // The service recorded the burst; the waiting reload follows the first and is the last.
    b.alarms = 90 + Burst;
    b.peer.release(0);
    QTRY_COMPARE(b.peer.heldCount(), 2);
    QCOMPARE(b.listRequests("/bus/customer/getAlarm").last(), "pageNum=2&pageSize=20");
    b.peer.release(1);
    QTRY_VERIFY(!b.board->alarmLoadInFlight());
    QTRY_COMPARE(b.board->alarmPager()->pageCount(), (90 + Burst + 19) / 20);
    QCOMPARE(b.context->client()->inFlight(), 0); // no further feed load follows
    QCOMPARE(b.peer.heldCount(), 2);
    QCOMPARE(b.listRequests("/bus/customer/getAlarm").size(), feedBefore + 3);
    QCOMPARE(b.board->alarms()->alarm(0).content, "报警21");

    for (int i = 1; i < Burst; ++i)
        b.speaker.finishCurrent();
    QCOMPARE(b.speaker.said, expected);
}

// A service that sends more records than the page holds, and texts of any length: the feed shows
// one page, each text bounded.
void TestBoardController::feedKeepsAtMostItsPageSize()
{
    Board b;
    const QString huge(1024 * 1024, QChar(u'长'));
    b.peer.handler = [&b, &huge](const PeerRequest &r) {
        if (r.path != "/bus/customer/getAlarm")
            return b.answer(r);
        QJsonArray records;
        for (int i = 1; i <= 1000; ++i)
            records.append(QJsonObject{{"roomCode", "1"},
                                       {"bedCode", "2"},
                                       {"customerName", i == 2 ? huge : "甲"},
                                       {"content", i == 1 ? huge : QStringLiteral("报警%1").arg(i)},
                                       {"createTime", "t"}});
        return ServicePeer::ok(QJsonObject{{"records", records}, {"total", 1000}});
    };
    QSignalSpy applied(b.board.get(), &BoardController::alarmDataApplied);
    b.board->start();
    QTRY_COMPARE(applied.size(), 1);
    QCOMPARE(b.board->alarms()->count(), 20);
    QCOMPARE(b.board->alarms()->alarm(19).content, "报警20");
    // One line of the feed shows far less than this: the rest is never laid out.
    const QString bounded = huge.left(AlarmText::MaxField) + QChar(0x2026);
    QCOMPARE(b.board->alarms()->alarm(0).content, bounded);
    QCOMPARE(b.board->alarms()->alarm(1).customerName, bounded);
    QCOMPARE(b.board->alarms()->index(1).data(AlarmFeedModel::HeadingRole).toString(), "1 · 2 · " + bounded);
    QCOMPARE(b.board->alarmPager()->pageCount(), 50);
}

void TestBoardController::accountText()
{
    Board b;
    QCOMPARE(b.board->accountText(), "账号：值班员");
    QVariantMap user = b.context->stores()->userInfo()->userInfo();
    user.insert("username", "");
    b.context->stores()->userInfo()->setUserInfo(user);
    QCOMPARE(b.board->accountText(), "账号：...");
}

// A service that sends 1,000 records for a page of 30 and the largest int as the total: the board
// shows the 30 it asked for and a pager that still counts right.
void TestBoardController::oversizedPageAndHugeTotal()
{
    Board b;
    b.overfill = 1000;
    b.total = std::numeric_limits<int>::max();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("1000 records for a page of 30")));
    b.board->start();
    QTRY_COMPARE(b.board->total(), std::numeric_limits<int>::max());
    QCOMPARE(b.board->cards()->count(), 30);
    QCOMPARE(b.firstName(), QStringLiteral("住户1"));
    QCOMPARE(b.board->pager()->pageCount(), 71582789);
    QCOMPARE(b.board->pager()->currentPage(), 1);
    // The last page is asked for by its number.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("1000 records for a page of 30")));
    b.board->pager()->choosePage(b.board->pager()->pageCount());
    QTRY_VERIFY(b.listRequests("/bus/customer").last().contains(QStringLiteral("pageNum=71582789&")));
    QTRY_COMPARE(b.firstName(), QStringLiteral("住户%1").arg(qint64(71582788) * 30 + 1));
    QCOMPARE(b.board->cards()->count(), 30);
}

QTEST_MAIN(TestBoardController)
// "退出登录" ends the session on this machine whatever the service answers; while the request is
// out the board is busy and a second press sends nothing more.
void TestBoardController::signOutEndsTheSessionWhateverTheServiceSays_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("confirmed") << "ok";
    QTest::newRow("failure code") << "500";
    QTest::newRow("session already gone") << "401";
}

void TestBoardController::signOutEndsTheSessionWhateverTheServiceSays()
{
    QFETCH(QString, code);
    Board b;
    b.peer.handler = [code](const PeerRequest &) { return ServicePeer::envelope(code, "拒绝"); };
    b.peer.holdReplies();
    QSignalSpy reload(b.context.get(), &AppContext::reloadRequested);
    QSignalSpy busy(b.board.get(), &BoardController::logoutBusyChanged);

    b.board->logout();
    QVERIFY(b.board->logoutBusy());
    QTRY_COMPARE(b.peer.requests.size(), 1);
    QCOMPARE(b.peer.requests.first().path, QStringLiteral("/rest/system/user/logout"));
    b.board->logout(); // pressed again while the first is out
    QVERIFY(b.session.token().has_value());

    b.peer.release(0);
    QTRY_VERIFY(!b.board->logoutBusy());
    QCOMPARE(busy.size(), 2);
    QVERIFY(!b.session.token().has_value());
    QTRY_COMPARE(reload.size(), 1);
    QCOMPARE(b.peer.requests.size(), 1);
}

// The board can go (a reload, a sign-out) while its list and feed requests are out: the answers
// that come later find nobody to apply to, and nothing breaks.
void TestBoardController::boardGoneWhileItsRequestsAreInFlight()
{
    Board b;
    b.peer.holdReplies();
    b.board->start();
    QTRY_VERIFY(b.peer.heldCount() >= 2);
    QPointer<ResidentCardModel> cards = b.board->cards();
    b.board.reset();
    QVERIFY(!cards);
    for (int i = 0; i < int(b.peer.heldCount()); ++i)
        b.peer.release(i);
    // The replies arrive and are dropped; a request sent afterwards still gets its answer.
    b.peer.holdReplies(false);
    QTRY_VERIFY(b.context->client());
    auto after = b.context->client()->get(QStringLiteral("/bus/customer"));
    QTRY_VERIFY(after.isFinished());
}

#include "tst_boardcontroller.moc"
