// What a resident card shows for a given record, and the card model's behaviour as a list model:
// readings coalesced into one change per card naming only the roles that changed, changes of state
// sent ahead of waiting figures, pages held to the size asked for, and figures marked stale by a
// clock the tests drive.
#include "alarmtext.h"
#include "residentcardmodel.h"
#include "statusmessage.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// Text that is malformed or holds something other than an object yields an empty object, since
// QJsonDocument::object() reports no error. A slip in a literal therefore shows up as a failed
// comparison further on, not here.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// For literals that are known to be valid status messages: a parse that gives nothing breaks the
// precondition, and the assertion stops a debug build at this point.
StatusMessage status(const char *text)
{
    const auto m = StatusMessage::parse(QByteArray(text));
    Q_ASSERT(m);
    return *m;
}

// Takes the recorded arguments of one dataChanged signal, where index 2 is the role list after the
// two corner indexes. A set is returned so that a test does not depend on the order in which the
// model names its roles. An empty list, which Qt views read as "every role", becomes an empty set
// and so cannot pass for a list of named roles.
QSet<int> rolesOf(const QList<QVariant> &dataChanged)
{
    const QList<int> roles = dataChanged.at(2).value<QList<int>>();
    return QSet<int>(roles.begin(), roles.end());
}

using Roles = QSet<int>;

/// A clock the test moves by hand, in milliseconds since the epoch.
struct ManualClock
{
    // The times expected in staleFigures_data are counted from this start: 30 seconds later is
    // 08:30:45. It is built as local time, so the epoch value differs between time zones while the
    // wall-clock reading stays the same.
    qint64 now = QDateTime(QDate(2026, 3, 5), QTime(8, 30, 15)).toMSecsSinceEpoch();
    ResidentCardModel::Clock fn()
    {
        // The function holds a pointer to this struct, not a copy of the time, so moving `now` is
        // seen by the model at once. The struct must outlive the model that uses it, which is why
        // the tests declare the clock first.
        return [this] { return now; };
    }
};
} // namespace

// Each test builds its own model, so no state passes from one case to the next. A slot ending in
// _data is not a test itself: QTest calls it to fill the rows for the slot of the same name, which
// then runs once per row.
class TestResidentCardModel : public QObject
{
    Q_OBJECT
  private slots:
    void card_data();
    void card();
    void modelRolesAndReset();
    void readingTouchesOnlyChangedRoles_data();
    void readingTouchesOnlyChangedRoles();
    void burstCoalescesIntoOneChangePerCard();
    void stateChangeGoesOutBeforeWaitingFigures();
    void pageReplacedWhileCardsAreTold();
    void resetDropsPendingChanges();
    void pageHeldToTheSizeAskedFor_data();
    void pageHeldToTheSizeAskedFor();
    void staleFigures_data();
    void staleFigures();
    void oneTimerForTheNextStaleCard();
    void hugeTextsAreCutBeforeTheyAreLaidOut();
};

