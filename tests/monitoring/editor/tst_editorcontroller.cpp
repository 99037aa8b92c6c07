// The resident editor: defaults, required rules, numbers, the midday chooser, birth date and age,
// and what its saves send to a real HTTP peer on loopback.

#include "birthdayage.h"
#include "controllerfixture.h"
#include "editorcontroller.h"
#include "editorfield.h"
#include "notifier.h"
#include "operatetype.h"
#include "serviceclient.h"
#include "storedresident.h"
#include "waitfor.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

/// The editor in a signed-in load whose service is the fixture's peer.
struct Load : ControllerFixture
{
    // The clock is pinned to 16 March 2025, 14:05:09, so "today" never depends on the machine. The
    // birth date rows and the stored age of 84 count on this day; moving it means recalculating
    // them.
    Load()
    {
        editor.setClock([] { return QDateTime(QDate(2025, 3, 16), QTime(14, 5, 9)); });
    }

    // As a member of the derived struct, the editor is built after the fixture base and destroyed
    // before it, so the client and notifier it is given are there for its whole life.
    EditorController editor{{.client = client(), .notifier = notifier()}};
};

// A body that is not JSON, or is JSON but not an object, comes out as an empty object, so a
// malformed request shows up as a failed comparison in the test and not as a crash.
QJsonObject bodyOf(const PeerRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Makes the peer answer every GET with the record, whatever id the path asks for, and every other
// method with a plain success. The record is captured by value, so the handler does not depend on
// the caller's object staying alive.
void answerRecord(ServicePeer &peer, const QJsonObject &record)
{
    peer.handler = [record](const PeerRequest &r) -> PeerReply {
        return PeerReply(r.method == "GET" ? ServicePeer::ok(record) : ServicePeer::ok());
    };
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus "_data". Every test that
// needs an editor builds its own Load, so no form, request or toast carries over from one row or
// test to the next.
class TestEditorController : public QObject
{
    Q_OBJECT

  private slots:
    void insertShowsTheDefaults_data();
    void insertShowsTheDefaults();
    void requiredFieldShowsItsOwnMessage_data();
    void requiredFieldShowsItsOwnMessage();
    void numberBoxKeepsWholeNumbers_data();
    void numberBoxKeepsWholeNumbers();
    void limitsInTheWrongOrderAreRefused_data();
    void limitsInTheWrongOrderAreRefused();
    void noonEndDisablesUpToTheStart();
    void ageFromBirthday_data();
    void ageFromBirthday();
    void birthdayInTheControllerForm_data();
    void birthdayInTheControllerForm();

    void insertSendsPostWithEmptyId();
    void updateSendsEveryLoadedField();
    void insertAfterUpdateShowsTheDefaults();
    void updateFormHoldsNothingUntilTheRecordArrives();
    void lateReplyOfAnEarlierOpeningIsDropped();
    void failedFetchCannotBeSaved();
    void repeatedPressesSendOneSave_data();
    void repeatedPressesSendOneSave();
    void failedSaveKeepsTheDialogAndValues();
    void missingThresholdPairMustBeFilled();
    void cancelKeepsTheForm();
};

// The type of the expected value matters: int rows are compared as numbers and the others as text.
// That is why the age is the text "0" here while sex is the number 0.
void TestEditorController::insertShowsTheDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("name") << "name" << QVariant(QString());
    QTest::newRow("sex") << "sex" << QVariant(0);
    QTest::newRow("status") << "status" << QVariant(QStringLiteral("zc"));
    QTest::newRow("age") << "age" << QVariant(QStringLiteral("0"));
    QTest::newRow("birthday") << "birthday" << QVariant(QString());
    QTest::newRow("noon begin") << "noonSleepBeginTime" << QVariant(QStringLiteral("12:00"));
    QTest::newRow("noon end") << "noonSleepEndTime" << QVariant(QStringLiteral("14:00"));
    QTest::newRow("night begin") << "nightSleepBeginTime" << QVariant(QStringLiteral("22:00"));
    QTest::newRow("night end") << "nightSleepEndTime" << QVariant(QStringLiteral("07:00"));
    QTest::newRow("breath delay") << "breathInterval" << QVariant(30);
    QTest::newRow("heart delay") << "heartInterval" << QVariant(30);
    QTest::newRow("heart max") << "heartRateLimit.max" << QVariant(130);
    QTest::newRow("heart min") << "heartRateLimit.min" << QVariant(50);
    QTest::newRow("breath max") << "breathLimit.max" << QVariant(40);
    QTest::newRow("breath min") << "breathLimit.min" << QVariant(12);
    // In the two out-of-bed pairs, min and max are names for a first and a second setting, each
    // with its own required message, and not the lower and upper end of one range.
    QTest::newRow("out-of-bed delay, first") << "leaveBedLimit.min" << QVariant(15);
    QTest::newRow("out-of-bed delay, second") << "leaveBedLimit.max" << QVariant(30);
    QTest::newRow("out-of-bed interval, first") << "leaveBedInterval.min" << QVariant(8);
    QTest::newRow("out-of-bed interval, second") << "leaveBedInterval.max" << QVariant(15);
}

// Opens the dialog twice on purpose. The first opening leaves an error behind, so the second shows
// that openDialog() itself resets the marks and the values.
void TestEditorController::insertShowsTheDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    Load load;
    // Leave validation marks behind, then open anew.
    load.editor.openDialog(OperateType::INSERT);
    load.editor.setValue(QStringLiteral("name"), QString());
    QVERIFY(!load.editor.validate());
    load.editor.close();

    load.editor.openDialog(OperateType::INSERT);
    QVERIFY(load.editor.isShowDialog());
    QCOMPARE(load.editor.title(), QStringLiteral("新增"));
    QVERIFY(load.editor.errors().isEmpty());
    // True although the required name is still empty: canSave() tells whether a save may be
    // attempted, and the field rules are applied by onSubmit().
    QVERIFY(load.editor.canSave());
    const QVariant shown = load.editor.form().value(key);
    // Both sides are widened to 64 bits, so it makes no difference which integer type the form
    // holds. Comparing the variants directly would bring their types into the result.
    if (expected.typeId() == QMetaType::Int)
        QCOMPARE(shown.toLongLong(), expected.toLongLong());
    else
        QCOMPARE(shown.toString(), expected.toString());
}

