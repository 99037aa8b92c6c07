// The sleep quality report and the vital-sign trend against a real HTTP peer on loopback.

#include "controllerfixture.h"
#include "notifier.h"
#include "serviceclient.h"
#include "sleepreportcontroller.h"
#include "vitaltrendcontroller.h"
#include "waitfor.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

/// Both report controllers in a signed-in load whose service is the fixture's peer.
struct Load : ControllerFixture
{
    Load()
    {
        // The clock is pinned, so an opened trend has the default period 2025-03-14 00:00:00 to
        // 2025-03-16 14:05:09 and the tests can compare it literally.
        trend.setClock([] { return QDateTime(QDate(2025, 3, 16), QTime(14, 5, 9)); });
    }

    // The fixture base is constructed before these members and destroyed after them, so client()
    // and notifier() can be used in the initialisers and outlast both controllers.
    SleepReportController report{{.client = client(), .notifier = notifier()}};
    VitalTrendController trend{{.client = client(), .notifier = notifier()}};
};

// One night as the service sends it. The end time and the stage minutes (10, 20, 30, 40 and 0) are
// the same for every session; total is passed in separately and need not agree with the times or
// the stages.
QJsonObject session(int id, const char *start, int score, int total)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("startTime"), QString::fromLatin1(start)},
            {QStringLiteral("endTime"), QStringLiteral("2025-03-16 06:30:00")},
            {QStringLiteral("score"), score},
            {QStringLiteral("smzsc"), total},
            {QStringLiteral("tdcs"), 12},
            {QStringLiteral("qysc"), 10},
            {QStringLiteral("zcqxsc"), 20},
            {QStringLiteral("qdsmsc"), 30},
            {QStringLiteral("zdsmsc"), 40},
            {QStringLiteral("sdsmsc"), 0}};
}

// The value text of one row in the report's details. The tests rely on the row order: 0 is the
// start, 1 the end, 2 the duration and 4 the tdcs count.
QString detail(const SleepReportController &report, int line)
{
    return report.details().at(line).toMap().value(QStringLiteral("value")).toString();
}

// A trend reply: three parallel lists in which equal positions belong together. The controller
// shows xl as the heart series and hx as the breath series.
QJsonObject series(const QStringList &times, const QList<double> &xl, const QList<double> &hx)
{
    QJsonArray t, x, h;
    for (const QString &s : times)
        t.append(s);
    for (double v : xl)
        x.append(v);
    for (double v : hx)
        h.append(v);
    return {{QStringLiteral("time"), t}, {QStringLiteral("xl"), x}, {QStringLiteral("hx"), h}};
}

} // namespace

// Each test builds its own Load, so no dialog state, request log or toast count carries over.
// Replies come either at once through answerJson() or by hand through holdReplies() and release(),
// which lets a test choose their order. Where nothing visible marks the end of a reply, the test
// waits until inFlight() is 0 and then runs the posted events.
class TestReportControllers : public QObject
{
    Q_OBJECT

  private slots:
    void reportOpensOnTheFirstSession();
    void pickerChangesNothingUntilQuery();
    void emptyListWarnsAndStaysClosed();
    void reopeningShowsOnlyTheNewResident();
    void reportTakesOnlyTheLatestOpeningsReply();

    void defaultPeriod_data();
    void defaultPeriod();
    void trendOpensAtOnceAndFillsOnReply();
    void emptyReplyEmptiesTheChartAndWarns();
    void clearedPeriodSendsNothing();
    void replyOfAnEarlierOpeningIsDropped();
    void failedQuery_data();
    void failedQuery();
    void endBeforeBeginIsRefused();
    void hiddenSeriesLeavesTheTooltipAndAxis();
    void reopeningShowsEverySeriesAgain();
};