// Each row pairs one record with every text the card must derive from it. Most rows leave fields
// out on purpose, which fixes the defaults: no sex reads as 女, no network status as offline, and
// missing rates leave the number blank between label and unit.
void TestResidentCardModel::card_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("motion");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("inBed");
    QTest::addColumn<QString>("heart");
    QTest::addColumn<QString>("breath");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("state");

    QTest::newRow("in bed, online, small motion")
        << json(R"({"id":1,"name":"王芳","sex":1,"roomCode":"101","bedCode":"3","bedAlarmStatus":0,
                    "networkStatus":"online","monitor":{"heartRate":72,"breathRate":16,"motionStatus":1}})")
        << "女"
        << "小幅体动"
        << "101(3)" << true << "心率:72/分钟"
        << "呼吸:16/分钟"
        << "#4caf50"
        << "设备在线,在床";
    // The escapes are JSON's, not C++'s, because the literal is raw: the room code holds a real
    // line break, shown as a space, and the bed code starts with U+202E. The isolate pair U+2068
    // and U+2069 around the bed code keeps that override from reordering the closing bracket and
    // whatever follows.
    QTest::newRow("room and bed on one line, an override isolated")
        << json(R"({"roomCode":"1\n01","bedCode":"\u202e3","bedAlarmStatus":1})") << "女"
        << "" << QStringLiteral("1 01(\u2068\u202e3\u2069)") << false << "心率:/分钟"
        << "呼吸:/分钟"
        << "#ffab00"
        << "设备离线,离床";
    // A motion status of 0 in a loaded record is a state with its own text. In a live reading a 0
    // leaves the held value alone, as the "zeros change nothing" row of the reading test shows.
    QTest::newRow("motion 0") << json(R"({"sex":0,"bedAlarmStatus":0,"monitor":{"motionStatus":0}})") << "男"
                              << "体动监测中"
                              << "()" << true << "心率:/分钟"
                              << "呼吸:/分钟"
                              << "#4caf50"
                              << "设备离线,在床";
    QTest::newRow("motion 2") << json(R"({"bedAlarmStatus":0,"monitor":{"motionStatus":2}})") << "女"
                              << "设备学习中"
                              << "()" << true << "心率:/分钟"
                              << "呼吸:/分钟"
                              << "#4caf50"
                              << "设备离线,在床";
    QTest::newRow("motion 3") << json(R"({"bedAlarmStatus":0,"monitor":{"motionStatus":3}})") << "女"
                              << "大幅体动"
                              << "()" << true << "心率:/分钟"
                              << "呼吸:/分钟"
                              << "#4caf50"
                              << "设备离线,在床";
    QTest::newRow("unknown motion shows nothing")
        << json(R"({"bedAlarmStatus":0,"monitor":{"motionStatus":7}})") << "女"
        << ""
        << "()" << true << "心率:/分钟"
        << "呼吸:/分钟"
        << "#4caf50"
        << "设备离线,在床";
    QTest::newRow("in bed without monitor")
        << json(R"({"roomCode":"2","bedCode":"","bedAlarmStatus":0,"networkStatus":"online"})") << "女"
        << ""
        << "2()" << true << "心率:/分钟"
        << "呼吸:/分钟"
        << "#4caf50"
        << "设备在线,在床";
    // Leaving the bed hides the motion text even though the record still holds motion 1, while the
    // heart rate of 60 stays in its text.
    QTest::newRow("first out-of-bed state hides motion")
        << json(
               R"({"sex":0,"bedAlarmStatus":1,"networkStatus":"online","monitor":{"heartRate":60,"motionStatus":1}})")
        << "男"
        << ""
        << "()" << false << "心率:60/分钟"
        << "呼吸:/分钟"
        << "#ffab00"
        << "设备在线,离床";
    QTest::newRow("second out-of-bed state")
        << json(R"({"bedAlarmStatus":2,"networkStatus":"offline","monitor":{"motionStatus":3}})") << "女"
        << ""
        << "()" << false << "心率:/分钟"
        << "呼吸:/分钟"
        << "#ef6c00"
        << "设备离线,离床";
    // The bed flag and the band colour are decided separately. Only a status of 0 counts as in
    // bed, but only 1 and 2 change the colour, so a missing status gives "out of bed" on the green
    // band.
    QTest::newRow("missing bed state: out of bed on green")
        << json(R"({"networkStatus":"online","monitor":{"motionStatus":1}})") << "女"
        << ""
        << "()" << false << "心率:/分钟"
        << "呼吸:/分钟"
        << "#4caf50"
        << "设备在线,离床";
    QTest::newRow("unknown bed state") << json(R"({"bedAlarmStatus":9})") << "女"
                                       << ""
                                       << "()" << false << "心率:/分钟"
                                       << "呼吸:/分钟"
                                       << "#4caf50"
                                       << "设备离线,离床";
    // The status is compared as a JSON number: the text "0" is not converted and falls into the
    // same case as an unknown status.
    QTest::newRow("bed state as text is not a known state") << json(R"({"bedAlarmStatus":"0"})") << "女"
                                                            << ""
                                                            << "()" << false << "心率:/分钟"
                                                            << "呼吸:/分钟"
                                                            << "#4caf50"
                                                            << "设备离线,离床";
    QTest::newRow("empty network status") << json(R"({"networkStatus":"","bedAlarmStatus":0})") << "女"
                                          << ""
                                          << "()" << true << "心率:/分钟"
                                          << "呼吸:/分钟"
                                          << "#4caf50"
                                          << "设备离线,在床";
    // Only the exact lower-case "online" counts as online; any other spelling tested here, the
    // empty text included, reads as offline.
    QTest::newRow("network status in another case")
        << json(R"({"networkStatus":"ONLINE","bedAlarmStatus":0})") << "女"
        << ""
        << "()" << true << "心率:/分钟"
        << "呼吸:/分钟"
        << "#4caf50"
        << "设备离线,在床";
    QTest::newRow("sex as text 0 is not male") << json(R"({"sex":"0","bedAlarmStatus":0})") << "女"
                                               << ""
                                               << "()" << true << "心率:/分钟"
                                               << "呼吸:/分钟"
                                               << "#4caf50"
                                               << "设备离线,在床";
    // Rates are treated more loosely than states: a number or a text is shown as it came, without
    // rounding, so 72.5 stays 72.5 and "16" reads like 16.
    QTest::newRow("fractional rate and rate as text")
        << json(R"({"bedAlarmStatus":0,"monitor":{"heartRate":72.5,"breathRate":"16"}})") << "女"
        << ""
        << "()" << true << "心率:72.5/分钟"
        << "呼吸:16/分钟"
        << "#4caf50"
        << "设备离线,在床";
}

