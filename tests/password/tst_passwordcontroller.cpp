// The change-password screen against a real HTTP peer on loopback, and end to end against the
// simulator, which decrypts with its development private key.

#include "accountservice.h"
#include "appcontext.h"
#include "loadfixture.h"
#include "localstore.h"
#include "notifier.h"
#include "passwordcontroller.h"
#include "router.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "simprocess.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "waitfor.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The fixture is complete before the screen is built from it, and the screen, being a member of
// the derived struct, is destroyed before the fixture. Keep that order if members are added.
struct Load : LoadFixture
{
    using LoadFixture::LoadFixture;
    std::unique_ptr<PasswordController> screen =
        std::make_unique<PasswordController>(inputsFor<PasswordController>());
};

/// A mattress-sim process on a free loopback port, without automatic pushes.
class Simulator
{
  public:
    // Puts its own options before the caller's. In a build without MATTRESS_SIM it does nothing
    // but return false.
    bool start(const QStringList &extra)
    {
#ifdef MATTRESS_SIM
        QString error;
        const bool started =
            m_process.start(QStringList{QStringLiteral("--interval"), QStringLiteral("0")} + extra, &error);
        // The caller gets just a bool, so the reason for a failed start is written to the log
        // here.
        if (!started)
            qWarning().noquote() << error;
        return started;
#else
        Q_UNUSED(extra)
        return false;
#endif
    }
    QString base() const
    {
        return m_process.base();
    }

  private:
#ifdef MATTRESS_SIM
    SimProcess m_process{QStringLiteral(MATTRESS_SIM)};
#else
    // The member exists in both builds so that base() and the test using this class compile
    // without the macro.
    SimProcess m_process{QString()};
#endif
};

} // namespace

// Tests against ServicePeer look at the exact request and feed chosen replies, and the last test
// runs the same screen against the simulator to show that the encrypted password can really be
// used. Each test fills the screen, calls submit(), whose result tells whether a request was
// started, and then waits for changed or failed. Replies arrive through the event loop, so
// anything that depends on one has to be wrapped in waitFor().
class TestPasswordController : public QObject
{
    Q_OBJECT

  private slots:
    void rulesShowTheirMessages_data();
    void rulesShowTheirMessages();
    void sendsUidThenEncryptedPassword();
    void withoutUidOnlyThePasswordIsSent();
    void passwordTooLongIsNotSent();
    void secondPressWhileSendingIsIgnored();
    void failureCodeLeadsToLoginOnlyInHttpErrors_data();
    void failureCodeLeadsToLoginOnlyInHttpErrors();
    void changesThePasswordOnTheSimulator();
};

// The two fields have separate errors that are worked out side by side, so a row can expect one
// message, or both at once.
void TestPasswordController::rulesShowTheirMessages_data()
{
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("newError");
    QTest::addColumn<QString>("confirmError");
    QTest::newRow("both empty") << ""
                                << ""
                                << "请输入新密码"
                                << "请输入确认密码";
    // The texts also differ here, but an empty confirmation gets the request to fill it in and not
    // the mismatch message.
    QTest::newRow("confirmation empty") << "abc123"
                                        << ""
                                        << ""
                                        << "请输入确认密码";
    QTest::newRow("different") << "abc123"
                               << "abd123"
                               << ""
                               << "确认密码输入有误";
    // The repeated text matches, so the confirmation has no error of its own although the password
    // is too short.
    QTest::newRow("one character, the same twice") << "a"
                                                   << "a"
                                                   << "新密码至少需要 6 个字符"
                                                   << "";
    // Five is the longest length that must still be refused under the minimum of 6.
    QTest::newRow("five characters") << "abcde"
                                     << "abcde"
                                     << "新密码至少需要 6 个字符"
                                     << "";
    // A missing password does not stop the second check: "abc" differs from the empty field and is
    // reported as well.
    QTest::newRow("new empty, confirmation typed") << ""
                                                   << "abc"
                                                   << "请输入新密码"
                                                   << "确认密码输入有误";
}