// Sex, status, delays and limits have defaults but are required all the same, so clearing one must
// be refused. nightSleepEndTime has no row because it may be empty: insertSendsPostWithEmptyId
// clears it and still saves.
void TestEditorController::requiredFieldShowsItsOwnMessage_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << "name"
                          << "请输入用户姓名";
    QTest::newRow("deviceCode") << "deviceCode"
                                << "请输入设备号";
    QTest::newRow("roomCode") << "roomCode"
                              << "请输入房号";
    QTest::newRow("bedCode") << "bedCode"
                             << "请输入床号";
    QTest::newRow("sex") << "sex"
                         << "请选择性别";
    QTest::newRow("status") << "status"
                            << "请选择身体状态";
    QTest::newRow("breathInterval") << "breathInterval"
                                    << "请输入呼吸报警延时";
    QTest::newRow("heartInterval") << "heartInterval"
                                   << "请输入心率报警延时";
    QTest::newRow("heart max") << "heartRateLimit.max"
                               << "请输入心率预警上限";
    QTest::newRow("heart min") << "heartRateLimit.min"
                               << "请输入心率预警下限";
    QTest::newRow("breath max") << "breathLimit.max"
                                << "请输入呼吸预警上限";
    QTest::newRow("breath min") << "breathLimit.min"
                                << "请输入呼吸预警下限";
    QTest::newRow("out-of-bed delay, first") << "leaveBedLimit.min"
                                             << "请输入离床超时延时";
    QTest::newRow("out-of-bed delay, second") << "leaveBedLimit.max"
                                              << "请输入离床过久延时";
    QTest::newRow("out-of-bed interval, first") << "leaveBedInterval.min"
                                                << "请输入离床超时间隔";
    QTest::newRow("out-of-bed interval, second") << "leaveBedInterval.max"
                                                 << "请输入离床过久间隔";
}

// Starts from a form that passes validation and then empties a single field, so any error can only
// come from that field.
void TestEditorController::requiredFieldShowsItsOwnMessage()
{
    QFETCH(QString, key);
    QFETCH(QString, message);
    Load load;
    load.editor.openDialog(OperateType::INSERT);
    // A new form needs just these four filled to be valid; its other required fields have
    // defaults. A new required field without a default would have to be added here and in the
    // other tests that loop over these keys.
    for (const char *filled : {"name", "deviceCode", "roomCode", "bedCode"})
        load.editor.setValue(QString::fromLatin1(filled), QStringLiteral("x"));
    QVERIFY(load.editor.validate());

    load.editor.setValue(key, QString());
    QVERIFY(!load.editor.validateField(key));
    // The whole map is compared, so an extra error under another field fails too. The same check
    // after onSubmit() shows that validating the full form finds nothing more than validating the
    // one field did.
    QCOMPARE(load.editor.errors(), (QVariantMap{{key, message}}));
    QVERIFY(!load.editor.onSubmit());
    QCOMPARE(load.editor.errors(), (QVariantMap{{key, message}}));
    // Refused before anything was sent.
    QCOMPARE(load.client()->inFlight(), 0);
    // The two checks complement each other: inFlight() covers a request the client has started and
    // not finished, and this list covers one that has already reached the peer.
    QVERIFY(load.peer.requests.isEmpty());
}