// Loads the row's record as a page of one and reads each role through the index, the way a view
// would.
void TestResidentCardModel::card()
{
    QFETCH(QJsonObject, record);
    ResidentCardModel model;
    // The tester listens to the model's signals for the whole test and turns any breach of the
    // item model contract, such as a row count that disagrees with a reset, into a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRecords(QJsonArray{record});
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex i = model.index(0);
    QFETCH(QString, sex);
    QCOMPARE(i.data(ResidentCardModel::SexTextRole).toString(), sex);
    QFETCH(QString, motion);
    QCOMPARE(i.data(ResidentCardModel::MotionTextRole).toString(), motion);
    QFETCH(QString, place);
    QCOMPARE(i.data(ResidentCardModel::PlaceTextRole).toString(), place);
    QFETCH(bool, inBed);
    QCOMPARE(i.data(ResidentCardModel::InBedRole).toBool(), inBed);
    QFETCH(QString, heart);
    QCOMPARE(i.data(ResidentCardModel::HeartTextRole).toString(), heart);
    QFETCH(QString, breath);
    QCOMPARE(i.data(ResidentCardModel::BreathTextRole).toString(), breath);
    QFETCH(QString, band);
    QCOMPARE(i.data(ResidentCardModel::BandColorRole).toString(), band);
    QFETCH(QString, state);
    QCOMPARE(i.data(ResidentCardModel::StateTextRole).toString(), state);
    // Rows without a name compare an empty text with an empty text, so the model must not put a
    // placeholder there.
    QCOMPARE(i.data(ResidentCardModel::NameRole).toString(), record.value("name").toString());
}

// Covers loading and clearing a page, and what the model hands out beside the derived texts.
void TestResidentCardModel::modelRolesAndReset()
{
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy count(&model, &ResidentCardModel::countChanged);
    const QJsonObject extra = json(R"({"id":"7","name":"甲","extra":{"kept":true}})");
    // One id is a number and the other a text; the number 5 must still read as "5" through IdRole.
    model.setRecords(QJsonArray{json(R"({"id":5,"name":"乙"})"), extra});
    QCOMPARE(model.count(), 2);
    // One signal for the whole load, not one per record.
    QCOMPARE(count.size(), 1);
    // The service's order is kept and the record travels whole, unknown fields included.
    QCOMPARE(model.index(0).data(ResidentCardModel::IdRole).toString(), QStringLiteral("5"));
    QCOMPARE(model.record(1), extra.toVariantMap());
    QCOMPARE(model.index(1).data(ResidentCardModel::RecordRole).toMap(), extra.toVariantMap());
    // Row 2 is one past the end of a page of two and gives an empty map.
    QVERIFY(model.record(2).isEmpty());
    QVERIFY(model.roleNames().values().contains("bandColor"));

    model.setRecords({});
    QCOMPARE(model.count(), 0);
    QCOMPARE(count.size(), 2);
}

