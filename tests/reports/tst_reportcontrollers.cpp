// The sleep quality report and the vital-sign trend against a real HTTP peer on loopback.

#include "appcontext.h"
#include "localstore.h"
#include "notifier.h"
#include "sessionstore.h"
#include "sleepreportcontroller.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "testpeer.h"
#include "vitaltrendcontroller.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace {

struct Load
{
    explicit Load(const QString &base)
    {
        session.setToken(QStringLiteral("t"));
        context = std::make_unique<AppContext>(&local, &session, nullptr);
        context->stores()->systemInfo()->setBaseApiUrl(base);
        report.setContext(context.get());
        trend.setContext(context.get());
        trend.setClock([] { return QDateTime(QDate(2025, 3, 16), QTime(14, 5, 9)); });
    }

    QTemporaryDir dir;
    LocalStore local{dir.filePath(QStringLiteral("local.json"))};
    SessionStore session;
    std::unique_ptr<AppContext> context;
    SleepReportController report;
    VitalTrendController trend;
};

bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(5);
    return condition();
}

QJsonObject ok(const QJsonValue &data)
{
    return {{QStringLiteral("code"), QStringLiteral("ok")},
            {QStringLiteral("message"), QString()},
            {QStringLiteral("data"), data}};
}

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

QString detail(const SleepReportController &report, int line)
{
    return report.details().at(line).toMap().value(QStringLiteral("value")).toString();
}

QString queryValue(const RecordedRequest &request, const QString &key)
{
    return QUrlQuery(request.rawQuery).queryItemValue(key, QUrl::FullyDecoded);
}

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

class TestReportControllers : public QObject
{
    Q_OBJECT

  private slots:
    void reportOpensOnTheFirstSession();
    void pickerChangesNothingUntilQuery();
    void emptyListWarnsAndStaysClosed();
    void reopeningShowsOnlyTheNewResident();

    void defaultPeriod_data();
    void defaultPeriod();
    void trendOpensAtOnceAndFillsOnReply();
    void emptyReplyEmptiesTheChartAndWarns();
    void clearedPeriodSendsNothing();
    void replyOfAnEarlierOpeningIsDropped();
    void failedQueryKeepsTheChart();
    void hiddenSeriesLeavesTheTooltipAndAxis();
    void reopeningShowsEverySeriesAgain();
};

void TestReportControllers::reportOpensOnTheFirstSession()
{
    TestPeer peer;
    peer.answerJson(ok(QJsonArray{session(7, "2025-03-15 22:01:00", 92, 475)}));
    Load load(peer.base());
    load.report.openDialog(
        {{QStringLiteral("deviceCode"), QStringLiteral("床 A&1")}, {QStringLiteral("id"), 3}});
    QVERIFY(!load.report.isShowDialog());
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));

    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(peer.requests.first().path, QStringLiteral("/bus/customer/getSleep05Data"));
    QCOMPARE(queryValue(peer.requests.first(), QStringLiteral("deviceCode")), QStringLiteral("床 A&1"));

    QCOMPARE(load.report.options().size(), 1);
    QCOMPARE(load.report.options().first().toMap().value(QStringLiteral("label")).toString(),
             QStringLiteral("2025-03-15 22:01:00"));
    QCOMPARE(load.report.currentId().toInt(), 7);
    QCOMPARE(detail(load.report, 0), QStringLiteral("2025-03-15 22:01:00"));
    QCOMPARE(detail(load.report, 1), QStringLiteral("2025-03-16 06:30:00"));
    QCOMPARE(detail(load.report, 2), QStringLiteral("7小时55分钟"));
    QCOMPARE(detail(load.report, 4), QStringLiteral("12"));
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:92\n睡眠优秀"));
    QCOMPARE(load.report.stageSlices().size(), 5);
}