void TestEditorController::numberBoxKeepsWholeNumbers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QVariant>("stored"); // invalid: no value
    QTest::addColumn<QString>("message"); // shown under the field when nothing is stored
    const QString minutes = QStringLiteral("leaveBedLimit.min");
    const QString rate = QStringLiteral("breathLimit.min");
    const QString seconds = QStringLiteral("breathInterval");
    const QString required = QStringLiteral("请输入离床超时延时");
    // Fractions go to the nearest whole number, not simply cut off: 72.6 becomes 73 and 72.4
    // becomes 72.
    QTest::newRow("fraction up") << minutes << QVariant(QStringLiteral("72.6")) << QVariant(73) << QString();
    QTest::newRow("fraction down") << minutes << QVariant(QStringLiteral("72.4")) << QVariant(72)
                                   << QString();
    QTest::newRow("number") << minutes << QVariant(72.6) << QVariant(73) << QString();
    QTest::newRow("zero is a value") << minutes << QVariant(QStringLiteral("0")) << QVariant(0) << QString();
    QTest::newRow("a day of minutes")
        << minutes << QVariant(QStringLiteral("1440")) << QVariant(1440) << QString();
    QTest::newRow("more than a day of minutes") << minutes << QVariant(QStringLiteral("1441")) << QVariant()
                                                << QStringLiteral("请输入 0 到 1440 之间的整数");
    QTest::newRow("negative delay") << seconds << QVariant(QStringLiteral("-5")) << QVariant()
                                    << QStringLiteral("请输入 0 到 86400 之间的整数");
    // Twenty nines is about 1e20, beyond the 64-bit signed maximum of about 9.2e18, so the text
    // has to be refused and not reduced to whatever fits.
    QTest::newRow("twenty digits, never wrapped")
        << rate << QVariant(QStringLiteral("99999999999999999999")) << QVariant()
        << QStringLiteral("请输入 0 到 300 之间的整数");
    // 1e300 arrives as a double. Converting it to an integer type is undefined in C++, so the
    // range has to be checked before any conversion.
    QTest::newRow("huge number") << rate << QVariant(1e300) << QVariant()
                                 << QStringLiteral("请输入 0 到 300 之间的整数");
    QTest::newRow("emptied") << minutes << QVariant(QString()) << QVariant() << required;
    QTest::newRow("not a number") << minutes << QVariant(QStringLiteral("abc")) << QVariant()
                                  << QStringLiteral("请输入 0 到 1440 之间的整数");
    QTest::newRow("nothing") << minutes << QVariant() << QVariant() << required;
}

void TestEditorController::numberBoxKeepsWholeNumbers()
{
    QFETCH(QString, key);
    QFETCH(QVariant, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, message);
    Load load;
    load.editor.openDialog(OperateType::INSERT);
    // Finds the other half of a pair. For "leaveBedLimit.min" the dot is at index 13, so left(14)
    // keeps "leaveBedLimit." and "max" is appended. "breathInterval" has no dot, indexOf() gives
    // -1 and the partner key stays empty; the comparison further down is then skipped.
    const qsizetype dot = key.indexOf('.');
    const QString other = dot > 0 ? key.left(dot + 1) + QStringLiteral("max") : QString();
    const QJsonValue otherBefore = load.editor.valueAt(other);
    load.editor.setValue(key, typed);
    const QJsonValue value = load.editor.valueAt(key);
    if (stored.isValid()) {
        // toInteger() returns its argument when the value is not a whole number, so a 72.6 kept
        // unrounded, or a number kept as text, would read as -999 and fail. No row expects -999.
        QCOMPARE(value.toInteger(-999), stored.toLongLong());
        QVERIFY(load.editor.validateField(key));
    } else {
        // A refused entry is neither clamped nor kept: the record has no value and the form shows
        // none. "abc" and empty text therefore look the same in the record, yet their messages
        // differ, so the editor must also remember that something unusable was typed.
        QVERIFY(value.isUndefined());
        QVERIFY(!load.editor.form().value(key).isValid());
        QVERIFY(!load.editor.validateField(key));
        QCOMPARE(load.editor.errors().value(key).toString(), message);
        // The other member of the pair is untouched.
        if (!other.isEmpty())
            QCOMPARE(load.editor.valueAt(other), otherBefore);
        // Nothing is sent.
        QVERIFY(!load.editor.onSubmit());
        QVERIFY(load.peer.requests.isEmpty());
    }
}

// A lower alarm limit above its upper one is refused under the lower field and nothing is sent; as
// soon as the order is right the message goes.
void TestEditorController::limitsInTheWrongOrderAreRefused_data()
{
    // Only the two rate pairs are ordered lower to upper and have a message for it. The out-of-bed
    // pairs have no row here.
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("message");
    QTest::newRow("heart rate") << QStringLiteral("heartRateLimit")
                                << QStringLiteral("心率预警下限不能高于上限");
    QTest::newRow("breathing") << QStringLiteral("breathLimit") << QStringLiteral("呼吸预警下限不能高于上限");
}