// Every row that changes anything includes RecordRole, because the merged record is itself data
// that a view can read.
void TestResidentCardModel::readingTouchesOnlyChangedRoles_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<Roles>("roles");
    // Whether the change goes out at the end of the frame rather than on the readings cadence.
    QTest::addColumn<bool>("atOnce");

    using M = ResidentCardModel;
    // The card: in bed, online, 60 and 12 a minute, small motion.
    QTest::newRow("heart rate") << QByteArray(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":72})")
                                << Roles{M::RecordRole, M::HeartTextRole} << false;
    QTest::newRow("both rates")
        << QByteArray(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":72,"breathRate":18})")
        << Roles{M::RecordRole, M::HeartTextRole, M::BreathTextRole} << false;
    QTest::newRow("motion") << QByteArray(R"({"customer":{"id":1,"bedAlarmStatus":0},"motionStatus":3})")
                            << Roles{M::RecordRole, M::MotionTextRole} << false;
    // One status moves four derived values at once: the bed flag, the motion text that is now
    // hidden, the band colour and the state text. The network text is not among them, and a role
    // too many would fail as surely as one too few.
    QTest::newRow("out of bed") << QByteArray(R"({"customer":{"id":1,"bedAlarmStatus":2}})")
                                << Roles{M::RecordRole, M::InBedRole, M::MotionTextRole, M::BandColorRole,
                                         M::StateTextRole}
                                << true;
    // The state text joins the network and bed parts, so it changes along with the network text
    // although the bed status stays the same.
    QTest::newRow("device offline")
        << QByteArray(R"({"customer":{"id":1,"bedAlarmStatus":0},"networkStatus":"offline"})")
        << Roles{M::RecordRole, M::NetworkTextRole, M::StateTextRole} << true;
    QTest::newRow("same values change nothing")
        << QByteArray(
               R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":60,"breathRate":12,"networkStatus":"online"})")
        << Roles{} << false;
    // Zeros count as "no measurement" in a reading: the card keeps 60, 12 and motion 1, and no
    // role is announced.
    QTest::newRow("zeros change nothing")
        << QByteArray(
               R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":0,"breathRate":0,"motionStatus":0})")
        << Roles{} << false;
}

void TestResidentCardModel::readingTouchesOnlyChangedRoles()
{
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The card under test stands in row 1 behind another resident, so a model that updated the
    // first row instead of matching the id would fail.
    model.setRecords(
        QJsonArray{json(R"({"id":2,"name":"乙","bedAlarmStatus":0})"),
                   json(R"({"id":1,"name":"甲","sex":0,"bedAlarmStatus":0,"networkStatus":"online",
                                        "monitor":{"heartRate":60,"breathRate":12,"motionStatus":1}})")});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QFETCH(QByteArray, message);
    // The result is 1 even for messages that change nothing, so it counts the cards a message
    // belongs to, not the changes it made.
    QCOMPARE(model.applyStatus(status(message.constData())), 1);
    QFETCH(bool, atOnce);
    QCOMPARE(model.hasPendingStateChanges(), atOnce);
    // Sends whatever waits straight away, so the case depends neither on a timer nor on the event
    // loop.
    model.flush();
    QVERIFY(!model.hasPendingStateChanges());
    QFETCH(Roles, roles);
    if (roles.isEmpty()) {
        // There must be no signal at all: one with an empty role list would tell views to refresh
        // everything.
        QCOMPARE(changed.size(), 0);
        return;
    }
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1));
    QCOMPARE(rolesOf(changed.first()), roles);
}