void TestPasswordController::rulesShowTheirMessages()
{
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, newError);
    QFETCH(QString, confirmError);
    ServicePeer peer;
    Load load(peer.base());
    load.screen->setNewPassword(newPassword);
    load.screen->setConfirmPassword(confirm);
    QVERIFY(!load.screen->submit());
    QCOMPARE(load.screen->newPasswordError(), newError);
    QCOMPARE(load.screen->confirmPasswordError(), confirmError);
    QVERIFY(!load.screen->loading());
    // Both checks are needed: inFlight() would show a request still on its way, and the peer's
    // list one that had already arrived.
    QCOMPARE(load.context()->client()->inFlight(), 0);
    QVERIFY(peer.requests.isEmpty());
}

void TestPasswordController::sendsUidThenEncryptedPassword()
{
    ServicePeer peer;
    peer.answerJson(ServicePeer::ok());
    Load load(peer.base());
    // The spies are set up before submit(), so no signal can be missed.
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    QSignalSpy changed(load.screen.get(), &PasswordController::changed);
    load.screen->setUid(QStringLiteral("17"));
    load.screen->setNewPassword(QStringLiteral("新密码-123"));
    load.screen->setConfirmPassword(QStringLiteral("新密码-123"));
    QVERIFY(load.screen->submit());
    // Read before the event loop runs again, while the reply cannot have been handled yet.
    QVERIFY(load.screen->loading());
    QVERIFY(waitFor([&] { return changed.size() == 1; }));
    QVERIFY(!load.screen->loading());
    QCOMPARE(toasts.size(), 1);
    // Argument 0 of the toast is its kind and argument 1 its text.
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("修改成功，请重新登录"));
    // The change of route is waited for on its own, since it need not be finished when changed
    // arrives.
    QVERIFY(waitFor([&] { return load.router()->path() == QStringLiteral("/login"); }));

    QCOMPARE(peer.requests.size(), 1);
    const PeerRequest &sent = peer.requests.first();
    QCOMPARE(sent.method, QByteArray("PUT"));
    QCOMPARE(sent.path, QStringLiteral("/updatePwd"));
    // The parts are kept by value for the comparison at the end. The second submit() makes the
    // request list grow, after which the reference sent may no longer be valid.
    const auto parts = sent.multipartParts();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0).first, QStringLiteral("uid"));
    QCOMPARE(parts.at(0).second, QByteArray("17"));
    QCOMPARE(parts.at(1).first, QStringLiteral("password"));
    // With this option a character outside the Base64 alphabet makes the result false. By default
    // it would be skipped and go unnoticed.
    const auto cipher =
        QByteArray::fromBase64Encoding(parts.at(1).second, QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(cipher);
    // The password is 13 bytes in UTF-8, three characters of 3 bytes and four of 1, but its
    // encrypted form has 256, so its length does not show.
    QCOMPARE(cipher.decoded.size(), 256);
    QVERIFY(!parts.at(1).second.contains("新密码"));

    // The same password again goes out as a different text.
    QVERIFY(load.screen->submit());
    QVERIFY(waitFor([&] { return changed.size() == 2; }));
    // Index 1 exists because changed has come twice, each time for an answered request. The fields
    // still hold their texts, so nothing had to be typed again.
    QVERIFY(peer.requests.at(1).multipartParts().at(1).second != parts.at(1).second);
}

// With no uid set, the part is left out altogether and not sent with an empty value.
void TestPasswordController::withoutUidOnlyThePasswordIsSent()
{
    ServicePeer peer;
    peer.answerJson(ServicePeer::ok());
    Load load(peer.base());
    QSignalSpy changed(load.screen.get(), &PasswordController::changed);
    load.screen->setNewPassword(QStringLiteral("pw-123"));
    load.screen->setConfirmPassword(QStringLiteral("pw-123"));
    QVERIFY(load.screen->submit());
    QVERIFY(waitFor([&] { return changed.size() == 1; }));
    const auto parts = peer.requests.first().multipartParts();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first().first, QStringLiteral("password"));
}