void TestReportControllers::reportOpensOnTheFirstSession()
{
    Load load;
    load.peer.answerJson(ServicePeer::ok(QJsonArray{session(7, "2025-03-15 22:01:00", 92, 475)}));
    load.report.openDialog(
        {{QStringLiteral("deviceCode"), QStringLiteral("床 A&1")}, {QStringLiteral("id"), 3}});
    // The report opens only with its data. The reply cannot be handled before the event loop runs,
    // so this check does not depend on timing.
    QVERIFY(!load.report.isShowDialog());
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));

    QCOMPARE(load.peer.requests.size(), 1);
    QCOMPARE(load.peer.requests.first().path, QStringLiteral("/bus/customer/getSleep05Data"));
    // The space, the ampersand and the Chinese character have to survive the query string; an
    // unescaped & would cut the code short.
    QCOMPARE(load.peer.requests.first().queryValue(QStringLiteral("deviceCode")), QStringLiteral("床 A&1"));

    QCOMPARE(load.report.options().size(), 1);
    QCOMPARE(load.report.options().first().toMap().value(QStringLiteral("label")).toString(),
             QStringLiteral("2025-03-15 22:01:00"));
    QCOMPARE(load.report.currentId().toInt(), 7);
    QCOMPARE(detail(load.report, 0), QStringLiteral("2025-03-15 22:01:00"));
    QCOMPARE(detail(load.report, 1), QStringLiteral("2025-03-16 06:30:00"));
    // 475 minutes are 7 * 60 + 55.
    QCOMPARE(detail(load.report, 2), QStringLiteral("7小时55分钟"));
    QCOMPARE(detail(load.report, 4), QStringLiteral("12"));
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:92\n睡眠优秀"));
    // The session's sdsmsc is 0, yet it keeps its slice, so the count stays at five.
    QCOMPARE(load.report.stageSlices().size(), 5);
    QVERIFY(!load.report.stagesEmpty());

    // A session whose five stages are all 0 has no ring: the report says there is no stage data.
    QJsonObject flat = session(8, "2025-03-16 22:01:00", 60, 300);
    // insert() replaces the existing values. Score and total stay above 0, so stagesEmpty() has to
    // come from the stages alone.
    for (const char *stage : {"qysc", "zcqxsc", "qdsmsc", "zdsmsc", "sdsmsc"})
        flat.insert(QLatin1String(stage), 0);
    load.peer.answerJson(ServicePeer::ok(QJsonArray{flat}));
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("B")}, {QStringLiteral("id"), 4}});
    // The dialog is still open from the first session, so waiting for isShowDialog() would return
    // at once; the new id shows that the second reply was applied.
    QVERIFY(waitFor([&] { return load.report.currentId().toInt() == 8; }));
    QVERIFY(load.report.stagesEmpty());
}

void TestReportControllers::pickerChangesNothingUntilQuery()
{
    Load load;
    load.peer.answerJson(ServicePeer::ok(
        QJsonArray{session(1, "2025-03-14 22:00:00", 85, 400), session(2, "2025-03-15 21:30:00", 60, 1500)}));
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("D1")}});
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:85\n睡眠良好"));

    QSignalSpy rendered(&load.report, &SleepReportController::rendered);
    load.report.setCurrentId(2);
    // Choosing a session moves only the selection. The ring and the details keep showing session 1
    // (400 minutes, 6 hours 40) until renderSession() is called.
    QCOMPARE(rendered.size(), 0);
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:85\n睡眠良好"));
    QCOMPARE(detail(load.report, 2), QStringLiteral("6小时40分钟"));

    load.report.renderSession();
    QCOMPARE(rendered.size(), 1);
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:60\n睡眠较差"));
    QCOMPARE(detail(load.report, 0), QStringLiteral("2025-03-15 21:30:00"));
    // 1500 minutes are 25 full hours; the hours do not wrap into days.
    QCOMPARE(detail(load.report, 2), QStringLiteral("25小时0分钟"));
    QCOMPARE(load.report.scoreSlices().first().toMap().value(QStringLiteral("value")).toDouble(), 60.0);
    // Both sessions came with the opening reply, so switching between them sends no further
    // request.
    QCOMPARE(load.peer.requests.size(), 1);
}

void TestReportControllers::emptyListWarnsAndStaysClosed()
{
    Load load;
    load.peer.answerJson(ServicePeer::ok(QJsonArray{}));
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("D2")}});
    // The dialog does not open here, so the toast is the only sign that the reply was handled.
    QVERIFY(waitFor([&] { return toasts.size() == 1; }));
    QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Warning);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("该用户暂时没有睡眠数据"));
    QVERIFY(!load.report.isShowDialog());

    // An absent list is the same.
    load.peer.answerJson(ServicePeer::ok(QJsonValue::Null));
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("D2")}});
    // The spy keeps counting across both openings: the second one has to warn again, which makes
    // two.
    QVERIFY(waitFor([&] { return toasts.size() == 2; }));
    QVERIFY(!load.report.isShowDialog());
}