// Both numbers are acceptable on their own, so the order is the only thing wrong. The error
// belongs to the lower field alone, even though the upper one is what gets corrected.
void TestEditorController::limitsInTheWrongOrderAreRefused()
{
    QFETCH(QString, pair);
    QFETCH(QString, message);
    Load load;
    load.editor.openDialog(OperateType::INSERT);
    for (const char *key : {"name", "deviceCode", "roomCode", "bedCode"})
        load.editor.setValue(QString::fromLatin1(key), QStringLiteral("b"));
    const QString low = pair + QStringLiteral(".min");
    const QString high = pair + QStringLiteral(".max");
    // For the heart rate, 40 is already below the default lower limit of 50 before the lower one
    // is changed. The next line makes the order wrong for breathing too, whose default lower limit
    // is 12.
    load.editor.setValue(high, 40);
    load.editor.setValue(low, 150);
    QVERIFY(!load.editor.onSubmit());
    QCOMPARE(load.editor.errors(), (QVariantMap{{low, message}}));
    QVERIFY(load.peer.requests.isEmpty());
    // Raising the upper limit mends it; equal limits are a valid (if narrow) band.
    load.editor.setValue(high, 150);
    // No validation is called in between: setting the upper limit must by itself clear the mark
    // under the lower one. Rechecking only the edited field would leave the old message standing.
    QVERIFY(load.editor.errors().isEmpty());
    QVERIFY(load.editor.onSubmit());
    QVERIFY(waitFor([&] { return load.peer.requests.size() == 1; }));
}

// The bound is in minutes since midnight and is itself disabled, so the end must be later than the
// start. A start of 13:30 gives 13 * 60 + 30 = 810.
void TestEditorController::noonEndDisablesUpToTheStart()
{
    Load load;
    load.editor.openDialog(OperateType::INSERT);
    load.editor.setValue(QStringLiteral("noonSleepBeginTime"), QStringLiteral("13:30"));
    QCOMPARE(load.editor.noonEndDisabledThrough(), 13 * 60 + 30);

    int disabled = 0;
    for (int m = 0; m < 24 * 60; ++m) {
        // Entries are zero-padded to the HH:MM form of the chooser; minute 65, for example,
        // becomes "01:05".
        const QString entry =
            QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
        if (load.editor.isNoonEndDisabled(entry))
            ++disabled;
    }
    // Minutes 0 to 810 are disabled, which is 811 entries: one more than the bound, because 00:00
    // counts as well.
    QCOMPARE(disabled, 13 * 60 + 31);
    QVERIFY(load.editor.isNoonEndDisabled(QStringLiteral("00:00")));
    QVERIFY(load.editor.isNoonEndDisabled(QStringLiteral("13:30")));
    QVERIFY(!load.editor.isNoonEndDisabled(QStringLiteral("13:31")));

    // A cleared start limits nothing, and leaves the field out of the record.
    load.editor.setValue(QStringLiteral("noonSleepBeginTime"), QString());
    // The "no limit" value has to be -1 and not 0, because 0 would still disable 00:00.
    QCOMPARE(load.editor.noonEndDisabledThrough(), -1);
    QVERIFY(!load.editor.isNoonEndDisabled(QStringLiteral("00:00")));
    QVERIFY(!load.editor.record().contains(QStringLiteral("noonSleepBeginTime")));
}

// The age is the difference in years, less one if this year's birthday is still to come: born 17
// March 1950, on 16 March 2025 that is 75 - 1 = 74. A birth date after today has no age at all,
// which the rows write as -1.
void TestEditorController::ageFromBirthday_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("age"); // -1: not accepted
    QTest::newRow("born today") << QDate(2025, 3, 16) << QDate(2025, 3, 16) << 0;
    QTest::newRow("tomorrow") << QDate(2025, 3, 17) << QDate(2025, 3, 16) << -1;
    QTest::newRow("day before birthday") << QDate(1950, 3, 17) << QDate(2025, 3, 16) << 74;
    QTest::newRow("on birthday") << QDate(1950, 3, 16) << QDate(2025, 3, 16) << 75;
    // Someone born on 29 February turns a year older on 28 February in a common year, so 2020 to
    // 2023 gives 3. In a leap year the 28th is still a day early: 2024 gives 3, and 4 only on the
    // 29th.
    QTest::newRow("29 Feb, 28 Feb of a common year") << QDate(2020, 2, 29) << QDate(2023, 2, 28) << 3;
    QTest::newRow("29 Feb, 27 Feb of a common year") << QDate(2020, 2, 29) << QDate(2023, 2, 27) << 2;
    QTest::newRow("29 Feb, 28 Feb of a leap year") << QDate(2020, 2, 29) << QDate(2024, 2, 28) << 3;
    QTest::newRow("29 Feb, 29 Feb of a leap year") << QDate(2020, 2, 29) << QDate(2024, 2, 29) << 4;
    QTest::newRow("31 Dec to 1 Jan") << QDate(2024, 12, 31) << QDate(2025, 1, 1) << 0;
}