void TestReportControllers::pickerChangesNothingUntilQuery()
{
    TestPeer peer;
    peer.answerJson(ok(
        QJsonArray{session(1, "2025-03-14 22:00:00", 85, 400), session(2, "2025-03-15 21:30:00", 60, 1500)}));
    Load load(peer.base());
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("D1")}});
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:85\n睡眠良好"));

    QSignalSpy rendered(&load.report, &SleepReportController::rendered);
    load.report.setCurrentId(2);
    QCOMPARE(rendered.size(), 0);
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:85\n睡眠良好"));
    QCOMPARE(detail(load.report, 2), QStringLiteral("6小时40分钟"));

    load.report.renderSession();
    QCOMPARE(rendered.size(), 1);
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:60\n睡眠较差"));
    QCOMPARE(detail(load.report, 0), QStringLiteral("2025-03-15 21:30:00"));
    QCOMPARE(detail(load.report, 2), QStringLiteral("25小时0分钟"));
    QCOMPARE(load.report.scoreSlices().first().toMap().value(QStringLiteral("value")).toDouble(), 60.0);
    QCOMPARE(peer.requests.size(), 1);
}

void TestReportControllers::emptyListWarnsAndStaysClosed()
{
    TestPeer peer;
    peer.answerJson(ok(QJsonArray{}));
    Load load(peer.base());
    QSignalSpy toasts(load.context->notifier(), &Notifier::toastRequested);
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("D2")}});
    QVERIFY(waitFor([&] { return toasts.size() == 1; }));
    QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Warning);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("该用户暂时没有睡眠数据"));
    QVERIFY(!load.report.isShowDialog());

    // An absent list is the same.
    peer.answerJson(ok(QJsonValue::Null));
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("D2")}});
    QVERIFY(waitFor([&] { return toasts.size() == 2; }));
    QVERIFY(!load.report.isShowDialog());
}

void TestReportControllers::reopeningShowsOnlyTheNewResident()
{
    TestPeer peer;
    peer.answerJson(ok(QJsonArray{session(1, "A-start", 95, 100), session(2, "A-second", 50, 100)}));
    Load load(peer.base());
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));
    load.report.setCurrentId(2);
    load.report.renderSession();
    load.report.close();

    QJsonObject noScore = session(9, "B-start", 0, 61);
    noScore.remove(QStringLiteral("score"));
    peer.answerJson(ok(QJsonArray{noScore}));
    load.report.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("B")}});
    QVERIFY(waitFor([&] { return load.report.isShowDialog(); }));
    QCOMPARE(load.report.options().size(), 1);
    QCOMPARE(load.report.currentId().toInt(), 9);
    QCOMPARE(detail(load.report, 0), QStringLiteral("B-start"));
    QCOMPARE(detail(load.report, 2), QStringLiteral("1小时1分钟"));
    QCOMPARE(load.report.ringTitle(), QStringLiteral("评分:0\n睡眠较差"));
    QCOMPARE(load.report.scoreSlices().at(1).toMap().value(QStringLiteral("value")).toDouble(), 100.0);
}

void TestReportControllers::defaultPeriod_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::newRow("mid-month") << QDateTime(QDate(2025, 3, 16), QTime(14, 5, 9)) << "2025-03-14 00:00:00"
                               << "2025-03-16 14:05:09";
    QTest::newRow("start of a month") << QDateTime(QDate(2025, 3, 1), QTime(0, 0, 1)) << "2025-02-27 00:00:00"
                                      << "2025-03-01 00:00:01";
    QTest::newRow("new year") << QDateTime(QDate(2024, 1, 2), QTime(23, 59, 59)) << "2023-12-31 00:00:00"
                              << "2024-01-02 23:59:59";
}

void TestReportControllers::defaultPeriod()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    const auto period = VitalTrendController::defaultPeriod(now);
    QCOMPARE(period.first, begin);
    QCOMPARE(period.second, end);
}