void TestReportControllers::reopeningShowsOnlyTheNewResident()
{
    Load load;
    load.peer.answerJson(
        ServicePeer::ok(QJsonArray{session(1, "A-start", 95, 100), session(2, "A-second", 50, 100)}));
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));
    // Leaves the second session selected and drawn, so anything carried over into the next opening
    // would show up below.
    load.report.setCurrentId(2);
    load.report.renderSession();
    load.report.close();

    QJsonObject noScore = session(9, "B-start", 0, 61);
    // With the score missing altogether, the ring reads 0, the rating is the lowest one and the
    // remainder slice takes the full 100.
    noScore.remove(QStringLiteral("score"));
    load.peer.answerJson(ServicePeer::ok(QJsonArray{noScore}));
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("B")}});
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));
    QCOMPARE(load.report.options().size(), 1);
    QCOMPARE(load.report.currentId().toInt(), 9);
    QCOMPARE(detail(load.report, 0), QStringLiteral("B-start"));
    // 61 minutes are 1 hour and 1 minute.
    QCOMPARE(detail(load.report, 2), QStringLiteral("1小时1分钟"));
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:0\n睡眠较差"));
    QCOMPARE(load.report.scoreSlices().at(1).toMap().value(QStringLiteral("value")).toDouble(), 100.0);
}

void TestReportControllers::reportTakesOnlyTheLatestOpeningsReply()
{
    Load load;
    // Replies are held back so that both openings are waiting at the same time.
    load.peer.holdReplies();
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("B")}});
    // Both requests must have reached the peer before either is answered. Their order of arrival
    // is not assumed, so the device code is used to find B's slot.
    QVERIFY(waitFor([&] { return load.peer.heldCount() == 2; }));
    // B's reply first, then A's late one: A's nights must not land in the dialog opened for B.
    const qsizetype bIndex =
        load.peer.requests.at(0).queryValue(QStringLiteral("deviceCode")) == QStringLiteral("B") ? 0 : 1;
    load.peer.release(bIndex, ServicePeer::ok(QJsonArray{session(2, "B-start", 70, 300)}));
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));
    load.peer.release(1 - bIndex, ServicePeer::ok(QJsonArray{session(1, "A-start", 95, 400)}));
    // At 0 the client has received A's late reply, and the posted events then deliver whatever it
    // queued. Without both steps the checks below could pass before the reply had a chance to do
    // harm.
    QTRY_COMPARE(load.client()->inFlight(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(load.report.currentId().toInt(), 2);
    QCOMPARE(detail(load.report, 0), QStringLiteral("B-start"));
    load.report.close();

    // A double click on a resident without data warns once.
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("C")}});
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("C")}});
    // Released requests still count and keep their slots: after the first two, the new ones are 2
    // and 3 and the count reaches 4.
    QVERIFY(waitFor([&] { return load.peer.heldCount() == 4; }));
    load.peer.release(2, ServicePeer::ok(QJsonArray{}));
    load.peer.release(3, ServicePeer::ok(QJsonArray{}));
    QTRY_COMPARE(load.client()->inFlight(), 0);
    QCoreApplication::sendPostedEvents();
    // The spy has run since the start of the test, so a single toast means that A and B raised
    // none and that only one of the two empty replies for C warned.
    QCOMPARE(toasts.size(), 1);
    QVERIFY(!load.report.isShowDialog());
}

void TestReportControllers::defaultPeriod_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    // The period begins at midnight two days before the current date and ends at the current
    // second: 16 March gives 14 March 00:00:00.
    QTest::newRow("mid-month") << QDateTime(QDate(2025, 3, 16), QTime(14, 5, 9)) << "2025-03-14 00:00:00"
                               << "2025-03-16 14:05:09";
    // Going back two days crosses into February, which has 28 days in 2025, so 1 March leads to
    // the 27th.
    QTest::newRow("start of a month") << QDateTime(QDate(2025, 3, 1), QTime(0, 0, 1)) << "2025-02-27 00:00:00"
                                      << "2025-03-01 00:00:01";
    // Two days back from 2 January is 31 December of the year before.
    QTest::newRow("new year") << QDateTime(QDate(2024, 1, 2), QTime(23, 59, 59)) << "2023-12-31 00:00:00"
                              << "2024-01-02 23:59:59";
}