// Needs no Load: ageOn() is given today's date as an argument, so the rule is tested without an
// editor or a clock.
void TestEditorController::ageFromBirthday()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, today);
    QFETCH(int, age);
    const std::optional<int> got = BirthdayAge::ageOn(birth, today);
    if (age < 0)
        QVERIFY(!got.has_value());
    else
        QCOMPARE(got, std::optional<int>(age));
}

// A future date is rejected with a toast and ends as an empty field, the same as clearing it,
// which is silent. For 1944-03-17 the birthday is one day away, so the age is 2025 - 1944 - 1 =
// 80.
void TestEditorController::birthdayInTheControllerForm_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("age");
    QTest::addColumn<bool>("toast");
    // The clock reads 2025-03-16 14:05:09.
    QTest::newRow("today") << "2025-03-16"
                           << "2025-03-16"
                           << "0" << false;
    QTest::newRow("tomorrow") << "2025-03-17"
                              << ""
                              << "" << true;
    QTest::newRow("earlier") << "1944-03-17"
                             << "1944-03-17"
                             << "80" << false;
    QTest::newRow("cleared") << ""
                             << ""
                             << "" << false;
}

void TestEditorController::birthdayInTheControllerForm()
{
    QFETCH(QString, picked);
    QFETCH(QString, birthday);
    QFETCH(QString, age);
    QFETCH(bool, toast);
    Load load;
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    load.editor.openDialog(OperateType::INSERT);
    // Puts a valid date and its age in the form first, so the "tomorrow" and "cleared" rows prove
    // that both old values are wiped. On a new form the birth date would be empty anyway.
    load.editor.setValue(QStringLiteral("birthday"), QStringLiteral("1990-01-01"));
    load.editor.setValue(QStringLiteral("birthday"), picked);
    QCOMPARE(load.editor.form().value(QStringLiteral("birthday")).toString(), birthday);
    QCOMPARE(load.editor.form().value(QStringLiteral("age")).toString(), age);
    // The spy also saw the first, valid date, so this shows as well that an accepted date raises
    // no toast.
    QCOMPARE(toasts.size(), toast ? 1 : 0);
    if (toast) {
        QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Error);
        QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("出生日期不能小于今天"));
    }
    // isNull() is false for a missing key, so the cleared birth date must stay in the record as an
    // explicit JSON null. A cleared sleep time behaves differently: its key is removed.
    if (picked.isEmpty())
        QVERIFY(load.editor.record().value(QStringLiteral("birthday")).isNull());
}

// Follows a new resident from the form to the request body, then checks what a successful save
// leaves: one refresh signal, a closed dialog and a single toast.
void TestEditorController::insertSendsPostWithEmptyId()
{
    Load load;
    QSignalSpy refresh(&load.editor, &EditorController::refresh);
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    load.editor.openDialog(OperateType::INSERT);
    load.editor.setValue(QStringLiteral("name"), QStringLiteral("李建国"));
    load.editor.setValue(QStringLiteral("deviceCode"), QStringLiteral("D 1&2"));
    load.editor.setValue(QStringLiteral("roomCode"), QStringLiteral("101"));
    load.editor.setValue(QStringLiteral("bedCode"), QStringLiteral("3"));
    // Typed text is rounded before it is sent: 120.6 goes out as the number 121, while the
    // untouched lower limit keeps its default of 50.
    load.editor.setValue(QStringLiteral("heartRateLimit.max"), QStringLiteral("120.6"));
    load.editor.setValue(QStringLiteral("nightSleepEndTime"), QString());
    QVERIFY(load.editor.onSubmit());
    QVERIFY(waitFor([&] { return refresh.size() == 1; }));

    QCOMPARE(load.peer.requests.size(), 1);
    const PeerRequest &sent = load.peer.requests.first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path, QStringLiteral("/bus/customer"));
    QVERIFY(sent.header("Content-Type").startsWith("application/json"));
    // The expected body starts from the full default record, so the comparison catches fields that
    // are missing or added as well as wrong values.
    QJsonObject expected = EditorController::defaultRecord();
    expected.insert(QStringLiteral("name"), QStringLiteral("李建国"));
    expected.insert(QStringLiteral("deviceCode"), QStringLiteral("D 1&2"));
    expected.insert(QStringLiteral("roomCode"), QStringLiteral("101"));
    expected.insert(QStringLiteral("bedCode"), QStringLiteral("3"));
    expected.insert(QStringLiteral("heartRateLimit"),
                    QJsonObject{{QStringLiteral("max"), 121}, {QStringLiteral("min"), 50}});
    expected.remove(QStringLiteral("nightSleepEndTime"));
    QCOMPARE(bodyOf(sent), expected);
    // Checked separately because the expected body takes its id from defaultRecord(): if that
    // default changed, the comparison above would change with it and still pass.
    QCOMPARE(bodyOf(sent).value(QStringLiteral("id")), QJsonValue(QString()));

    QVERIFY(!load.editor.isShowDialog());
    QVERIFY(!load.editor.saving());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("保存成功"));
}

