// How a live status message changes the card of its resident, and which messages are dropped.
#include "residentcardmodel.h"
#include "statusmerge.h"
#include "statusmessage.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error, so a typing mistake in a row is not reported here.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

// Each table gives full input and expected output for one stage: parse() turns text into a
// StatusMessage or drops it, merge() and outcome() apply a message to a bare JSON card, and the
// last two tests go through ResidentCardModel, which must first find the card by id. A rule broken
// in StatusMerge should therefore show up in the first tables, and a matching fault in the model
// tests.
class TestStatusMerge : public QObject
{
    Q_OBJECT
  private slots:
    void merge_data();
    void merge();
    void outcome_data();
    void outcome();
    void parse_data();
    void parse();
    void modelMatchesIdsByValue_data();
    void modelMatchesIdsByValue();
    void alarmForAnotherPageChangesNoCard();
};

// The expected column holds the whole card, because merge() compares complete objects. A field
// that must survive has to be repeated there, and a field missing from it must really be gone from
// the card.
void TestStatusMerge::merge_data()
{
    QTest::addColumn<QJsonObject>("card");
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<QJsonObject>("expected");

    QTest::newRow("rates arrive")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":60,"breathRate":12}})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":72,"breathRate":16})")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":72,"breathRate":16}})");
    // A zero rate counts as no reading: the card holds 72 and 16, the message brings 0 and 0, and
    // 72 and 16 stay.
    QTest::newRow("zero rates keep the last real ones")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":72,"breathRate":16}})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":0,"breathRate":0})")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":72,"breathRate":16}})");
    QTest::newRow("motion 0 never replaces a shown state")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"motionStatus":1}})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"motionStatus":0})")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"motionStatus":1}})");
    QTest::newRow("motion 3 replaces 1")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"motionStatus":1}})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"motionStatus":3})")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"motionStatus":3}})");
    // From customer, the bed state alone reaches the card here: 0 becomes 2, while the name 乙 does
    // not replace 甲 and roomCode is not added.
    QTest::newRow("bed state always copied, other fields untouched")
        << json(R"({"id":1,"name":"甲","bedAlarmStatus":0,"networkStatus":"online","x":[1]})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":2,"name":"乙","roomCode":"9"}})")
        << json(R"({"id":1,"name":"甲","bedAlarmStatus":2,"networkStatus":"online","x":[1]})");
    // An absent bed state is copied as absence. The key is removed from the card, unlike rates or
    // network status, where a missing value leaves the old one in place.
    QTest::newRow("customer without bed state drops it")
        << json(R"({"id":1,"bedAlarmStatus":0})") << json(R"({"customer":{"id":1}})") << json(R"({"id":1})");
    // The value is not converted or checked, so the text "x" replaces the number 0.
    QTest::newRow("bed state of another type copied as it is")
        << json(R"({"id":1,"bedAlarmStatus":0})") << json(R"({"customer":{"id":1,"bedAlarmStatus":"x"}})")
        << json(R"({"id":1,"bedAlarmStatus":"x"})");
    QTest::newRow("empty network status keeps the card's")
        << json(R"({"id":1,"bedAlarmStatus":0,"networkStatus":"online"})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"networkStatus":""})")
        << json(R"({"id":1,"bedAlarmStatus":0,"networkStatus":"online"})");
    // A number is not turned into text: 5 is ignored and "online" stays.
    QTest::newRow("non-text network status keeps the card's")
        << json(R"({"id":1,"bedAlarmStatus":0,"networkStatus":"online"})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"networkStatus":5})")
        << json(R"({"id":1,"bedAlarmStatus":0,"networkStatus":"online"})");
    QTest::newRow("network status replaced")
        << json(R"({"id":1,"bedAlarmStatus":0,"networkStatus":"online"})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"networkStatus":"offline"})")
        << json(R"({"id":1,"bedAlarmStatus":0,"networkStatus":"offline"})");
    // The new monitor object holds just the rate that came, 80. No breathRate is added with a
    // default value.
    QTest::newRow("card without monitor gets one")
        << json(R"({"id":1,"bedAlarmStatus":0})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":80})")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":80}})");
    // Zero and null both write nothing, and then no empty monitor object may be left behind, since
    // {"monitor":{}} would differ from the expected card.
    QTest::newRow("nothing to write leaves monitor absent")
        << json(R"({"id":1,"bedAlarmStatus":0})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":0,"motionStatus":null})")
        << json(R"({"id":1,"bedAlarmStatus":0})");
    // Zero is filtered but other types are not: breathRate "x" is stored as it came, next to the
    // new 61, and deviceTime is kept.
    QTest::newRow("monitor's other fields survive")
        << json(R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":60,"deviceTime":"t"}})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":61,"breathRate":"x"})")
        << json(
               R"({"id":1,"bedAlarmStatus":0,"monitor":{"heartRate":61,"breathRate":"x","deviceTime":"t"}})");
}

