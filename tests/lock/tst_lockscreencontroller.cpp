// The lock screen's state against a real HTTP peer on loopback: the countdown kept in the appearance
// record, the clock texts, and unlocking with and without a signed-in operator.

#include "accountservice.h"
#include "appcontext.h"
#include "loadfixture.h"
#include "localstore.h"
#include "lockscreencontroller.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "themeconfigstore.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

/// A load whose service is a test's peer, with the lock's own steps.
struct Load : LoadFixture
{
    using LoadFixture::LoadFixture;
    // Sets the flag and the remaining seconds, since a count without the flag never locks. This
    // changes the record in memory only; the saved appearance stays empty until the lock engages.
    void arm(int seconds)
    {
        theme()->setIsLockScreen(true);
        theme()->setLockScreenTime(seconds);
    }
    // Writes the token and name straight into the session without a request, so the peer's request
    // list holds nothing but unlock attempts.
    void signIn(const QString &name, const QString &token)
    {
        session()->setToken(token);
        session()->set(QLatin1String(AccountService::SignInNameKey), name);
    }
};

/// The sign-in peer: one user, "nurse" with "secret"; a new token for every successful sign-in.
void answerSignIns(ServicePeer &peer)
{
    // The path, name and password must all match exactly; anything else gets status 400. The
    // message in that reply is the text the lock panel is later expected to show.
    peer.handler = [](const PeerRequest &request) -> PeerReply {
        QString name;
        QString password;
        for (const auto &part : request.multipartParts()) {
            if (part.first == QLatin1String("username"))
                name = QString::fromUtf8(part.second);
            if (part.first == QLatin1String("password"))
                password = QString::fromUtf8(part.second);
        }
        if (request.path == QLatin1String("/login") && name == QLatin1String("nurse") &&
            password == QLatin1String("secret")) {
            return PeerReply(ServicePeer::ok(QStringLiteral("fresh-token")));
        }
        return PeerReply({{QStringLiteral("message"), QStringLiteral("用户名或密码错误")}}, 400);
    };
}

// Gives the first part with this name. The marker for a missing part differs from an empty text,
// so a comparison can tell a field that was not sent from one sent empty.
QString part(const PeerRequest &request, const char *name)
{
    for (const auto &p : request.multipartParts()) {
        if (p.first == QLatin1String(name))
            return QString::fromUtf8(p.second);
    }
    return QStringLiteral("<absent>");
}

} // namespace

// Steps the lock controller by hand from countdown to cover, panel and unlock, and checks the
// state it shares with the rest of the load: the appearance record in the theme store, its saved
// copy, and the session's token. No timer runs; each countdownTick() call stands for one second.
// Unlock attempts go to the peer and end later in a signal, so those tests wait on signal spies.
// The peer, the load and the controller are declared in this order, so that each is destroyed
// before what it uses.
class TestLockScreenController : public QObject
{
    Q_OBJECT

  private slots:
    void countdownHidesThenLocks_data();
    void countdownHidesThenLocks();
    void disarmedRecordNeverLocks();
    void clockTexts();
    void uncoverOnlyOnceLocked();
    void unlockWithTheSignedInOperatorsPassword_data();
    void unlockWithTheSignedInOperatorsPassword();
    void emptyFieldsSendNothing();
    void afterARestartUnlockingSignsIn();
    void secondPressWhileCheckingIsIgnored();
};

void TestLockScreenController::countdownHidesThenLocks_data()
{
    QTest::addColumn<int>("armedWith");
    QTest::newRow("thirty seconds") << 30;
    QTest::newRow("two seconds") << 2;
    // Starts at the count where the page is already hidden: the loop of hiding ticks does not run
    // and the very first tick locks.
    QTest::newRow("one second") << 1;
}

// Armed with 30, the loop makes 29 ticks and brings the count from 30 to 1 with the lock still
// hidden; the thirtieth tick shows it. The count then stays at 1.
void TestLockScreenController::countdownHidesThenLocks()
{
    QFETCH(int, armedWith);
    ServicePeer peer;
    Load load(peer.base());
    load.arm(armedWith);
    LockScreenController lock(load.inputsFor<LockScreenController>());

    // The root hides the page when the count reaches 1; the lock itself shows one tick later.
    for (int tick = 1; tick < armedWith; ++tick) {
        QVERIFY2(!lock.showLockScreen(), qPrintable(QStringLiteral("shown at tick %1").arg(tick)));
        lock.countdownTick();
    }
    QCOMPARE(load.theme()->lockScreenTime(), 1);
    QVERIFY(!lock.showLockScreen());
    // The running countdown is not written out, so a restart before the lock engages finds no
    // saved count.
    QVERIFY(load.savedAppearance().isEmpty());

    // Opened on purpose, so that the closed drawer in the saved record must come from locking.
    load.theme()->setIsDrawer(true);
    lock.countdownTick();
    QVERIFY(lock.showLockScreen());
    // Saved as it engages, drawer closed, so a restart comes back locked.
    const QJsonObject saved = load.savedAppearance();
    QCOMPARE(saved.value(QStringLiteral("isLockScreen")).toBool(), true);
    QCOMPARE(saved.value(QStringLiteral("lockScreenTime")).toInt(), 1);
    // The default is true, so a record without this key fails the check and does not pass as a
    // closed drawer.
    QCOMPARE(saved.value(QStringLiteral("isDrawer")).toBool(true), false);

    // Ticks after locking change nothing: the count does not fall to 0 and the lock stays up.
    lock.countdownTick();
    QCOMPARE(load.theme()->lockScreenTime(), 1);
    QVERIFY(lock.showLockScreen());
}

