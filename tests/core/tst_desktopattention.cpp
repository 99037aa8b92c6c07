// Alarms outside the window, against a real notification service on the test session bus: a small
// D-Bus peer on its own bus connection that owns org.freedesktop.Notifications and records Notify.
#include "desktopattention.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {
constexpr auto PeerConnection = "notification-peer";

struct NotifyCall
{
    QString appName;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};
} // namespace

class NotificationPeer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    QList<NotifyCall> calls;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("actions"),
                             QStringLiteral("body-markup")};

  public slots:
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append({appName, summary, body, actions, hints});
        return uint(100 + calls.size());
    }
    QStringList GetCapabilities() { return capabilities; }
    void CloseNotification(uint) {}
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("peer");
    }
};

class TestDesktopAttention : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run through scripts/test");
    }

    void cleanup()
    {
        QDBusConnection peer(QString::fromLatin1(PeerConnection));
        if (peer.isConnected()) {
            peer.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
            peer.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        }
        QDBusConnection::disconnectFromBus(QString::fromLatin1(PeerConnection));
    }

    void inactiveWindowNotifiesAndClickOpens()
    {
        NotificationPeer peer;
        startPeer(&peer);
        QWindow window; // never shown: not the active window
        DesktopAttention attention;
        attention.setWindow(&window);
        QSignalSpy notified(&attention, &DesktopAttention::notified);
        QSignalSpy activated(&attention, &DesktopAttention::activated);

        // The capabilities were asked first: once a later call's answer is in, so is theirs, and the
        // markup rule is the peer's.
        roundTrip();
        attention.alarm(QStringLiteral("离床超时"), QStringLiteral("101房 3床 <b>王芳</b>&amp; 离床超时"));
        QTRY_COMPARE(notified.size(), 1);
        QCOMPARE(peer.calls.size(), 1);
        const NotifyCall &call = peer.calls.first();
        QCOMPARE(call.summary, QStringLiteral("离床超时"));
        // The peer reads markup: the resident's name must reach it as text, not as markup.
        QCOMPARE(call.body, QStringLiteral("101房 3床 &lt;b&gt;王芳&lt;/b&gt;&amp;amp; 离床超时"));
        QVERIFY(call.actions.contains(QStringLiteral("default")));
        QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), 2);

        // The desktop reports a click on our notification: the board gets the plain sentence.
        emitSignal(QStringLiteral("ActionInvoked"),
                   {QVariant::fromValue(notified.first().first().toUInt()), QStringLiteral("default")});
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("101房 3床 <b>王芳</b>&amp; 离床超时"));

        // Another program's notification id is not ours.
        emitSignal(QStringLiteral("ActionInvoked"),
                   {QVariant::fromValue(uint(9999)), QStringLiteral("default")});
        // A closed notification is forgotten: a late click on it opens nothing.
        emitSignal(QStringLiteral("NotificationClosed"),
                   {QVariant::fromValue(notified.first().first().toUInt()), QVariant::fromValue(uint(2))});
        emitSignal(QStringLiteral("ActionInvoked"),
                   {QVariant::fromValue(notified.first().first().toUInt()), QStringLiteral("default")});
        // The peer's reply to a call comes after the signals it sent before: once it is in, so are they.
        roundTrip();
        QCOMPARE(activated.size(), 1);
    }

    // While alarms wait for an acknowledgement, every time the window stops being the active one
    // its taskbar entry asks again; once none waits, nothing more is asked.
    void pendingAlarmsAskAgainWheneverTheWindowIsLeft()
    {
        DesktopAttention attention;
        QWindow window; // never shown: not the active window
        attention.setWindow(&window);
        QSignalSpy asked(&attention, &DesktopAttention::attentionRequested);
        attention.setPending(true);
        QCOMPARE(asked.size(), 1);
        emit window.activeChanged();
        emit window.activeChanged();
        QCOMPARE(asked.size(), 3);
        attention.setPending(false);
        emit window.activeChanged();
        QCOMPARE(asked.size(), 3);
    }

    void plainServiceGetsTextUnescaped()
    {
        NotificationPeer peer;
        peer.capabilities = {QStringLiteral("body"), QStringLiteral("actions")};
        startPeer(&peer);
        QWindow window;
        DesktopAttention attention;
        attention.setWindow(&window);
        QSignalSpy notified(&attention, &DesktopAttention::notified);
        // The capabilities were asked first, so their answer is in once the first alarm's is.
        attention.alarm(QStringLiteral("t"), QStringLiteral("a<b>&c"));
        QTRY_COMPARE(notified.size(), 1);
        attention.alarm(QStringLiteral("t"), QStringLiteral("a<b>&c"));
        QTRY_COMPARE(notified.size(), 2);
        QCOMPARE(peer.calls.at(1).body, QStringLiteral("a<b>&c"));
    }

    void longTextsAreBounded()
    {
        NotificationPeer peer;
        startPeer(&peer);
        QWindow window;
        DesktopAttention attention;
        attention.setWindow(&window);
        QSignalSpy notified(&attention, &DesktopAttention::notified);
        attention.alarm(QString(1 << 20, QLatin1Char('t')), QString(1 << 20, QLatin1Char('s')));
        QTRY_COMPARE(notified.size(), 1);
        QCOMPARE(peer.calls.first().summary.size(), DesktopAttention::MaxTitle);
        QCOMPARE(peer.calls.first().body.size(), DesktopAttention::MaxBody);
        QVERIFY(peer.calls.first().body.endsWith(QChar(0x2026)));
    }

    void activeWindowOrNoServiceStaysQuiet()
    {
        DesktopAttention attention;
        QSignalSpy notified(&attention, &DesktopAttention::notified);
        // No window: nothing to flash and nothing to raise.
        attention.alarm(QStringLiteral("t"), QStringLiteral("s"));
        // No notification service on the bus: skipped without a warning.
        QWindow window;
        attention.setWindow(&window);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        attention.alarm(QStringLiteral("t"), QStringLiteral("s"));
        // The error reply comes back through the event loop, before the answer to a later call.
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                           QStringLiteral("/org/freedesktop/DBus"),
                                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
            QDBus::BlockWithGui);
        QCoreApplication::processEvents();
        QCOMPARE(notified.size(), 0);
    }

    void boundedKeepsSurrogatePairs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "abc" << 5 << "abc";
        QTest::newRow("exact") << "abcde" << 5 << "abcde";
        QTest::newRow("cut") << "abcdef" << 5 << QStringLiteral("abcd…");
        QTest::newRow("pair kept whole") << QStringLiteral("abc😀def") << 5 << QStringLiteral("abc…");
    }
    void boundedKeepsSurrogatePairs()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, expected);
        QCOMPARE(DesktopAttention::bounded(text, max), expected);
    }

  private:
    void startPeer(NotificationPeer *peer)
    {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QString::fromLatin1(PeerConnection));
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), peer,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    /// A call to the peer through the client's own connection; the peer's object answers on this thread.
    void roundTrip()
    {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                           QStringLiteral("/org/freedesktop/Notifications"),
                                           QStringLiteral("org.freedesktop.Notifications"),
                                           QStringLiteral("GetCapabilities")),
            QDBus::BlockWithGui);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCoreApplication::processEvents();
    }

    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        QVERIFY(QDBusConnection(QString::fromLatin1(PeerConnection)).send(signal));
    }
};

QTEST_MAIN(TestDesktopAttention)
#include "tst_desktopattention.moc"