void TestReportControllers::defaultPeriod()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    // Called on the class with the row's own time, so neither a controller nor its clock is
    // involved.
    const auto period = VitalTrendController::defaultPeriod(now);
    QCOMPARE(period.first, begin);
    QCOMPARE(period.second, end);
}

void TestReportControllers::trendOpensAtOnceAndFillsOnReply()
{
    Load load;
    load.peer.holdReplies();
    // A begin set before the opening has to be overwritten by the default period.
    load.trend.setBegin(QStringLiteral("2020-01-01 00:00:00"));
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("D 7")}});
    // Unlike the report, the trend dialog opens with the call itself, and its chart stays empty
    // until the reply comes.
    QVERIFY(load.trend.isShowDialog());
    QVERIFY(load.trend.times().isEmpty());
    QCOMPARE(load.trend.begin(), QStringLiteral("2025-03-14 00:00:00"));
    QCOMPARE(load.trend.end(), QStringLiteral("2025-03-16 14:05:09"));
    QVERIFY(waitFor([&] { return load.peer.heldCount() == 1; }));
    const PeerRequest &sent = load.peer.requests.first();
    QCOMPARE(sent.path, QStringLiteral("/bus/customer/getSleep04Data"));
    QCOMPARE(sent.queryValue(QStringLiteral("deviceCode")), QStringLiteral("D 7"));
    QCOMPARE(sent.queryValue(QStringLiteral("begin")), QStringLiteral("2025-03-14 00:00:00"));
    QCOMPARE(sent.queryValue(QStringLiteral("end")), QStringLiteral("2025-03-16 14:05:09"));

    // The spy has to exist before the release, or the signal could pass unseen.
    QSignalSpy applied(&load.trend, &VitalTrendController::replyApplied);
    load.peer.release(0, ServicePeer::ok(series({QStringLiteral("03-15 01:00")}, {72}, {16})));
    QVERIFY(waitFor([&] { return applied.size() == 1; }));
    QCOMPARE(load.trend.times(), QStringList{QStringLiteral("03-15 01:00")});
    QCOMPARE(load.trend.heart(), QVariantList{72.0});
    QCOMPARE(load.trend.breath(), QVariantList{16.0});
    // Whole numbers are shown without decimals: 72.0 reads 72.
    QCOMPARE(load.trend.tooltipText(0), QStringLiteral("03-15 01:00\n心率: 72\n呼吸: 16"));
    QCOMPARE(load.peer.requests.size(), 1);
}

void TestReportControllers::emptyReplyEmptiesTheChartAndWarns()
{
    Load load;
    load.peer.answerJson(
        ServicePeer::ok(series({QStringLiteral("t1"), QStringLiteral("t2")}, {70, 80}, {15, 18})));
    QSignalSpy applied(&load.trend, &VitalTrendController::replyApplied);
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return applied.size() == 1; }));
    QCOMPARE(load.trend.times().size(), 2);

    load.peer.answerJson(ServicePeer::ok(series({}, {}, {})));
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("B")}});
    // The previous resident's chart is cleared by openDialog() itself, not by the reply, so A's
    // values are not on display while B's are awaited.
    QVERIFY(load.trend.times().isEmpty());
    QVERIFY(waitFor([&] { return applied.size() == 2; }));
    QVERIFY(load.trend.times().isEmpty());
    QVERIFY(load.trend.heart().isEmpty());
    // An empty trend leaves the dialog open and warns, so the user can pick another period; the
    // report stays closed in that case.
    QVERIFY(load.trend.isShowDialog());
    // The reply with data raised no toast, so the only one is the warning for B.
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("该用户本日没有体征数据"));

    // A query with data, then one whose reply has no time list at all.
    load.peer.answerJson(ServicePeer::ok(series({QStringLiteral("t1")}, {70}, {15})));
    // queryVitals() returns true when a request was sent, and false when the period was refused.
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return applied.size() == 3; }));
    QCOMPARE(load.trend.times().size(), 1);
    // An object without any lists counts as an empty reply: the chart is emptied, the signal is
    // emitted and a second warning follows.
    load.peer.answerJson(ServicePeer::ok(QJsonObject{}));
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return applied.size() == 4; }));
    QVERIFY(load.trend.times().isEmpty());
    QCOMPARE(toasts.size(), 2);
}