void TestStatusMerge::merge()
{
    QFETCH(QJsonObject, card);
    QFETCH(QJsonObject, message);
    // The result may be empty, so QVERIFY has to come before the dereference; it leaves the test
    // when there is no message.
    const auto parsed = StatusMessage::fromJson(message);
    QVERIFY(parsed);
    // apply() edits its argument in place. QFETCH made card a local copy, so the row's data stays
    // as it was.
    StatusMerge::apply(card, *parsed);
    QFETCH(QJsonObject, expected);
    QCOMPARE(card, expected);
}

// What the merge reports: whether the record changed (the card must be redrawn) and whether a rate
// was taken (the figures' age starts again, even when the rate is the one already shown).
void TestStatusMerge::outcome_data()
{
    QTest::addColumn<QJsonObject>("card");
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("figures");

    // Most rows start from this card, and the "same" rows repeat its values. Changing 72, 16, 1 or
    // "online" here turns those rows into real changes.
    const QJsonObject card = json(R"({"id":1,"bedAlarmStatus":0,"networkStatus":"online",
                                      "monitor":{"heartRate":72,"breathRate":16,"motionStatus":1}})");
    QTest::newRow("new heart rate") << card
                                    << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":80})")
                                    << true << true;
    // The two flags part here: 72 and 16 equal the card's rates, so nothing changes, yet rates
    // were taken and figures is true.
    QTest::newRow("same rates")
        << card << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":72,"breathRate":16})") << false
        << true;
    // Ignored zeros must not restart the age of the figures, so both flags stay false.
    QTest::newRow("zeros")
        << card
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"heartRate":0,"breathRate":0,"motionStatus":0})")
        << false << false;
    QTest::newRow("same everything")
        << card
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"networkStatus":"online","motionStatus":1})")
        << false << false;
    QTest::newRow("bed state") << card << json(R"({"customer":{"id":1,"bedAlarmStatus":1}})") << true
                               << false;
    // Removing the key alters the record as much as a new value does, so it counts as a change.
    QTest::newRow("bed state dropped") << card << json(R"({"customer":{"id":1}})") << true << false;
    QTest::newRow("network") << card
                             << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"networkStatus":"offline"})")
                             << true << false;
    QTest::newRow("motion") << card << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"motionStatus":3})")
                            << true << false;
    QTest::newRow("breathing rate into a card without monitor")
        << json(R"({"id":1,"bedAlarmStatus":0})")
        << json(R"({"customer":{"id":1,"bedAlarmStatus":0},"breathRate":15})") << true << true;
}

// Checks the flags against the table and also against the card itself, so a changed flag that
// disagrees with the real difference between the card before and after fails.
void TestStatusMerge::outcome()
{
    QFETCH(QJsonObject, card);
    QFETCH(QJsonObject, message);
    const QJsonObject before = card;
    // The message is dereferenced without a check, so each row of outcome_data() needs a customer
    // object that parses.
    const StatusMerge::Outcome out = StatusMerge::apply(card, *StatusMessage::fromJson(message));
    QFETCH(bool, changed);
    QFETCH(bool, figures);
    QCOMPARE(out.changed, changed);
    QCOMPARE(card != before, changed);
    QCOMPARE(out.figures, figures);
}

// A row with kept false has no message to look at, so its alarm and message values are fillers
// that parse() does not fetch.
void TestStatusMerge::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<QString>("message");

    QTest::newRow("not JSON") << QByteArray("{\"customer\":") << false << false << "";
    QTest::newRow("JSON array") << QByteArray("[1,2]") << false << false << "";
    QTest::newRow("no customer") << QByteArray(R"({"heartRate":70})") << false << false << "";
    // Having the key is not enough: a customer given as the text "7" drops the message.
    QTest::newRow("customer not an object") << QByteArray(R"({"customer":"7"})") << false << false << "";
    QTest::newRow("plain status") << QByteArray(R"({"customer":{"id":7}})") << true << false << "";
    QTest::newRow("alarm") << QByteArray(R"({"customer":{"id":7},"isAlarm":true,"message":"离床超时"})")
                           << true << true << "离床超时";
    // The text is kept even when the flag is false, so a reader has to look at isAlarm and not at
    // whether a text is present.
    QTest::newRow("alarm false") << QByteArray(R"({"customer":{"id":7},"isAlarm":false,"message":"m"})")
                                 << true << false << "m";
    // The flag is not limited to a JSON boolean: the number 1 and, in the next row, the text
    // "true" also raise the alarm.
    QTest::newRow("alarm flag as 1") << QByteArray(R"({"customer":{"id":7},"isAlarm":1})") << true << true
                                     << "";
    QTest::newRow("alarm flag as text")
        << QByteArray(R"({"customer":{"id":7},"isAlarm":"true"})") << true << true << "";
}