// Shows that merging and announcing are separate steps: data() is current after each message,
// while dataChanged is held back and carries one combined change per card.
void TestResidentCardModel::burstCoalescesIntoOneChangePerCard()
{
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QJsonArray page;
    for (int id = 1; id <= 30; ++id)
        page.append(
            QJsonObject{{"id", id}, {"bedAlarmStatus", 0}, {"monitor", QJsonObject{{"heartRate", 50}}}});
    model.setRecords(page);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Within one frame: 200 readings for card 3 and one for card 7.
    for (int i = 1; i <= 200; ++i) {
        // The rates cycle through 60 to 99 and the last message, i = 200, gives 60 + 0 = 60. That
        // differs from the 50 loaded, so the text checked below can only come from the final
        // reading.
        const QByteArray text = QStringLiteral(R"({"customer":{"id":3,"bedAlarmStatus":0},"heartRate":%1})")
                                    .arg(60 + i % 40)
                                    .toUtf8();
        model.applyStatus(*StatusMessage::parse(text));
    }
    // The id is a text here and a number in the loaded page; the two must still match.
    model.applyStatus(status(R"({"customer":{"id":"7","bedAlarmStatus":0},"breathRate":20})"));
    // The merge is there at once; the views hear of it at the end of the frame.
    QCOMPARE(model.index(2).data(ResidentCardModel::HeartTextRole).toString(),
             QStringLiteral("心率:60/分钟"));
    // The event loop has not run since the first message, so no timer can have delivered anything
    // yet.
    QCOMPARE(changed.size(), 0);
    QVERIFY(model.hasPendingChanges());

    // QTRY_COMPARE runs the event loop while it waits, which lets the model's own timer send the
    // changes. Ids 3 and 7 stand in rows 2 and 6.
    QTRY_COMPARE(changed.size(), 2);
    QVERIFY(!model.hasPendingChanges());
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
    QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 6);
    QCOMPARE(rolesOf(changed.at(0)),
             Roles({ResidentCardModel::RecordRole, ResidentCardModel::HeartTextRole}));
    QCOMPARE(rolesOf(changed.at(1)),
             Roles({ResidentCardModel::RecordRole, ResidentCardModel::BreathTextRole}));
    // Nothing more follows once the frame has been told: the end of the next frame has nothing to send.
    model.flush();
    QCOMPARE(changed.size(), 2);
}

// Checks the order of delivery when a state change arrives behind ordinary figures.
void TestResidentCardModel::stateChangeGoesOutBeforeWaitingFigures()
{
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRecords(QJsonArray{json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":50}})"),
                                json(R"({"id":2,"bedAlarmStatus":0,"monitor":{"heartRate":50}})")});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Figures for both cards, then card 2 leaves the bed.
    model.applyStatus(status(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":61})"));
    model.applyStatus(status(R"({"customer":{"id":2,"bedAlarmStatus":0},"heartRate":62})"));
    // This message carries no heart rate, so the HeartTextRole expected in card 2's signal can
    // only come from the figure of 62 that was still waiting.
    model.applyStatus(status(R"({"customer":{"id":2,"bedAlarmStatus":1}})"));
    QVERIFY(model.hasPendingStateChanges());

    // Card 2 goes out first, with the figure it held; card 1's figure follows on the cadence, and
    // each card is announced once.
    QTRY_COMPARE(changed.size(), 2);
    // Row 1 comes before row 0 although card 1's figure arrived first: the state change decides
    // the order, not the time of arrival.
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    QVERIFY(rolesOf(changed.at(0)).contains(ResidentCardModel::InBedRole));
    QVERIFY(rolesOf(changed.at(0)).contains(ResidentCardModel::HeartTextRole));
    QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 0);
    QCOMPARE(rolesOf(changed.at(1)),
             Roles({ResidentCardModel::RecordRole, ResidentCardModel::HeartTextRole}));
    QVERIFY(!model.hasPendingChanges());
}