void TestReportControllers::clearedPeriodSendsNothing()
{
    Load load;
    load.peer.answerJson(ServicePeer::ok(series({}, {}, {})));
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return load.peer.requests.size() == 1; }));
    QTRY_COMPARE(load.client()->inFlight(), 0); // the opening's answer is in
    load.trend.setBegin(QString());
    load.trend.setEnd(QString());
    QVERIFY(!load.trend.queryVitals());
    // Both counts are needed: inFlight() catches a request that has left the client but has not
    // reached the peer, which the peer's own list would miss.
    QCOMPARE(load.client()->inFlight(), 0);
    QCOMPARE(load.peer.requests.size(), 1);

    // A changed period is sent by the query only.
    load.trend.setBegin(QStringLiteral("2025-03-10 08:00:00"));
    load.trend.setEnd(QStringLiteral("2025-03-11 08:00:00"));
    // The setters only store the period; the request goes out with queryVitals().
    QCOMPARE(load.client()->inFlight(), 0);
    QCOMPARE(load.peer.requests.size(), 1);
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return load.peer.requests.size() == 2; }));
    QCOMPARE(load.peer.requests.at(1).queryValue(QStringLiteral("begin")),
             QStringLiteral("2025-03-10 08:00:00"));

    // Reopening brings the default period back.
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QCOMPARE(load.trend.begin(), QStringLiteral("2025-03-14 00:00:00"));
}

void TestReportControllers::replyOfAnEarlierOpeningIsDropped()
{
    Load load;
    load.peer.holdReplies();
    QSignalSpy applied(&load.trend, &VitalTrendController::replyApplied);
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("B")}});
    QVERIFY(waitFor([&] { return load.peer.heldCount() == 2; }));
    // B's reply first, then A's late one: A's bars must not land in B's dialog.
    const qsizetype bIndex =
        load.peer.requests.at(0).queryValue(QStringLiteral("deviceCode")) == QStringLiteral("B") ? 0 : 1;
    load.peer.release(bIndex, ServicePeer::ok(series({QStringLiteral("b")}, {60}, {12})));
    QVERIFY(waitFor([&] { return applied.size() == 1; }));
    load.peer.release(1 - bIndex, ServicePeer::ok(series({QStringLiteral("a")}, {99}, {30})));
    // The answer has reached the client and whatever it queued has run.
    QTRY_COMPARE(load.client()->inFlight(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(load.trend.times(), QStringList{QStringLiteral("b")});

    // Within one opening, replies apply in the order they arrive.
    load.trend.queryVitals();
    load.trend.queryVitals();
    QVERIFY(waitFor([&] { return load.peer.heldCount() == 4; }));
    // The two queries are identical, so it does not matter which of them holds slot 3. Only the
    // order of release counts: "second" is applied first, "first" after it, and the chart ends
    // with the one that came last.
    load.peer.release(3, ServicePeer::ok(series({QStringLiteral("second")}, {1}, {1})));
    QVERIFY(waitFor([&] { return applied.size() == 2; }));
    load.peer.release(2, ServicePeer::ok(series({QStringLiteral("first")}, {2}, {2})));
    QVERIFY(waitFor([&] { return applied.size() == 3; }));
    QCOMPARE(load.trend.times(), QStringList{QStringLiteral("first")});
}

void TestReportControllers::failedQuery_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("chart"); // what the chart shows after the failure
    QTest::addColumn<QString>("shown");     // the message shown, by whoever shows it
    // The service can refuse with HTTP status 200 and an error code in the body. That counts as an
    // answer, so the chart is emptied and the service's own message is shown.
    QTest::newRow("refused by the service") << QJsonObject{{"code", "400"}, {"message", "开始时间格式错误"}}
                                            << 200 << QStringList{} << QStringLiteral("开始时间格式错误");
    // Without a message in the body, a standard text takes its place.
    QTest::newRow("refused without a word")
        << QJsonObject{{"code", "500"}} << 200 << QStringList{} << QStringLiteral("查询失败");
    // A 502 is a failed transfer and says nothing about the period, so the chart keeps t1; the
    // message from the body is still shown.
    QTest::newRow("transport failure keeps the chart")
        << QJsonObject{{"message", "网关错误"}} << 502 << QStringList{QStringLiteral("t1")}
        << QStringLiteral("网关错误");
}