void TestLockScreenController::disarmedRecordNeverLocks()
{
    ServicePeer peer;
    Load load(peer.base());
    // Only the count is set, not the lock flag. At 1 an armed record would lock on the next tick;
    // here three ticks leave the count and the saved record untouched.
    load.theme()->setLockScreenTime(1);
    LockScreenController lock(load.inputsFor<LockScreenController>());
    for (int tick = 0; tick < 3; ++tick)
        lock.countdownTick();
    QVERIFY(!lock.showLockScreen());
    QCOMPARE(load.theme()->lockScreenTime(), 1);
    QVERIFY(load.savedAppearance().isEmpty());
}

void TestLockScreenController::clockTexts()
{
    ServicePeer peer;
    Load load(peer.base());
    LockScreenController lock(load.inputsFor<LockScreenController>());
    // Replaces the clock with a fixed moment. The single-digit hour, minute and second show that
    // the texts are padded: 9:05:07 gives "09:05" and "07".
    lock.setClock([] { return QDateTime(QDate(2025, 3, 16), QTime(9, 5, 7)); });
    QCOMPARE(lock.timeText(), QStringLiteral("09:05"));
    QCOMPARE(lock.secondsText(), QStringLiteral("07"));
    QCOMPARE(lock.dateText(), QStringLiteral("03月16日，星期日"));
}

void TestLockScreenController::uncoverOnlyOnceLocked()
{
    ServicePeer peer;
    Load load(peer.base());
    load.arm(1);
    LockScreenController lock(load.inputsFor<LockScreenController>());
    // Armed but not yet locked, so there is no cover to lift and the panel must stay hidden. The
    // single tick below locks, and the same call then shows the panel.
    lock.uncover();
    QVERIFY(!lock.showPanel());
    lock.countdownTick();
    lock.uncover();
    QVERIFY(lock.showPanel());
}

void TestLockScreenController::unlockWithTheSignedInOperatorsPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("unlocks");
    QTest::newRow("right password") << "secret" << true;
    QTest::newRow("wrong password") << "guess" << false;
}

// Runs the whole path for a signed-in operator. Both rows send one request; the right password
// replaces the token and disarms the lock, the wrong one leaves the session and the lock as they
// were.
void TestLockScreenController::unlockWithTheSignedInOperatorsPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, unlocks);
    ServicePeer peer;
    answerSignIns(peer);
    Load load(peer.base());
    load.signIn(QStringLiteral("nurse"), QStringLiteral("old-token"));
    load.arm(1);
    LockScreenController lock(load.inputsFor<LockScreenController>());
    lock.countdownTick();
    lock.uncover();
    QVERIFY(!lock.asksUserName());

    // The spies are attached before unlock() so that no signal can be missed.
    QSignalSpy unlocked(&lock, &LockScreenController::unlocked);
    QSignalSpy refused(&lock, &LockScreenController::refused);
    // The user name field is ignored: only the signed-in operator may unlock.
    QVERIFY(lock.unlock(QStringLiteral("someone-else"), password));
    // True from unlock() only means that the check has started; the outcome comes with the reply.
    // The sum makes sure that just one of the two signals is sent, whichever it is.
    QTRY_VERIFY(unlocked.size() + refused.size() == 1);
    QVERIFY(!lock.busy());

    QCOMPARE(peer.requests.size(), 1);
    QCOMPARE(peer.requests.first().path, QStringLiteral("/login"));
    // The name sent is the one from the session, although "someone-else" was passed in.
    QCOMPARE(part(peer.requests.first(), "username"), QStringLiteral("nurse"));
    QCOMPARE(part(peer.requests.first(), "password"), password);

    QCOMPARE(unlocked.size() == 1, unlocks);
    QCOMPARE(load.theme()->isLockScreen(), !unlocks);
    // A refusal never costs the operator the session.
    QVERIFY(load.session()->token().has_value());
    if (unlocks) {
        QCOMPARE(*load.session()->token(), QStringLiteral("fresh-token"));
        // The record was armed with 1, so 30 shows that unlocking sets the count back for the next
        // time.
        QCOMPARE(load.theme()->lockScreenTime(), 30);
        // The default of true makes a missing key fail, so the unlocked state must really have
        // been written.
        QCOMPARE(load.savedAppearance().value(QStringLiteral("isLockScreen")).toBool(true), false);
        QCOMPARE(load.savedAppearance().value(QStringLiteral("lockScreenTime")).toInt(), 30);
    } else {
        QCOMPARE(*load.session()->token(), QStringLiteral("old-token"));
        QVERIFY(lock.showPanel());
        // The panel says why: toasts are drawn under the lock.
        QCOMPARE(lock.errorText(), QStringLiteral("用户名或密码错误"));
        // The record saved when the lock engaged still stands, so a restart after a refusal comes
        // back locked.
        QCOMPARE(load.savedAppearance().value(QStringLiteral("isLockScreen")).toBool(), true);
    }
}