// A view that reacts to the first card's change by loading another, shorter page: the cards
// still waiting belonged to the old page and are not told about.
void TestResidentCardModel::pageReplacedWhileCardsAreTold()
{
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QJsonArray page;
    for (int id = 1; id <= 3; ++id)
        page.append(QJsonObject{{"id", id}, {"bedAlarmStatus", 0}});
    model.setRecords(page);
    // Three state changes wait together, so the first signal goes out while two more cards are
    // still due in the same delivery.
    for (int id = 1; id <= 3; ++id)
        model.applyStatus(*StatusMessage::parse(
            QStringLiteral(R"({"customer":{"id":%1,"bedAlarmStatus":1}})").arg(id).toUtf8()));
    int told = 0;
    // The connection is direct, so setRecords runs inside the model's own emit, while it is still
    // working through the waiting cards. Rows 1 and 2 do not exist on the new page, and a delivery
    // that went on with them would announce indexes past its end.
    connect(&model, &QAbstractItemModel::dataChanged, &model, [&] {
        if (++told == 1)
            model.setRecords(QJsonArray{json(R"({"id":9,"bedAlarmStatus":0})")});
    });
    QTRY_VERIFY(!model.hasPendingStateChanges());
    QCOMPARE(told, 1);
    QCOMPARE(model.count(), 1);
    // A further flush proves that the two dropped cards were forgotten, not merely put off.
    model.flush();
    QCOMPARE(told, 1);
}

// The same rule as above, but with the page replaced before any delivery has started.
void TestResidentCardModel::resetDropsPendingChanges()
{
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRecords(
        QJsonArray{json(R"({"id":1,"bedAlarmStatus":0})"), json(R"({"id":2,"bedAlarmStatus":0})")});
    model.applyStatus(status(R"({"customer":{"id":2,"bedAlarmStatus":1}})"));
    // The spy can be attached after the reading because nothing is sent until the event loop runs
    // or flush is called. Loading a page is a model reset and must not show up as dataChanged.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The new page has one row: a change held for row 1 of the old page must not be sent.
    model.setRecords(QJsonArray{json(R"({"id":5,"bedAlarmStatus":0})")});
    QVERIFY(!model.hasPendingChanges());
    model.flush(); // what the end of the frame would do
    QCOMPARE(changed.size(), 0);
}

// The row of 101 for 100 catches a limit that is off by one, and a page size of 0 stands for no
// limit, so all 40 records stay.
void TestResidentCardModel::pageHeldToTheSizeAskedFor_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("shown");

    QTest::newRow("1000 for a page of 30") << 1000 << 30 << 30;
    QTest::newRow("exactly the page") << 30 << 30 << 30;
    QTest::newRow("fewer than the page") << 7 << 30 << 7;
    QTest::newRow("101 for a page of 100") << 101 << 100 << 100;
    QTest::newRow("no limit given") << 40 << 0 << 40;
}

void TestResidentCardModel::pageHeldToTheSizeAskedFor()
{
    QFETCH(int, records);
    QFETCH(int, pageSize);
    QJsonArray page;
    for (int id = 1; id <= records; ++id)
        page.append(QJsonObject{{"id", id}, {"name", QStringLiteral("住户%1").arg(id)}});
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QFETCH(int, shown);
    // The expected message has to be registered before setRecords, which logs it. QTest fails the
    // case if it never arrives, so this also proves that cutting a page is reported with both
    // numbers.
    if (shown < records)
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("%1 records for a page of %2").arg(records).arg(pageSize)));
    model.setRecords(page, pageSize);
    QCOMPARE(model.count(), shown);
    // The first records of the reply, in its order.
    QCOMPARE(model.index(0).data(ResidentCardModel::NameRole).toString(), QStringLiteral("住户1"));
    // For 1000 records and a page of 30 the last row is 住户30: the surplus is cut from the end.
    QCOMPARE(model.index(shown - 1).data(ResidentCardModel::NameRole).toString(),
             QStringLiteral("住户%1").arg(shown));
}