// An update must return the record as it was loaded, with only the edits applied. Fields the form
// does not show, such as monitor and nurseNote, have to survive, so a body built from the form
// fields alone would fail here.
void TestEditorController::updateSendsEveryLoadedField()
{
    Load load;
    const QJsonObject stored = storedResident();
    answerRecord(load.peer, stored);
    QSignalSpy refresh(&load.editor, &EditorController::refresh);
    // The row passed in carries an outdated name. The form must show the name from the fetched
    // record, so only the id of this row may decide what is edited.
    load.editor.openDialog(OperateType::UPDATE,
                           {{QStringLiteral("id"), 41}, {QStringLiteral("name"), QStringLiteral("旧名")}});
    QCOMPARE(load.editor.title(), QStringLiteral("修改"));
    QVERIFY(load.editor.isShowDialog());
    QVERIFY(waitFor([&] { return load.editor.ready(); }));
    QCOMPARE(load.peer.requests.first().method, QByteArray("GET"));
    QCOMPARE(load.peer.requests.first().path, QStringLiteral("/bus/customer/41"));
    QCOMPARE(load.editor.form().value(QStringLiteral("name")).toString(), QStringLiteral("王秀英"));
    // The stored age agrees with the pinned clock: born 1 May 1940, on 16 March 2025 that is 85 -
    // 1 = 84. If the clock or the birth date is changed, the age in storedResident() should change
    // too.
    QCOMPARE(load.editor.form().value(QStringLiteral("age")).toString(), QStringLiteral("84"));

    load.editor.setValue(QStringLiteral("bedCode"), QStringLiteral("5"));
    QVERIFY(load.editor.onSubmit());
    QVERIFY(waitFor([&] { return refresh.size() == 1; }));
    // One GET for the record and one PUT for the save. The PUT path has no id; the service learns
    // it from the body.
    QCOMPARE(load.peer.requests.size(), 2);
    const PeerRequest &sent = load.peer.requests.at(1);
    QCOMPARE(sent.method, QByteArray("PUT"));
    QCOMPARE(sent.path, QStringLiteral("/bus/customer"));
    QJsonObject expected = stored;
    expected.insert(QStringLiteral("bedCode"), QStringLiteral("5"));
    QCOMPARE(bodyOf(sent), expected);
}

// Guards against an edited resident leaking into a new one, both in the form and in the request.
// The update is left with an emptied name and an error so that there is something to leak.
void TestEditorController::insertAfterUpdateShowsTheDefaults()
{
    Load load;
    answerRecord(load.peer, storedResident());
    load.editor.openDialog(OperateType::UPDATE, {{QStringLiteral("id"), 41}});
    QVERIFY(waitFor([&] { return load.editor.ready(); }));
    load.editor.setValue(QStringLiteral("name"), QString());
    QVERIFY(!load.editor.validate());
    load.editor.close();

    load.editor.openDialog(OperateType::INSERT);
    QCOMPARE(load.editor.title(), QStringLiteral("新增"));
    QCOMPARE(load.editor.record(), EditorController::defaultRecord());
    QVERIFY(load.editor.errors().isEmpty());

    QSignalSpy refresh(&load.editor, &EditorController::refresh);
    for (const char *key : {"name", "deviceCode", "roomCode", "bedCode"})
        load.editor.setValue(QString::fromLatin1(key), QStringLiteral("新"));
    QVERIFY(load.editor.onSubmit());
    QVERIFY(waitFor([&] { return refresh.size() == 1; }));
    const QJsonObject sent = bodyOf(load.peer.requests.last());
    QVERIFY(!sent.contains(QStringLiteral("monitor")));
    QVERIFY(!sent.contains(QStringLiteral("nurseNote")));
    // The key lists can be compared directly because QJsonObject returns its keys sorted, whatever
    // order they were inserted in.
    QCOMPARE(sent.keys(), EditorController::defaultRecord().keys());
}