void TestReportControllers::trendOpensAtOnceAndFillsOnReply()
{
    TestPeer peer;
    peer.holdReplies();
    Load load(peer.base());
    load.trend.setBegin(QStringLiteral("2020-01-01 00:00:00"));
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("D 7")}});
    QVERIFY(load.trend.isShowDialog());
    QVERIFY(load.trend.times().isEmpty());
    QCOMPARE(load.trend.begin(), QStringLiteral("2025-03-14 00:00:00"));
    QCOMPARE(load.trend.end(), QStringLiteral("2025-03-16 14:05:09"));
    QVERIFY(waitFor([&] { return peer.held.size() == 1; }));
    const RecordedRequest &sent = peer.requests.first();
    QCOMPARE(sent.path, QStringLiteral("/bus/customer/getSleep04Data"));
    QCOMPARE(queryValue(sent, QStringLiteral("deviceCode")), QStringLiteral("D 7"));
    QCOMPARE(queryValue(sent, QStringLiteral("begin")), QStringLiteral("2025-03-14 00:00:00"));
    QCOMPARE(queryValue(sent, QStringLiteral("end")), QStringLiteral("2025-03-16 14:05:09"));

    QSignalSpy applied(&load.trend, &VitalTrendController::replyApplied);
    TestPeer::replyJson(*peer.held.front(), ok(series({QStringLiteral("03-15 01:00")}, {72}, {16})));
    QVERIFY(waitFor([&] { return applied.size() == 1; }));
    QCOMPARE(load.trend.times(), QStringList{QStringLiteral("03-15 01:00")});
    QCOMPARE(load.trend.heart(), QVariantList{72.0});
    QCOMPARE(load.trend.breath(), QVariantList{16.0});
    QCOMPARE(load.trend.tooltipText(0), QStringLiteral("03-15 01:00\n心率: 72\n呼吸: 16"));
    QCOMPARE(peer.requests.size(), 1);
}

void TestReportControllers::emptyReplyEmptiesTheChartAndWarns()
{
    TestPeer peer;
    peer.answerJson(ok(series({QStringLiteral("t1"), QStringLiteral("t2")}, {70, 80}, {15, 18})));
    Load load(peer.base());
    QSignalSpy applied(&load.trend, &VitalTrendController::replyApplied);
    QSignalSpy toasts(load.context->notifier(), &Notifier::toastRequested);
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return applied.size() == 1; }));
    QCOMPARE(load.trend.times().size(), 2);

    peer.answerJson(ok(series({}, {}, {})));
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("B")}});
    QVERIFY(load.trend.times().isEmpty());
    QVERIFY(waitFor([&] { return applied.size() == 2; }));
    QVERIFY(load.trend.times().isEmpty());
    QVERIFY(load.trend.heart().isEmpty());
    QVERIFY(load.trend.isShowDialog());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("该用户本日没有体征数据"));

    // A query with data, then one whose reply has no time list at all.
    peer.answerJson(ok(series({QStringLiteral("t1")}, {70}, {15})));
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return applied.size() == 3; }));
    QCOMPARE(load.trend.times().size(), 1);
    peer.answerJson(ok(QJsonObject{}));
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return applied.size() == 4; }));
    QVERIFY(load.trend.times().isEmpty());
    QCOMPARE(toasts.size(), 2);
}

void TestReportControllers::clearedPeriodSendsNothing()
{
    TestPeer peer;
    peer.answerJson(ok(series({}, {}, {})));
    Load load(peer.base());
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return peer.requests.size() == 1; }));
    load.trend.setBegin(QString());
    load.trend.setEnd(QString());
    QVERIFY(!load.trend.queryVitals());
    QTest::qWait(100);
    QCOMPARE(peer.requests.size(), 1);

    // A changed period is sent by the query only.
    load.trend.setBegin(QStringLiteral("2025-03-10 08:00:00"));
    load.trend.setEnd(QStringLiteral("2025-03-11 08:00:00"));
    QTest::qWait(50);
    QCOMPARE(peer.requests.size(), 1);
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return peer.requests.size() == 2; }));
    QCOMPARE(queryValue(peer.requests.at(1), QStringLiteral("begin")), QStringLiteral("2025-03-10 08:00:00"));

    // Reopening brings the default period back.
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QCOMPARE(load.trend.begin(), QStringLiteral("2025-03-14 00:00:00"));
}