void TestReportControllers::failedQuery()
{
    QFETCH(QJsonObject, reply);
    QFETCH(int, status);
    QFETCH(QStringList, chart);
    QFETCH(QString, shown);
    Load load;
    // The chart is filled first, because only then do an emptied chart and a kept one look
    // different.
    load.peer.answerJson(ServicePeer::ok(series({QStringLiteral("t1")}, {70}, {15})));
    QSignalSpy applied(&load.trend, &VitalTrendController::replyApplied);
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return applied.size() == 1; }));
    // Created after the opening, so it counts the toasts of the failing query alone.
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    load.peer.answerJson(reply, status);
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return load.peer.requests.size() == 2; }));
    // The answer has reached the client and whatever it queued has run.
    QTRY_COMPARE(load.client()->inFlight(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(load.trend.times(), chart);
    QVERIFY(load.trend.isShowDialog());
    // Exactly one toast: client and controller must not both report the same failure.
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), shown);
}

// An end before the start is refused before anything is sent; the same moment is a valid period.
void TestReportControllers::endBeforeBeginIsRefused()
{
    Load load;
    load.peer.answerJson(ServicePeer::ok(series({QStringLiteral("t1")}, {70}, {15})));
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return load.peer.requests.size() == 1; }));
    // The opening's own request has to be finished, or the check for 0 requests in flight below
    // would count it.
    QTRY_COMPARE(load.client()->inFlight(), 0);
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    load.trend.setBegin(QStringLiteral("2025-03-12 08:00:00"));
    load.trend.setEnd(QStringLiteral("2025-03-11 08:00:00"));
    QVERIFY(!load.trend.queryVitals());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("结束时间不能早于开始时间"));
    QCOMPARE(load.client()->inFlight(), 0);
    QCOMPARE(load.peer.requests.size(), 1);
    // Begin and end are now both 2025-03-12 08:00:00. Only an end strictly before the begin is
    // refused, so this query is sent.
    load.trend.setEnd(QStringLiteral("2025-03-12 08:00:00"));
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return load.peer.requests.size() == 2; }));
}

void TestReportControllers::hiddenSeriesLeavesTheTooltipAndAxis()
{
    // Built without a client or notifier: applying a series, toggling it and reading the axis and
    // tooltip need neither.
    VitalTrendController trend;
    QVERIFY(trend.applySeries(series({QStringLiteral("t")}, {140}, {20})));
    // The axis follows the largest visible value: 140 gives a top of 150. With the heart series
    // hidden, only 20 is left, and the top is 20.
    QCOMPARE(trend.axisMax(), 150.0);
    trend.toggleSeries(0);
    QVERIFY(!trend.heartVisible());
    QCOMPARE(trend.axisMax(), 20.0);
    QCOMPARE(trend.tooltipText(0), QStringLiteral("t\n呼吸: 20"));
    trend.toggleSeries(0);
    // The hidden values were kept, so a second toggle brings the heart line back in front of the
    // breath line without a new query.
    QCOMPARE(trend.tooltipText(0), QStringLiteral("t\n心率: 140\n呼吸: 20"));
}

void TestReportControllers::reopeningShowsEverySeriesAgain()
{
    Load load;
    load.peer.answerJson(ServicePeer::ok(series({QStringLiteral("t1")}, {70}, {15})));
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    // Series 0 is heart and 1 is breath. They can be toggled before the reply has arrived.
    load.trend.toggleSeries(0);
    load.trend.toggleSeries(1);
    QVERIFY(!load.trend.heartVisible());
    QVERIFY(!load.trend.breathVisible());
    load.trend.close();
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    // openDialog() resets the visibility directly, so no reply is awaited here; close() alone is
    // not what is being checked.
    QVERIFY(load.trend.heartVisible());
    QVERIFY(load.trend.breathVisible());
}

// Sets up a core application without a GUI, which provides the event loop the network replies
// need.
QTEST_GUILESS_MAIN(TestReportControllers)
#include "tst_reportcontrollers.moc"