// The first resident is loaded completely before the second is opened, so there are old values
// that could wrongly show while the second fetch is pending.
void TestEditorController::updateFormHoldsNothingUntilTheRecordArrives()
{
    Load load;
    answerRecord(load.peer, storedResident());
    load.editor.openDialog(OperateType::UPDATE, {{QStringLiteral("id"), 41}});
    QVERIFY(waitFor([&] { return load.editor.ready(); }));
    load.editor.close();

    // Must come before the opening, or the peer could answer the second fetch at once and the
    // waiting state would never be seen.
    load.peer.holdReplies();
    load.editor.openDialog(OperateType::UPDATE, {{QStringLiteral("id"), 42}});
    QVERIFY(load.editor.isShowDialog());
    QVERIFY(!load.editor.ready());
    QVERIFY(!load.editor.canSave());
    QCOMPARE(load.editor.form().value(QStringLiteral("name")).toString(), QString());
    // An edit made before the record arrives is dropped, not stored for later: the record stays
    // empty.
    load.editor.setValue(QStringLiteral("name"), QStringLiteral("x"));
    QVERIFY(load.editor.record().isEmpty());
    QVERIFY(!load.editor.onSubmit());
    QVERIFY(waitFor([&] { return load.peer.heldCount() == 1; }));
    // The requests are the two fetches, for 41 and 42. The refused submit added none.
    QCOMPARE(load.peer.requests.size(), 2);
}