void TestReportControllers::replyOfAnEarlierOpeningIsDropped()
{
    TestPeer peer;
    peer.holdReplies();
    Load load(peer.base());
    QSignalSpy applied(&load.trend, &VitalTrendController::replyApplied);
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("B")}});
    QVERIFY(waitFor([&] { return peer.held.size() == 2; }));
    // B's reply first, then A's late one: A's bars must not land in B's dialog.
    const qsizetype bIndex =
        queryValue(peer.requests.at(0), QStringLiteral("deviceCode")) == QStringLiteral("B") ? 0 : 1;
    TestPeer::replyJson(*peer.held.at(bIndex), ok(series({QStringLiteral("b")}, {60}, {12})));
    QVERIFY(waitFor([&] { return applied.size() == 1; }));
    TestPeer::replyJson(*peer.held.at(1 - bIndex), ok(series({QStringLiteral("a")}, {99}, {30})));
    QTest::qWait(200);
    QCOMPARE(load.trend.times(), QStringList{QStringLiteral("b")});

    // Within one opening, replies apply in the order they arrive.
    load.trend.queryVitals();
    load.trend.queryVitals();
    QVERIFY(waitFor([&] { return peer.held.size() == 4; }));
    TestPeer::replyJson(*peer.held.at(3), ok(series({QStringLiteral("second")}, {1}, {1})));
    QVERIFY(waitFor([&] { return applied.size() == 2; }));
    TestPeer::replyJson(*peer.held.at(2), ok(series({QStringLiteral("first")}, {2}, {2})));
    QVERIFY(waitFor([&] { return applied.size() == 3; }));
    QCOMPARE(load.trend.times(), QStringList{QStringLiteral("first")});
}

void TestReportControllers::failedQueryKeepsTheChart()
{
    TestPeer peer;
    peer.answerJson(ok(series({QStringLiteral("t1")}, {70}, {15})));
    Load load(peer.base());
    QSignalSpy applied(&load.trend, &VitalTrendController::replyApplied);
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(waitFor([&] { return applied.size() == 1; }));
    peer.answerJson(
        {{QStringLiteral("code"), QStringLiteral("500")}, {QStringLiteral("message"), QStringLiteral("x")}});
    QVERIFY(load.trend.queryVitals());
    QVERIFY(waitFor([&] { return peer.requests.size() == 2; }));
    QTest::qWait(200);
    QCOMPARE(load.trend.times(), QStringList{QStringLiteral("t1")});
    QVERIFY(load.trend.isShowDialog());
}

void TestReportControllers::hiddenSeriesLeavesTheTooltipAndAxis()
{
    VitalTrendController trend;
    QVERIFY(trend.applySeries(series({QStringLiteral("t")}, {140}, {20})));
    QCOMPARE(trend.axisMax(), 150.0);
    trend.toggleSeries(0);
    QVERIFY(!trend.heartVisible());
    QCOMPARE(trend.axisMax(), 20.0);
    QCOMPARE(trend.tooltipText(0), QStringLiteral("t\n呼吸: 20"));
    trend.toggleSeries(0);
    QCOMPARE(trend.tooltipText(0), QStringLiteral("t\n心率: 140\n呼吸: 20"));
}

void TestReportControllers::reopeningShowsEverySeriesAgain()
{
    TestPeer peer;
    peer.answerJson(ok(series({QStringLiteral("t1")}, {70}, {15})));
    Load load(peer.base());
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    load.trend.toggleSeries(0);
    load.trend.toggleSeries(1);
    QVERIFY(!load.trend.heartVisible());
    QVERIFY(!load.trend.breathVisible());
    load.trend.close();
    load.trend.openDialog({{QStringLiteral("deviceCode"), QStringLiteral("A")}});
    QVERIFY(load.trend.heartVisible());
    QVERIFY(load.trend.breathVisible());
}

QTEST_GUILESS_MAIN(TestReportControllers)
#include "tst_reportcontrollers.moc"