// The fields are checked in order, name before password, and unlock() returns false for the first
// empty one. The name is required here because nobody is signed in.
void TestLockScreenController::emptyFieldsSendNothing()
{
    ServicePeer peer;
    answerSignIns(peer);
    Load load(peer.base());
    load.arm(1);
    LockScreenController lock(load.inputsFor<LockScreenController>());
    QVERIFY(lock.asksUserName());
    QVERIFY(!lock.unlock(QString(), QStringLiteral("secret")));
    QCOMPARE(lock.errorText(), QStringLiteral("请输入用户名"));
    QVERIFY(!lock.unlock(QStringLiteral("nurse"), QString()));
    QCOMPARE(lock.errorText(), QStringLiteral("请输入密码"));
    // A request just started might not have reached the peer yet, so the client's own count is
    // checked as well as the peer's list.
    QCOMPARE(load.context()->client()->inFlight(), 0);
    QVERIFY(peer.requests.isEmpty());
}

void TestLockScreenController::afterARestartUnlockingSignsIn()
{
    // A restart while locked: nobody is signed in, so the panel asks for the name as well, and
    // unlocking is a sign-in that rebuilds the interface for that operator.
    ServicePeer peer;
    answerSignIns(peer);
    Load load(peer.base());
    load.arm(1);
    LockScreenController lock(load.inputsFor<LockScreenController>());
    lock.countdownTick();
    lock.uncover();
    QVERIFY(lock.asksUserName());

    QSignalSpy unlocked(&lock, &LockScreenController::unlocked);
    QSignalSpy refused(&lock, &LockScreenController::refused);
    QSignalSpy reload(&lock, &LockScreenController::reloadRequested);
    // The attempt is accepted for checking, hence true; the refusal follows with the reply. It
    // must leave no token behind and ask for no reload.
    QVERIFY(lock.unlock(QStringLiteral("nurse"), QStringLiteral("wrong")));
    QTRY_COMPARE(refused.size(), 1);
    QVERIFY(!load.session()->token().has_value() || load.session()->token()->isEmpty());
    QVERIFY(load.theme()->isLockScreen());
    QCOMPARE(reload.size(), 0);

    // The peer accepts only the exact name "nurse", so this succeeds only if the spaces are
    // trimmed before sending. The stored sign-in name is checked in its trimmed form too.
    QVERIFY(lock.unlock(QStringLiteral(" nurse "), QStringLiteral("secret")));
    QTRY_COMPARE(unlocked.size(), 1);
    QCOMPARE(reload.size(), 1);
    QCOMPARE(*load.session()->token(), QStringLiteral("fresh-token"));
    QCOMPARE(load.account()->signInName(), QStringLiteral("nurse"));
    QVERIFY(!load.theme()->isLockScreen());
    QCOMPARE(load.savedAppearance().value(QStringLiteral("isLockScreen")).toBool(true), false);
}

void TestLockScreenController::secondPressWhileCheckingIsIgnored()
{
    ServicePeer peer;
    answerSignIns(peer);
    // Keeps the first attempt waiting for its answer, so the second press surely falls into the
    // time when the controller is busy.
    peer.holdReplies();
    Load load(peer.base());
    load.signIn(QStringLiteral("nurse"), QStringLiteral("old-token"));
    load.arm(1);
    LockScreenController lock(load.inputsFor<LockScreenController>());
    // An empty name is fine here because the session supplies it. The controller is busy as soon
    // as this returns, before any reply, and the second call is turned away with false.
    QVERIFY(lock.unlock(QString(), QStringLiteral("secret")));
    QVERIFY(lock.busy());
    QVERIFY(!lock.unlock(QString(), QStringLiteral("secret")));
    // Waits for the first request to arrive over loopback; the list must hold that one alone.
    QTRY_COMPARE(peer.requests.size(), 1);
}

QTEST_MAIN(TestLockScreenController)
#include "tst_lockscreencontroller.moc"