void TestPasswordController::passwordTooLongIsNotSent()
{
    ServicePeer peer;
    Load load(peer.base());
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    // Long enough and equal to its confirmation, this text is not stopped by the length or
    // mismatch rules. The refusal is therefore expected as an Error toast, with submit() returning
    // false and nothing sent.
    const QString tooLong(246, QLatin1Char('x'));
    load.screen->setNewPassword(tooLong);
    load.screen->setConfirmPassword(tooLong);
    QVERIFY(!load.screen->submit());
    QVERIFY(!load.screen->loading());
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(0).value<Notifier::Kind>(), Notifier::Error);
    QCOMPARE(load.context()->client()->inFlight(), 0);
    QVERIFY(peer.requests.isEmpty());
}

void TestPasswordController::secondPressWhileSendingIsIgnored()
{
    ServicePeer peer;
    // Both presses happen before events are handled, but waitFor() below lets them run. Without
    // the hold, the reply could end the first request and inFlight() would no longer be 1.
    peer.holdReplies();
    Load load(peer.base());
    load.screen->setNewPassword(QStringLiteral("pw-123"));
    load.screen->setConfirmPassword(QStringLiteral("pw-123"));
    QVERIFY(load.screen->submit());
    QVERIFY(!load.screen->submit());
    // Waiting until the peer holds a request proves that the first press reached it, so the count
    // of 1 below is not taken too early.
    QVERIFY(waitFor([&] { return peer.heldCount() == 1; }));
    QCOMPARE(load.context()->client()->inFlight(), 1); // the first, held by the service
    QCOMPARE(peer.requests.size(), 1);
}

void TestPasswordController::failureCodeLeadsToLoginOnlyInHttpErrors_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonValue>("code");
    QTest::addColumn<bool>("toLogin");
    QTest::newRow("90000 in an HTTP error") << 400 << QJsonValue(QStringLiteral("90000")) << true;
    // The code must be text: the number 90000 in the same HTTP 400 reply does not lead to the
    // login screen.
    QTest::newRow("90000 as a number") << 400 << QJsonValue(90000) << false;
    QTest::newRow("another code in an HTTP error") << 400 << QJsonValue(QStringLiteral("400")) << false;
    // Status 200 with this code still counts as a failure, since the test waits for failed in each
    // row, but it causes no navigation.
    QTest::newRow("90000 in a successful reply") << 200 << QJsonValue(QStringLiteral("90000")) << false;
}

void TestPasswordController::failureCodeLeadsToLoginOnlyInHttpErrors()
{
    QFETCH(int, status);
    QFETCH(QJsonValue, code);
    QFETCH(bool, toLogin);
    ServicePeer peer;
    peer.answerJson(
        {{QStringLiteral("code"), code}, {QStringLiteral("message"), QStringLiteral("用户不存在")}}, status);
    Load load(peer.base());
    QSignalSpy failed(load.screen.get(), &PasswordController::failed);
    // The three router signals cover a navigation's start, its completion and its being given up,
    // so the else branch can rule out each of them.
    QSignalSpy leaving(load.router(), &Router::routeAboutToChange);
    QSignalSpy navigated(load.router(), &Router::navigated);
    QSignalSpy abandoned(load.router(), &Router::navigationAbandoned);
    load.screen->setNewPassword(QStringLiteral("pw-123"));
    load.screen->setConfirmPassword(QStringLiteral("pw-123"));
    QVERIFY(load.screen->submit());
    QVERIFY(waitFor([&] { return failed.size() == 1; }));
    QVERIFY(!load.screen->loading());
    if (toLogin) {
        QVERIFY(waitFor([&] { return load.router()->path() == QStringLiteral("/login"); }));
        // One failure must lead to one navigation, not to several that end on the same path.
        QCOMPARE(navigated.size(), 1);
    } else {
        // No navigation was started, so none can still be on its way.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(leaving.size(), 0);
        QCOMPARE(navigated.size(), 0);
        QCOMPARE(abandoned.size(), 0);
        QCOMPARE(load.context()->client()->inFlight(), 0);
        // This router was never sent anywhere, so having no current route confirms that the
        // failure left it alone.
        QVERIFY(!load.router()->hasCurrent());
    }
}