void TestStatusMerge::parse()
{
    QFETCH(QByteArray, text);
    const auto m = StatusMessage::parse(text);
    QFETCH(bool, kept);
    QCOMPARE(bool(m), kept);
    if (m) {
        QFETCH(bool, alarm);
        QCOMPARE(m->isAlarm, alarm);
        QFETCH(QString, message);
        QCOMPARE(m->message, message);
    }
}

void TestStatusMerge::modelMatchesIdsByValue_data()
{
    QTest::addColumn<QJsonValue>("cardId");
    QTest::addColumn<QJsonValue>("messageId");
    QTest::addColumn<bool>("matches");

    QTest::newRow("number and text") << QJsonValue(7) << QJsonValue("7") << true;
    QTest::newRow("text and number") << QJsonValue("7") << QJsonValue(7) << true;
    QTest::newRow("numbers") << QJsonValue(7) << QJsonValue(7.0) << true;
    QTest::newRow("texts") << QJsonValue("a7") << QJsonValue("a7") << true;
    // This number is above 2^53, where a double can no longer hold each integer. Comparing by way
    // of double would lose the last digits, so the match has to work on the exact integer.
    QTest::newRow("long key as number and text")
        << QJsonValue(qint64(1790000000000000123)) << QJsonValue("1790000000000000123") << true;
    QTest::newRow("different numbers") << QJsonValue(7) << QJsonValue(8) << false;
    // "07x" is not a number, so it must not be cut down to its leading digits and taken for 7.
    QTest::newRow("different texts") << QJsonValue("7") << QJsonValue("07x") << false;
    QTest::newRow("empty text never matches 0") << QJsonValue(0) << QJsonValue("") << false;
    // Undefined makes the test leave the id key out; the message still parses, because customer is
    // an object.
    QTest::newRow("missing id") << QJsonValue(7) << QJsonValue(QJsonValue::Undefined) << false;
}

void TestStatusMerge::modelMatchesIdsByValue()
{
    QFETCH(QJsonValue, cardId);
    QFETCH(QJsonValue, messageId);
    QFETCH(bool, matches);
    ResidentCardModel model;
    // Attached before setRecords(), so the tester checks the model's signals and indexes while the
    // records are loaded as well as during the update, and reports a breach as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Id 1000 occurs in no row of the table, so the first card is a bystander and the card under
    // test sits at index 1.
    model.setRecords(
        QJsonArray{QJsonObject{{"id", 1000}, {"bedAlarmStatus", 0}},
                   QJsonObject{{"id", cardId}, {"bedAlarmStatus", 0}, {"networkStatus", "offline"}}});
    // Created after the records are loaded, so the count below covers the status message alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QJsonObject customer{{"bedAlarmStatus", 2}};
    if (!messageId.isUndefined())
        customer.insert("id", messageId);
    const auto message =
        StatusMessage::fromJson(QJsonObject{{"customer", customer}, {"networkStatus", "online"}});
    QCOMPARE(model.applyStatus(*message), matches ? 1 : 0);
    // The signal is counted after flush(), so that an update the model was still holding back is
    // included.
    model.flush();
    QCOMPARE(changed.size(), matches ? 1 : 0);
    const QModelIndex card = model.index(1);
    // On a match the bed state goes from 0 to 2, which changes the colour and ends InBedRole;
    // without one the card must still show the values of state 0 and "offline".
    QCOMPARE(card.data(ResidentCardModel::BandColorRole).toString(), matches ? "#ef6c00" : "#4caf50");
    QCOMPARE(card.data(ResidentCardModel::InBedRole).toBool(), !matches);
    QCOMPARE(card.data(ResidentCardModel::NetworkTextRole).toString(), matches ? "设备在线" : "设备离线");
    if (matches)
        QCOMPARE(changed.first().at(0).toModelIndex(), card);
    // The other card is never touched.
    QCOMPARE(model.index(0).data(ResidentCardModel::InBedRole).toBool(), true);
}

void TestStatusMerge::alarmForAnotherPageChangesNoCard()
{
    ResidentCardModel model;
    const QJsonObject record{{"id", 1}, {"bedAlarmStatus", 0}};
    model.setRecords(QJsonArray{record});
    const auto message = StatusMessage::parse(R"({"customer":{"id":99,"bedAlarmStatus":2},"isAlarm":true})");
    // The alarm itself is accepted: the message parses and carries its flag. What follows shows
    // that it still finds no card, as 99 is not the id 1 in the model.
    QVERIFY(message && message->isAlarm);
    QCOMPARE(model.applyStatus(*message), 0);
    // Comparing the whole record catches a write to any field, which the returned count alone
    // would not show.
    QCOMPARE(model.record(0), record.toVariantMap());
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStatusMerge)
#include "tst_statusmerge.moc"