// Each row plays a list of steps on the manual clock and states whether the card ends up marked
// and which time it names. The age runs from the last rate received, or from the page load if none
// came.
void TestResidentCardModel::staleFigures_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QStringList>("steps"); // "+N" moves the clock N seconds; anything else is a reading
    QTest::addColumn<bool>("stale");
    QTest::addColumn<QString>("updated");

    const QJsonObject inBed =
        json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":70,"breathRate":15}})");
    const QJsonObject outOfBed = json(R"({"id":1,"bedAlarmStatus":1,"monitor":{"heartRate":70}})");
    const QString heart = R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":71})";
    const QString breath = R"({"customer":{"id":1,"bedAlarmStatus":0},"breathRate":16})";
    const QString zeros = R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":0,"breathRate":0})";
    const QString motionOnly = R"({"customer":{"id":1,"bedAlarmStatus":0},"motionStatus":2})";
    // Carries a bed status and no figure, so it can change the state but cannot renew any rate.
    const QString backInBed = R"({"customer":{"id":1,"bedAlarmStatus":0}})";

    // An age of 59 seconds is still below the threshold of 60; the next row shows that exactly 60
    // already counts as old.
    QTest::newRow("fresh after the page load") << 60 << inBed << QStringList{"+59"} << false << "";
    QTest::newRow("old at the threshold: dated from the page load")
        << 60 << inBed << QStringList{"+60"} << true << "更新于 08:30:15";
    QTest::newRow("a heart rate restores") << 60 << inBed << QStringList{"+90", heart} << false << "";
    QTest::newRow("a breathing rate restores") << 60 << inBed << QStringList{"+90", breath} << false << "";
    // The reading arrives at 08:30:45 and is 61 seconds old at the end, so the text names that
    // time and not the page load.
    QTest::newRow("dated from the last reading")
        << 60 << inBed << QStringList{"+30", heart, "+61"} << true << "更新于 08:30:45";
    // The zeros arrive halfway. Had they renewed the figures, the age would be 30 seconds; counted
    // from the load it is 30 + 30 = 60, and the card is marked.
    QTest::newRow("zero rates do not renew the figures")
        << 60 << inBed << QStringList{"+30", zeros, "+30"} << true << "更新于 08:30:15";
    QTest::newRow("motion alone does not renew the figures")
        << 60 << inBed << QStringList{"+59", motionOnly, "+1"} << true << "更新于 08:30:15";
    QTest::newRow("out of bed shows no figures to mark")
        << 60 << outOfBed << QStringList{"+600"} << false << "";
    // The rate of 70 dates from the load, 600 seconds earlier. The last step is a reading, with no
    // checkStale after it, so the return to bed must itself bring the mark.
    QTest::newRow("back in bed with old figures")
        << 60 << outOfBed << QStringList{"+600", backInBed} << true << "更新于 08:30:15";
    // A threshold of 0 turns the marking off: even a day's age, 86400 seconds, leaves the card
    // unmarked.
    QTest::newRow("switched off") << 0 << inBed << QStringList{"+86400"} << false << "";
    // Loaded at 08:30:15, read at 08:30:19 and checked 5 seconds later, so the age equals the
    // threshold again.
    QTest::newRow("short threshold") << 5 << inBed << QStringList{"+4", heart, "+5"} << true
                                     << "更新于 08:30:19";
}

void TestResidentCardModel::staleFigures()
{
    QFETCH(int, threshold);
    QFETCH(QJsonObject, record);
    QFETCH(QStringList, steps);
    ManualClock clock;
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The clock has to be in place before setRecords, because the load time is taken from it then.
    // With the real clock the expected 08:30:15 could not come out.
    model.setClock(clock.fn());
    model.setStaleAfterSeconds(threshold);
    model.setRecords(QJsonArray{record});
    for (const QString &step : std::as_const(steps)) {
        if (step.startsWith('+')) {
            clock.now += step.mid(1).toLongLong() * 1000;
            // Time that is moved by hand sets off no timer, so the check a timer would make is
            // called directly.
            model.checkStale();
        } else {
            model.applyStatus(*StatusMessage::parse(step.toUtf8()));
        }
    }
    // The steps so far have only queued their changes, so a spy attached now still sees them all,
    // and flush must deliver them as one signal for the card.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.flush();
    const QModelIndex card = model.index(0);
    QFETCH(bool, stale);
    QFETCH(QString, updated);
    QCOMPARE(card.data(ResidentCardModel::StaleRole).toBool(), stale);
    QCOMPARE(card.data(ResidentCardModel::UpdatedTextRole).toString(), updated);
    // Whoever shows the card heard of the change.
    if (stale) {
        QCOMPARE(changed.size(), 1);
        QVERIFY(rolesOf(changed.first()).contains(ResidentCardModel::StaleRole));
        QVERIFY(rolesOf(changed.first()).contains(ResidentCardModel::UpdatedTextRole));
    }
    // The figures stay what the merge rules make them; only their age is added.
    QVERIFY(card.data(ResidentCardModel::HeartTextRole).toString().startsWith(QStringLiteral("心率:7")));
}