void TestPasswordController::changesThePasswordOnTheSimulator()
{
#ifndef MATTRESS_SIM
    // QSKIP returns from the test, but the code after it is still compiled in such a build, which
    // is why Simulator needs its fallback branches.
    QSKIP("the simulator is not part of this build");
#endif
    Simulator sim;
    QVERIFY(sim.start({QStringLiteral("--admin-password"), QStringLiteral("old-pw-1"),
                       QStringLiteral("--residents"), QStringLiteral("0")}));

    // Signs in with a Load of its own, so no session is shared between calls, and returns the user
    // id. A refusal, a timeout of the login or an exception gives an invalid QVariant, which the
    // checks below read as a failed sign-in.
    auto signIn = [&sim](const QString &password) {
        Load load(sim.base());
        auto login = load.account()->login({{QStringLiteral("baseUrl"), sim.base()},
                                            {QStringLiteral("username"), QStringLiteral("admin")},
                                            {QStringLiteral("password"), password}});
        waitFor([&] { return login.isFinished(); });
        // waitFor() may give up, so the state is checked again here; waiting on an unfinished
        // login further down would block.
        if (!login.isFinished() || login.isCanceled())
            return QVariant();
        try {
            // Called for its side effect: the future is finished, but an exception stored in it is
            // thrown again here.
            login.waitForFinished();
        } catch (...) {
            return QVariant();
        }
        auto me = load.account()->getApiUserInfo();
        waitFor([&] { return me.isFinished(); });
        try {
            return me.result().value(QStringLiteral("userId"));
        } catch (...) {
            return QVariant();
        }
    };
    const QVariant userId = signIn(QStringLiteral("old-pw-1"));
    // The id must be usable before it goes to setUid(); otherwise the change would be requested
    // for no particular account.
    QVERIFY(userId.isValid() && !userId.toString().isEmpty());

    // Separate from the ones inside signIn, so the toasts and the route seen below come from this
    // change alone.
    Load load(sim.base());
    QSignalSpy changed(load.screen.get(), &PasswordController::changed);
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    load.screen->setUid(userId);
    // Chinese characters and a space check that the text survives encoding, encryption and
    // decryption, because the next sign-in has to use exactly the same password.
    load.screen->setNewPassword(QStringLiteral("新的密码 Nine9"));
    load.screen->setConfirmPassword(QStringLiteral("新的密码 Nine9"));
    QVERIFY(load.screen->submit());
    QVERIFY(waitFor([&] { return changed.size() == 1; }));
    QCOMPARE(toasts.last().at(1).toString(), QStringLiteral("修改成功，请重新登录"));
    QVERIFY(waitFor([&] { return load.router()->path() == QStringLiteral("/login"); }));

    QVERIFY(signIn(QStringLiteral("新的密码 Nine9")).isValid());
    // The new password is tried first, which shows that the service still answers. The failure
    // here then points to the old password having been replaced, and not to a simulator that has
    // stopped.
    QVERIFY(!signIn(QStringLiteral("old-pw-1")).isValid());

    // An account the service does not know: HTTP 400 with "90000", and the login screen follows.
    Load unknown(sim.base());
    QSignalSpy failed(unknown.screen.get(), &PasswordController::failed);
    unknown.screen->setUid(QStringLiteral("987654"));
    // Seven characters, typed the same twice, pass the screen's own rules, so the refusal has to
    // come from the service.
    unknown.screen->setNewPassword(QStringLiteral("x-12345"));
    unknown.screen->setConfirmPassword(QStringLiteral("x-12345"));
    QVERIFY(unknown.screen->submit());
    QVERIFY(waitFor([&] { return failed.size() == 1; }));
    QVERIFY(waitFor([&] { return unknown.router()->path() == QStringLiteral("/login"); }));
}

QTEST_GUILESS_MAIN(TestPasswordController)
#include "tst_passwordcontroller.moc"