// The fetch for 41 is still unanswered when its dialog is closed and a new insert opened. When the
// answer then comes, it must not overwrite the new form, so a reply counts only for the opening
// that asked for it.
void TestEditorController::lateReplyOfAnEarlierOpeningIsDropped()
{
    Load load;
    load.peer.holdReplies();
    load.editor.openDialog(OperateType::UPDATE, {{QStringLiteral("id"), 41}});
    QVERIFY(waitFor([&] { return load.peer.heldCount() == 1; }));
    load.editor.close();
    load.editor.openDialog(OperateType::INSERT);

    load.peer.release(0, ServicePeer::ok(storedResident()));
    // The answer has reached the client and whatever it queued has run.
    QTRY_COMPARE(load.client()->inFlight(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(load.editor.record(), EditorController::defaultRecord());
    QCOMPARE(load.editor.title(), QStringLiteral("新增"));
}

// The service reports the refusal through the code in its JSON reply. The dialog stays open, but
// with no record loaded there is nothing valid to send back, so saving is blocked.
void TestEditorController::failedFetchCannotBeSaved()
{
    Load load;
    load.peer.answerJson({{QStringLiteral("code"), QStringLiteral("404")},
                          {QStringLiteral("message"), QStringLiteral("无此用户")}});
    load.editor.openDialog(OperateType::UPDATE, {{QStringLiteral("id"), 99}});
    QVERIFY(waitFor([&] { return load.editor.loadFailed(); }));
    QVERIFY(load.editor.isShowDialog());
    QVERIFY(!load.editor.canSave());
    QVERIFY(!load.editor.onSubmit());
    QCOMPARE(load.client()->inFlight(), 0);
    QCOMPARE(load.peer.requests.size(), 1);
}

// The presses include the first one, which is accepted. The flag selects when the others come:
// while the save is unanswered, or after it has succeeded.
void TestEditorController::repeatedPressesSendOneSave_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("afterSuccess");
    QTest::newRow("two in flight") << 2 << false;
    QTest::newRow("three in flight") << 3 << false;
    QTest::newRow("two after success") << 2 << true;
    QTest::newRow("three after success") << 3 << true;
}

// Two separate states block a repeat: saving() while the request is out, and saved() once it has
// succeeded. Without the second, a late click of a double click would create the resident twice.
void TestEditorController::repeatedPressesSendOneSave()
{
    QFETCH(int, presses);
    QFETCH(bool, afterSuccess);
    Load load;
    QSignalSpy refresh(&load.editor, &EditorController::refresh);
    load.editor.openDialog(OperateType::INSERT);
    for (const char *key : {"name", "deviceCode", "roomCode", "bedCode"})
        load.editor.setValue(QString::fromLatin1(key), QStringLiteral("a"));
    if (!afterSuccess)
        load.peer.holdReplies();
    QVERIFY(load.editor.onSubmit());
    if (afterSuccess) {
        // The loopback load.peer answers before the second click of a double click comes.
        QVERIFY(waitFor([&] { return refresh.size() == 1; }));
        QVERIFY(load.editor.saved());
    } else {
        QVERIFY(load.editor.saving());
    }
    QVERIFY(!load.editor.canSave());
    // Counting starts at 1 because the accepted press has already been made above.
    for (int i = 1; i < presses; ++i)
        QVERIFY(!load.editor.onSubmit());
    if (!afterSuccess) {
        QVERIFY(waitFor([&] { return load.peer.heldCount() == 1; }));
        load.peer.release(0, ServicePeer::ok());
        QVERIFY(waitFor([&] { return refresh.size() == 1; }));
        QVERIFY(!load.editor.saving());
        // saving() is false again by now, so this refusal comes from the save having succeeded.
        // Only the next openDialog() lifts it.
        QVERIFY(!load.editor.onSubmit());
    }
    // The first save is answered and the refused presses sent nothing.
    QCOMPARE(load.client()->inFlight(), 0);
    QCOMPARE(load.peer.requests.size(), 1);
    QCOMPARE(load.peer.requests.first().method, QByteArray("POST"));
    QCOMPARE(refresh.size(), 1);

    // The next opening saves again.
    load.editor.openDialog(OperateType::INSERT);
    QVERIFY(!load.editor.saved());
    QVERIFY(load.editor.canSave());
}

// A failed save must not count as saved: the dialog and its values stay, saveFailed comes in place
// of refresh, and the user can correct the field and submit again without reopening.
void TestEditorController::failedSaveKeepsTheDialogAndValues()
{
    Load load;
    load.peer.answerJson({{QStringLiteral("code"), QStringLiteral("400")},
                          {QStringLiteral("message"), QStringLiteral("字段 breathLimit.min 必须是整数")}});
    QSignalSpy refresh(&load.editor, &EditorController::refresh);
    QSignalSpy failed(&load.editor, &EditorController::saveFailed);
    QSignalSpy toasts(load.notifier(), &Notifier::toastRequested);
    load.editor.openDialog(OperateType::INSERT);
    for (const char *key : {"name", "deviceCode", "roomCode", "bedCode"})
        load.editor.setValue(QString::fromLatin1(key), QStringLiteral("b"));
    QVERIFY(load.editor.onSubmit());
    QVERIFY(waitFor([&] { return failed.size() == 1; }));
    QVERIFY(load.editor.isShowDialog());
    QCOMPARE(refresh.size(), 0);
    QCOMPARE(load.editor.form().value(QStringLiteral("name")).toString(), QStringLiteral("b"));
    // The service's refusal is told in its own words, once.
    QStringList shown;
    // Gathers every toast, not just the first, so a second, general error message next to the
    // service's own would fail the comparison.
    for (const QList<QVariant> &toast : toasts)
        shown << toast.at(1).toString();
    QCOMPARE(shown, QStringList{QStringLiteral("字段 breathLimit.min 必须是整数")});
    QVERIFY(load.editor.canSave());
}

// A stored record without breathLimit is not quietly given the insert defaults of 40 and 12. Both
// halves stay empty and are reported as missing, so those thresholds are saved only once someone
// has entered them.
void TestEditorController::missingThresholdPairMustBeFilled()
{
    Load load;
    QJsonObject stored = storedResident();
    stored.remove(QStringLiteral("breathLimit"));
    answerRecord(load.peer, stored);
    load.editor.openDialog(OperateType::UPDATE, {{QStringLiteral("id"), 41}});
    QVERIFY(waitFor([&] { return load.editor.ready(); }));
    QVERIFY(!load.editor.form().value(QStringLiteral("breathLimit.max")).isValid());
    QVERIFY(!load.editor.onSubmit());
    QCOMPARE(load.editor.errors(),
             (QVariantMap{{QStringLiteral("breathLimit.max"), QStringLiteral("请输入呼吸预警上限")},
                          {QStringLiteral("breathLimit.min"), QStringLiteral("请输入呼吸预警下限")}}));
    // The record has no breathLimit object at this point, so setting the two halves one by one
    // must create it and then add to it without losing the first.
    load.editor.setValue(QStringLiteral("breathLimit.max"), 30);
    load.editor.setValue(QStringLiteral("breathLimit.min"), 10);
    QVERIFY(load.editor.errors().isEmpty());
    QVERIFY(load.editor.onSubmit());
    QVERIFY(waitFor([&] { return load.peer.requests.size() == 2; }));
    QCOMPARE(bodyOf(load.peer.requests.at(1)).value(QStringLiteral("breathLimit")).toObject(),
             (QJsonObject{{QStringLiteral("max"), 30}, {QStringLiteral("min"), 10}}));
}

// close() only hides the dialog and leaves the form as it is. Clearing old values is the job of
// the next openDialog(), as insertShowsTheDefaults checks.
void TestEditorController::cancelKeepsTheForm()
{
    Load load;
    load.editor.openDialog(OperateType::INSERT);
    load.editor.setValue(QStringLiteral("name"), QStringLiteral("留着"));
    load.editor.close();
    QVERIFY(!load.editor.isShowDialog());
    QCOMPARE(load.editor.form().value(QStringLiteral("name")).toString(), QStringLiteral("留着"));
}

// Runs the tests with a QCoreApplication and no GUI, which still provides the event loop that
// network replies and waitFor() need. The moc output is included below because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEditorController)
#include "tst_editorcontroller.moc"