// Follows the wait for the next check as cards age at different times, then lets a real timer do
// the marking.
void TestResidentCardModel::oneTimerForTheNextStaleCard()
{
    ManualClock clock;
    ResidentCardModel model;
    model.setClock(clock.fn());
    model.setStaleAfterSeconds(60);
    QJsonArray page;
    for (int id = 1; id <= 100; ++id)
        page.append(
            QJsonObject{{"id", id}, {"bedAlarmStatus", 0}, {"monitor", QJsonObject{{"heartRate", 70}}}});
    model.setRecords(page);
    // One wait for the whole page: the earliest card to grow old.
    QCOMPARE(model.nextStaleCheckMs(), 60000);
    // Card 5 is read 20 seconds after the load. Once another 40 have passed, the other cards are
    // 60 seconds old and card 5 only 40, which leaves it 20000 ms to go.
    clock.now += 20000;
    model.applyStatus(status(R"({"customer":{"id":5,"bedAlarmStatus":0},"heartRate":72})"));
    clock.now += 40000;
    model.checkStale();
    // 99 cards turned stale; card 5 is the one left, 20 s from now.
    QCOMPARE(model.nextStaleCheckMs(), 20000);
    int stale = 0;
    // Each flag adds 0 or 1, so the sum is the number of marked cards.
    for (int row = 0; row < model.rowCount(); ++row)
        stale += model.index(row).data(ResidentCardModel::StaleRole).toBool();
    QCOMPARE(stale, 99);
    clock.now += 20000;
    model.checkStale();
    QCOMPARE(model.nextStaleCheckMs(), -1); // nothing left to wait for
    // Switching the marking off must also clear marks already set. Row 4 is card 5, marked just
    // before, and it reads as unmarked with no further check or flush.
    model.setStaleAfterSeconds(0);
    QCOMPARE(model.index(4).data(ResidentCardModel::StaleRole).toBool(), false);
    QCOMPARE(model.nextStaleCheckMs(), -1);

    // The timer itself marks the card, on the real clock.
    ResidentCardModel timed;
    // This model keeps its default clock, and one second keeps the real wait short.
    timed.setStaleAfterSeconds(1);
    timed.setRecords(QJsonArray{json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":70}})")});
    QSignalSpy changed(&timed, &QAbstractItemModel::dataChanged);
    // wait() runs the event loop until a signal arrives or 5 seconds pass. The test calls neither
    // checkStale nor flush on this model, so the signal has to come from the model's own timer.
    QVERIFY(changed.wait(5000));
    QCOMPARE(timed.index(0).data(ResidentCardModel::StaleRole).toBool(), true);
}

// A hostile reply's names of 16,000 characters: a card gets a bounded text, so laying out a page
// of them cannot hold the window for seconds.
void TestResidentCardModel::hugeTextsAreCutBeforeTheyAreLaidOut()
{
    // One record with three oversized fields covers both the single text and the one joined from
    // two fields.
    ResidentCardModel model;
    const QString huge(16000, QChar(u'名'));
    model.setRecords(
        QJsonArray{QJsonObject{{"id", 1}, {"name", huge}, {"roomCode", huge}, {"bedCode", huge}}});
    const QModelIndex i = model.index(0);
    // The cut keeps the first MaxField characters and adds one ellipsis, U+2026, so a shortened
    // name is at most MaxField + 1 long.
    QCOMPARE(i.data(ResidentCardModel::NameRole).toString(), huge.left(AlarmText::MaxField) + QChar(0x2026));
    // Room and bed are cut separately before they are joined: two texts of at most MaxField + 1
    // characters, plus the two brackets.
    QVERIFY(i.data(ResidentCardModel::PlaceTextRole).toString().size() <= 2 * (AlarmText::MaxField + 1) + 2);
}

// Creates a QCoreApplication, which the timers and the waiting macros need, without a display.
// That is enough because the roles read here, the band colour included, are compared as plain
// values.
QTEST_GUILESS_MAIN(TestResidentCardModel)
#include "tst_residentcardmodel.moc"
