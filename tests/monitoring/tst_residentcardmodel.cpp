// What a resident card shows for a given record, and the card model's behaviour as a list model.
#include "residentcardmodel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

class TestResidentCardModel : public QObject
{
    Q_OBJECT
private slots:
    void card_data();
    void card();
    void modelRolesAndReset();
};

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
        << "女" << "小幅体动" << "101(3)" << true << "心率:72/分钟" << "呼吸:16/分钟" << "#4caf50" << "设备在线,在床";
    QTest::newRow("motion 0") << json(R"({"sex":0,"bedAlarmStatus":0,"monitor":{"motionStatus":0}})")
                              << "男" << "体动监测中" << "()" << true << "心率:/分钟" << "呼吸:/分钟" << "#4caf50"
                              << "设备离线,在床";
    QTest::newRow("motion 2") << json(R"({"bedAlarmStatus":0,"monitor":{"motionStatus":2}})") << "女"
                              << "设备学习中" << "()" << true << "心率:/分钟" << "呼吸:/分钟" << "#4caf50" << "设备离线,在床";
    QTest::newRow("motion 3") << json(R"({"bedAlarmStatus":0,"monitor":{"motionStatus":3}})") << "女"
                              << "大幅体动" << "()" << true << "心率:/分钟" << "呼吸:/分钟" << "#4caf50" << "设备离线,在床";
    QTest::newRow("unknown motion shows nothing")
        << json(R"({"bedAlarmStatus":0,"monitor":{"motionStatus":7}})") << "女" << "" << "()" << true
        << "心率:/分钟" << "呼吸:/分钟" << "#4caf50" << "设备离线,在床";
    QTest::newRow("in bed without monitor")
        << json(R"({"roomCode":"2","bedCode":"","bedAlarmStatus":0,"networkStatus":"online"})") << "女" << ""
        << "2()" << true << "心率:/分钟" << "呼吸:/分钟" << "#4caf50" << "设备在线,在床";
    QTest::newRow("first out-of-bed state hides motion")
        << json(R"({"sex":0,"bedAlarmStatus":1,"networkStatus":"online","monitor":{"heartRate":60,"motionStatus":1}})")
        << "男" << "" << "()" << false << "心率:60/分钟" << "呼吸:/分钟" << "#ffab00" << "设备在线,离床";
    QTest::newRow("second out-of-bed state")
        << json(R"({"bedAlarmStatus":2,"networkStatus":"offline","monitor":{"motionStatus":3}})") << "女" << ""
        << "()" << false << "心率:/分钟" << "呼吸:/分钟" << "#ef6c00" << "设备离线,离床";
    QTest::newRow("missing bed state: out of bed on green")
        << json(R"({"networkStatus":"online","monitor":{"motionStatus":1}})") << "女" << "" << "()" << false
        << "心率:/分钟" << "呼吸:/分钟" << "#4caf50" << "设备在线,离床";
    QTest::newRow("unknown bed state") << json(R"({"bedAlarmStatus":9})") << "女" << "" << "()" << false
                                       << "心率:/分钟" << "呼吸:/分钟" << "#4caf50" << "设备离线,离床";
    QTest::newRow("bed state as text is not a known state") << json(R"({"bedAlarmStatus":"0"})") << "女" << ""
                                                            << "()" << false << "心率:/分钟" << "呼吸:/分钟"
                                                            << "#4caf50" << "设备离线,离床";
    QTest::newRow("empty network status") << json(R"({"networkStatus":"","bedAlarmStatus":0})") << "女" << ""
                                          << "()" << true << "心率:/分钟" << "呼吸:/分钟" << "#4caf50"
                                          << "设备离线,在床";
    QTest::newRow("network status in another case")
        << json(R"({"networkStatus":"ONLINE","bedAlarmStatus":0})") << "女" << "" << "()" << true << "心率:/分钟"
        << "呼吸:/分钟" << "#4caf50" << "设备离线,在床";
    QTest::newRow("sex as text 0 is not male") << json(R"({"sex":"0","bedAlarmStatus":0})") << "女" << ""
                                               << "()" << true << "心率:/分钟" << "呼吸:/分钟" << "#4caf50"
                                               << "设备离线,在床";
    QTest::newRow("fractional rate and rate as text")
        << json(R"({"bedAlarmStatus":0,"monitor":{"heartRate":72.5,"breathRate":"16"}})") << "女" << "" << "()"
        << true << "心率:72.5/分钟" << "呼吸:16/分钟" << "#4caf50" << "设备离线,在床";
}

void TestResidentCardModel::card()
{
    QFETCH(QJsonObject, record);
    ResidentCardModel model;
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
    QCOMPARE(i.data(ResidentCardModel::NameRole).toString(), record.value("name").toString());
}

void TestResidentCardModel::modelRolesAndReset()
{
    ResidentCardModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy count(&model, &ResidentCardModel::countChanged);
    const QJsonObject extra = json(R"({"id":"7","name":"甲","extra":{"kept":true}})");
    model.setRecords(QJsonArray{json(R"({"id":5,"name":"乙"})"), extra});
    QCOMPARE(model.count(), 2);
    QCOMPARE(count.size(), 1);
    // The service's order is kept and the record travels whole, unknown fields included.
    QCOMPARE(model.index(0).data(ResidentCardModel::IdRole).toString(), QStringLiteral("5"));
    QCOMPARE(model.record(1), extra.toVariantMap());
    QCOMPARE(model.index(1).data(ResidentCardModel::RecordRole).toMap(), extra.toVariantMap());
    QVERIFY(model.record(2).isEmpty());
    QVERIFY(model.roleNames().values().contains("bandColor"));

    model.setRecords({});
    QCOMPARE(model.count(), 0);
    QCOMPARE(count.size(), 2);
}

QTEST_GUILESS_MAIN(TestResidentCardModel)
#include "tst_residentcardmodel.moc"
