// The live status channel against real loopback peers: messages, loss, reconnection, half-open links.
#include "boardcontroller.h"
#include "livechannel.h"
#include "loadbuilder.h"
#include "loadinputs.h"
#include "servicepeer.h"
#include "silentspeaker.h"
#include "simprocess.h"
#include "speaker.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <appcontext.h>
#include <localstore.h>
#include <notifier.h>
#include <sessionstore.h>
#include <storecontainer.h>
#include <systeminfostore.h>

namespace {

// Retries start at 50 ms, are capped at 200 ms and have no jitter, so waits are short and can be
// compared exactly. The one-minute ping and pong times keep the heartbeat out of tests that do not
// shorten them. A field not set here, such as connectTimeoutMs, keeps the channel's default.
LiveChannel::Timing fastTiming()
{
    LiveChannel::Timing t;
    t.firstRetryMs = 50;
    t.maxRetryMs = 200;
    t.jitter = 0;
    t.pingIntervalMs = 60000;
    t.pongTimeoutMs = 60000;
    return t;
}

/// Whether @p channel has a connection attempt under way: a socket of its own still connecting.
bool attemptUnderWay(const LiveChannel &channel)
{
    // The lookup goes by QObject parentage, so it sees a socket only while the channel is its
    // ancestor. A socket made without that parent would make this return false.
    const auto sockets = channel.findChildren<QWebSocket *>();
    return std::any_of(sockets.begin(), sockets.end(), [](const QWebSocket *socket) {
        return socket->state() == QAbstractSocket::ConnectingState;
    });
}

/// A WebSocket peer on 127.0.0.1 that keeps the sockets it accepted and the handshakes' token headers.
struct Peer
{
    QWebSocketServer server{QStringLiteral("peer"), QWebSocketServer::NonSecureMode};
    // Nothing is ever removed, so the size counts all connections accepted so far, including
    // closed ones. Tests rely on this to tell whether another attempt got through.
    QList<QWebSocket *> sockets;
    // Filled together with sockets, so the same index in both lists belongs to the same handshake.
    QList<QByteArray> tokens;

    Peer()
    {
        // Port 0 lets the system pick a free port, which url() reads back with serverPort().
        server.listen(QHostAddress::LocalHost, 0);
        // The handler captures this, so a Peer has to stay where it was constructed.
        QObject::connect(&server, &QWebSocketServer::newConnection, &server, [this] {
            // One signal may stand for several waiting connections. The loop takes them until the
            // server returns null.
            while (QWebSocket *s = server.nextPendingConnection()) {
                sockets << s;
                tokens << s->request().rawHeader("lh-token");
            }
        });
    }
    // The default name is not ASCII, so tests that use it also send a percent-encoded query
    // through a real handshake.
    QUrl url(const QString &name = QStringLiteral("值班员")) const
    {
        return LiveChannel::address(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()), name);
    }
};

/// Accepts the WebSocket handshake by hand and then never answers anything, pings included.
struct SilentPeer
{
    QTcpServer server;
    QList<QTcpSocket *> sockets;

    SilentPeer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            sockets << s;
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                const QByteArray request = s->readAll();
                if (!request.contains("Sec-WebSocket-Key:"))
                    return;
                // 18 is the length of "Sec-WebSocket-Key:", so the slice starts right after the
                // colon. The next line cuts it at the end of that header line and trims the space.
                QByteArray key = request.mid(request.indexOf("Sec-WebSocket-Key:") + 18);
                key = key.left(key.indexOf("\r\n")).trimmed();
                // The WebSocket standard has the server prove it read the key: it appends this
                // fixed GUID, hashes with SHA-1 and answers in Base64. With any other value the
                // client would reject the handshake and never reach Connected.
                const QByteArray accept =
                    QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                             QCryptographicHash::Sha1)
                        .toBase64();
                s->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Accept: " +
                         accept + "\r\n\r\n");
                // From here on nothing reads the socket, so the client's pings get no pong while
                // the TCP connection stays open. That is the half-open link the test needs.
                QObject::disconnect(s, &QTcpSocket::readyRead, nullptr, nullptr);
            });
        });
    }
};

/// A TCP peer that answers the handshake as told: never, with an HTTP status, or by accepting it.
struct HandshakePeer
{
    enum Mode
    {
        NeverAnswer,
        Status,
        Accept
    };
    QTcpServer server;
    QList<QTcpSocket *> sockets;
    // Looked at when a request arrives, not when the connection is made, so a test may change it
    // between attempts and the next handshake follows the new value.
    Mode mode = NeverAnswer;
    // Used only in Status mode.
    int status = 401;

    HandshakePeer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            sockets << s;
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                const QByteArray request = s->readAll();
                // In NeverAnswer mode the request is read and the socket left open, so the client
                // sees neither a refusal nor a close and has to give up by its own deadline.
                if (!request.contains("Sec-WebSocket-Key:") || mode == NeverAnswer)
                    return;
                if (mode == Status) {
                    // With status 503 the first line reads "HTTP/1.1 503 Refused". The zero
                    // Content-Length marks the reply as complete although the connection is not
                    // closed here.
                    s->write("HTTP/1.1 " + QByteArray::number(status) +
                             " Refused\r\nContent-Length: 0\r\n\r\n");
                    return;
                }
                QByteArray key = request.mid(request.indexOf("Sec-WebSocket-Key:") + 18);
                key = key.left(key.indexOf("\r\n")).trimmed();
                const QByteArray accept =
                    QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                             QCryptographicHash::Sha1)
                        .toBase64();
                // The read handler stays connected after this, but later frames lack the key
                // header and are dropped above. Pings therefore go unanswered here too, which the
                // long ping interval of fastTiming() keeps from mattering.
                s->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Accept: " +
                         accept + "\r\n\r\n");
            });
        });
    }
    QUrl url() const
    {
        return LiveChannel::address(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort()), "a");
    }
};

} // namespace

// The class holds no state. Each test builds its own peer, channel or board as locals, so none
// depends on what another left behind. A slot ending in _data supplies the rows for the test of
// the same name.
class TestLiveChannel : public QObject
{
    Q_OBJECT
  private slots:
    void address_data();
    void address();
    void retryDelay_data();
    void retryDelay();
    void malformedMessagesNeverStopLaterOnes();
    void reconnectsAfterLossAndSaysSo();
    void noReconnectionWhileSignedOut();
    void halfOpenConnectionIsDetected();
    void unusableAddressLeavesBoardWithoutChannel();
    void unansweredHandshakeCountsAsFailedAttempt();
    void refusedHandshake_data();
    void refusedHandshake();
    void oversizedMessageIsDropped();
    void refusedSessionSignsTheBoardOut();
    void closingStopsForGood();
    void reconnectsAgainstTheSimulator();
    void serviceRestartSignsTheBoardOut();
};

// An empty expected value stands for an invalid URL, not for a URL that is an empty string.
void TestLiveChannel::address_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("host and port") << "ws://127.0.0.1:6601"
                                   << "admin"
                                   << "ws://127.0.0.1:6601/ws/customer?username=admin";
    QTest::newRow("trailing slash") << "ws://127.0.0.1:6601/"
                                    << "a"
                                    << "ws://127.0.0.1:6601/ws/customer?username=a";
    // Left unencoded, the & would start another query item and the # a fragment, so the name would
    // arrive cut short. They become %26 and %23, and the two Chinese characters become six UTF-8
    // bytes.
    QTest::newRow("name encoded") << "wss://127.0.0.1"
                                  << "值班 a&b#c"
                                  << "wss://127.0.0.1/ws/customer?username=%E5%80%BC%E7%8F%AD%20a%26b%23c";
    QTest::newRow("empty base") << ""
                                << "a"
                                << "";
    QTest::newRow("http base is no channel address") << "http://127.0.0.1:6601"
                                                     << "a"
                                                     << "";
    QTest::newRow("malformed base") << "ws://"
                                    << "a"
                                    << "";
}

void TestLiveChannel::address()
{
    QFETCH(QString, base);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QUrl url = LiveChannel::address(base, name);
    QCOMPARE(url.isValid(), !expected.isEmpty());
    if (url.isValid()) {
        // The default form of toString() decodes some characters for display, which would hide a
        // missing escape.
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
        // Decoding the query has to give back the exact name, so the encoding is checked in both
        // directions.
        QCOMPARE(QUrlQuery(url).queryItemValue("username", QUrl::FullyDecoded), name);
    }
}

// The wait doubles from 1000 ms per attempt, counted from 0: attempt 4 gives 16000, and attempt 5
// would give 32000 but is held at 30000.
void TestLiveChannel::retryDelay_data()
{
    QTest::addColumn<int>("attempt");
    QTest::addColumn<double>("unit");
    QTest::addColumn<int>("expected");
    // unit 0.5 is the nominal wait; 0 and 1 are the ends of the ±20 % jitter.
    QTest::newRow("first") << 0 << 0.5 << 1000;
    QTest::newRow("second") << 1 << 0.5 << 2000;
    QTest::newRow("fifth") << 4 << 0.5 << 16000;
    QTest::newRow("capped") << 5 << 0.5 << 30000;
    // Doubling 1000 forty times goes far beyond a 32-bit int, so this row fails if the cap is
    // applied only after an overflow.
    QTest::newRow("stays capped") << 40 << 0.5 << 30000;
    QTest::newRow("jitter low") << 0 << 0.0 << 800;
    // The nominal wait for attempt 2 is 4000 ms, and the upper jitter end makes it 4000 * 1.2 =
    // 4800.
    QTest::newRow("jitter high") << 2 << 1.0 << 4800;
    // 30000 * 1.2 would be 36000, so the cap has to hold after the jitter as well.
    QTest::newRow("jitter never above the cap") << 9 << 1.0 << 30000;
    // Jitter works on the capped wait: 30000 * 0.8 = 24000.
    QTest::newRow("jitter below the cap") << 9 << 0.0 << 24000;
}

void TestLiveChannel::retryDelay()
{
    QFETCH(int, attempt);
    QFETCH(double, unit);
    QFETCH(int, expected);
    // Uses the default Timing, so the rows also pin the default first wait, cap and jitter.
    // Changing a default means changing the rows.
    QCOMPARE(LiveChannel::retryDelayMs(attempt, LiveChannel::Timing{}, unit), expected);
}

void TestLiveChannel::malformedMessagesNeverStopLaterOnes()
{
    Peer peer;
    LiveChannel channel;
    channel.setTiming(fastTiming());
    channel.setTokenSource([] { return std::optional<QString>(QStringLiteral("tok")); });
    QSignalSpy received(&channel, &LiveChannel::statusReceived);
    channel.open(peer.url());
    QTRY_COMPARE(channel.state(), LiveChannel::Connected);
    // The two ends learn of the handshake at different moments, so the test waits for the peer's
    // socket as well before using it.
    QTRY_COMPARE(peer.sockets.size(), 1);
    QWebSocket *s = peer.sockets.first();
    s->sendTextMessage("not json");
    s->sendTextMessage(R"({"heartRate":70})");
    s->sendTextMessage(R"({"customer":5})");
    // The content would be a valid message if sent as text. It is ignored because it comes as a
    // binary frame.
    s->sendBinaryMessage(R"({"customer":{"id":1}})");
    s->sendTextMessage(R"({"customer":{"id":7,"bedAlarmStatus":1},"isAlarm":true,"message":"离床"})");
    s->sendTextMessage(R"({"customer":{"id":8}})");
    // Messages arrive in the order sent, so two signals carrying ids 7 and 8 show that the four
    // before them raised none.
    QTRY_COMPARE(received.size(), 2);
    const auto first = received.at(0).at(0).value<StatusMessage>();
    QCOMPARE(first.customer.value("id").toInt(), 7);
    QVERIFY(first.isAlarm);
    QCOMPARE(first.message, "离床");
    QCOMPARE(received.at(1).at(0).value<StatusMessage>().customer.value("id").toInt(), 8);
    QCOMPARE(channel.state(), LiveChannel::Connected);
    QCOMPARE(peer.tokens.first(), QByteArray("tok"));
}

void TestLiveChannel::reconnectsAfterLossAndSaysSo()
{
    Peer peer;
    LiveChannel channel;
    channel.setTiming(fastTiming());
    channel.setTokenSource([] { return std::optional<QString>(QStringLiteral("tok")); });
    QSignalSpy reconnected(&channel, &LiveChannel::reconnected);
    channel.open(peer.url());
    QTRY_COMPARE(channel.state(), LiveChannel::Connected);
    QCOMPARE(reconnected.size(), 0); // the first connection is no reconnection
    QVERIFY(!channel.lostSince().isValid());

    QTRY_COMPARE(peer.sockets.size(), 1);
    // Must come before the close, or the retry 50 ms later could succeed before the lost state is
    // looked at. The system still completes TCP connections to the listening port, so an attempt
    // hangs in its handshake and is not refused.
    peer.server.pauseAccepting();
    peer.sockets.first()->close();
    QTRY_COMPARE(channel.state(), LiveChannel::Reconnecting);
    const QDateTime lost = channel.lostSince();
    QVERIFY(lost.isValid());
    // An attempt that gets nowhere (the peer takes no connection) keeps the time of the loss: the
    // next one is under way, its handshake unanswered, and nothing changed.
    QTRY_VERIFY(attemptUnderWay(channel));
    QCOMPARE(channel.state(), LiveChannel::Reconnecting);
    // lostSince() names the start of the outage, so a further attempt must not move it forward.
    QCOMPARE(channel.lostSince(), lost);
    peer.server.resumeAccepting();
    QTRY_COMPARE(channel.state(), LiveChannel::Connected);
    QCOMPARE(reconnected.size(), 1);
    QVERIFY(!channel.lostSince().isValid());
    // At least two, since attempts queued while the server was paused may be accepted along with
    // the one that succeeded.
    QTRY_VERIFY(peer.sockets.size() >= 2);
    QCOMPARE(peer.tokens.last(), QByteArray("tok"));
}

void TestLiveChannel::noReconnectionWhileSignedOut()
{
    Peer peer;
    LiveChannel channel;
    channel.setTiming(fastTiming());
    std::optional<QString> token = QStringLiteral("tok");
    // Captured by reference, so the channel sees the reset below the next time it asks for the
    // token.
    channel.setTokenSource([&token] { return token; });
    channel.open(peer.url());
    QTRY_COMPARE(peer.sockets.size(), 1);
    QTRY_COMPARE(channel.state(), LiveChannel::Connected);
    QSignalSpy signedOut(&channel, &LiveChannel::signedOut);
    // The token has to be gone before the connection is lost, because the channel then decides
    // between retrying and signing out.
    token.reset();
    peer.sockets.first()->close();
    QTRY_COMPARE(channel.state(), LiveChannel::Closed);
    QCOMPARE(signedOut.size(), 1);
    // No retry is pending, so no later attempt can come.
    QCOMPARE(channel.pendingRetryMs(), -1);
    // Still the one socket from the first connection.
    QCOMPARE(peer.sockets.size(), 1);
}

void TestLiveChannel::halfOpenConnectionIsDetected()
{
    SilentPeer peer;
    LiveChannel channel;
    LiveChannel::Timing timing = fastTiming();
    // A ping goes out after 100 ms and its pong is due 100 ms later, so the loss shows after about
    // 200 ms, well within the 2000 ms allowed below.
    timing.pingIntervalMs = 100;
    timing.pongTimeoutMs = 100;
    timing.firstRetryMs = 10000; // stay in the lost state long enough to look at it
    // The cap has to rise too, or the 200 ms from fastTiming() would cut the first wait short.
    timing.maxRetryMs = 10000;
    channel.setTiming(timing);
    channel.setTokenSource([] { return std::optional<QString>(QStringLiteral("tok")); });
    channel.open(
        LiveChannel::address(QStringLiteral("ws://127.0.0.1:%1").arg(peer.server.serverPort()), "a"));
    QTRY_COMPARE(channel.state(), LiveChannel::Connected);
    // The peer never closes the connection; only the missing pong can tell it is dead.
    QTRY_COMPARE_WITH_TIMEOUT(channel.state(), LiveChannel::Reconnecting, 2000);
    // With no jitter the first wait is exactly firstRetryMs.
    QCOMPARE(channel.pendingRetryMs(), 10000);
}

void TestLiveChannel::unusableAddressLeavesBoardWithoutChannel()
{
    LiveChannel channel;
    // An empty base gives an invalid URL. The channel reports that as a state of its own, apart
    // from Closed, and schedules no retry since waiting cannot mend an address.
    channel.open(LiveChannel::address(QString(), "a"));
    QCOMPARE(channel.state(), LiveChannel::Unavailable);
    QCOMPARE(channel.pendingRetryMs(), -1);
}

void TestLiveChannel::unansweredHandshakeCountsAsFailedAttempt()
{
    HandshakePeer peer;
    LiveChannel channel;
    LiveChannel::Timing timing = fastTiming();
    timing.connectTimeoutMs = 150;
    channel.setTiming(timing);
    channel.setTokenSource([] { return std::optional<QString>(QStringLiteral("tok")); });
    QSignalSpy reconnected(&channel, &LiveChannel::reconnected);
    channel.open(peer.url());
    // Checked before any event is processed, so open() itself has to set this state.
    QCOMPARE(channel.state(), LiveChannel::Connecting);
    // The peer takes every connection and never answers: each attempt ends at its deadline and the
    // backoff goes on with the next one.
    QTRY_COMPARE(channel.state(), LiveChannel::Reconnecting);
    // Three connections mean two attempts timed out and were followed by another. With waits of 50
    // and 100 ms between the 150 ms deadlines, the third comes after about 450 ms.
    QTRY_VERIFY_WITH_TIMEOUT(peer.sockets.size() >= 3, 10000);
    QCOMPARE(channel.state(), LiveChannel::Reconnecting);
    // Once the service answers again, the next attempt gets through.
    peer.mode = HandshakePeer::Accept;
    QTRY_COMPARE_WITH_TIMEOUT(channel.state(), LiveChannel::Connected, 10000);
    // The signal comes although the channel was never connected before: success after a failed
    // first attempt counts as a reconnection too.
    QCOMPARE(reconnected.size(), 1);
}

void TestLiveChannel::refusedHandshake_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sessionGone");
    QTest::newRow("unauthorised") << 401 << true;
    QTest::newRow("forbidden") << 403 << true;
    QTest::newRow("service unavailable") << 503 << false;
    QTest::newRow("not found") << 404 << false;
}

// An unauthorised or forbidden refusal means the session is gone (a service that restarted forgets
// its sessions and answers 403); any other refusal is a service that may come back, and the channel
// keeps trying.
void TestLiveChannel::refusedHandshake()
{
    QFETCH(int, status);
    QFETCH(bool, sessionGone);
    HandshakePeer peer;
    peer.mode = HandshakePeer::Status;
    peer.status = status;
    LiveChannel channel;
    channel.setTiming(fastTiming());
    channel.setTokenSource([] { return std::optional<QString>(QStringLiteral("tok")); });
    QSignalSpy refused(&channel, &LiveChannel::sessionRefused);
    channel.open(peer.url());
    if (sessionGone) {
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(channel.state(), LiveChannel::Closed);
        QCOMPARE(channel.pendingRetryMs(), -1); // so no later attempt can come
        QCOMPARE(peer.sockets.size(), 1);
        QCOMPARE(refused.size(), 1);
    } else {
        // A third connection shows that the refusal of the first and of the second attempt each
        // led to a retry.
        QTRY_VERIFY(peer.sockets.size() >= 3);
        QCOMPARE(channel.state(), LiveChannel::Reconnecting);
        QCOMPARE(refused.size(), 0);
    }
}

void TestLiveChannel::oversizedMessageIsDropped()
{
    Peer peer;
    LiveChannel channel;
    channel.setTiming(fastTiming());
    channel.setTokenSource([] { return std::optional<QString>(QStringLiteral("tok")); });
    QSignalSpy received(&channel, &LiveChannel::statusReceived);
    channel.open(peer.url());
    QTRY_COMPARE(peer.sockets.size(), 1);
    QTRY_COMPARE(channel.state(), LiveChannel::Connected);
    // Has to be registered before the message is sent. The test also fails if the warning never
    // appears.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("live message larger than \\d+ bytes dropped")));
    // A valid message that would update resident 1, padded past the limit.
    const QByteArray head = R"({"customer":{"id":1},"isAlarm":true,"message":")";
    // The padding alone is as long as the limit, so head and tail push the message over it. It
    // stays valid JSON, which leaves its size as the only reason to drop it.
    QByteArray big = head + QByteArray(qsizetype(LiveChannel::MaxMessageBytes), 'x') + R"("})";
    peer.sockets.first()->sendTextMessage(QString::fromLatin1(big));
    big.clear();
    // The channel comes back and goes on with ordinary messages.
    QTRY_VERIFY_WITH_TIMEOUT(peer.sockets.size() >= 2, 20000);
    QTRY_COMPARE(channel.state(), LiveChannel::Connected);
    peer.sockets.last()->sendTextMessage(R"({"customer":{"id":2}})");
    QTRY_COMPARE(received.size(), 1);
    // Had the oversized message been passed on, the first entry would carry id 1.
    QCOMPARE(received.first().at(0).value<StatusMessage>().customer.value("id").toInt(), 2);
}

// The board's operator sees the same as after an HTTP 401: the session is cleared, one alert, and
// the interface reloads onto the login screen once confirmed; the channel stays closed.
void TestLiveChannel::refusedSessionSignsTheBoardOut()
{
    SilentSpeaker speaker;
    QTemporaryDir dir;
    // The stores are declared before the context that is built on them, so they are destroyed
    // after it.
    LocalStore local(dir.filePath(QStringLiteral("local.json")));
    SessionStore session;
    const auto owned = LoadBuilder::build({&local, &session});
    AppContext &context = *owned;
    ServicePeer service;
    HandshakePeer live;
    live.mode = HandshakePeer::Status;
    live.status = 401;
    context.stores()->systemInfo()->setBaseApiUrl(service.base());
    context.stores()->systemInfo()->setBaseWsUrl(
        QStringLiteral("ws://127.0.0.1:%1").arg(live.server.serverPort()));
    // The board needs a token to start out signed in. Its disappearance below shows that the
    // refusal cleared the session.
    session.setToken(QStringLiteral("forgotten-by-the-service"));
    // The tests read the alert's arguments by position: 0 is the id that resolve() takes, 1 the
    // title and 2 the text.
    QSignalSpy alerts(context.notifier(), &Notifier::alertRequested);
    QSignalSpy reloads(&context, &AppContext::reloadRequested);

    BoardController::Inputs inputs = inputsFrom<BoardController>(&context);
    inputs.speaker = &speaker;
    BoardController board(inputs);
    // Set before start() so that the first connection already runs with the short waits.
    board.setChannelTiming(fastTiming());
    board.start();
    QTRY_COMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first().at(1).toString(), QStringLiteral("提示"));
    QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("您已被登出，请重新登录！"));
    QVERIFY(!session.token().has_value());
    QCOMPARE(board.channel()->state(), LiveChannel::Closed);
    QCOMPARE(board.channel()->pendingRetryMs(), -1); // so no later attempt can come
    QCOMPARE(live.sockets.size(), 1);
    QCOMPARE(alerts.size(), 1);
    context.notifier()->resolve(alerts.first().at(0).toInt(), true);
    QTRY_COMPARE(reloads.size(), 1);
}

void TestLiveChannel::closingStopsForGood()
{
    Peer peer;
    // On the heap so that the test can destroy it while the connection is still up.
    auto *channel = new LiveChannel;
    channel->setTiming(fastTiming());
    channel->setTokenSource([] { return std::optional<QString>(QStringLiteral("tok")); });
    channel->open(peer.url());
    QTRY_COMPARE(channel->state(), LiveChannel::Connected);
    QTRY_COMPARE(peer.sockets.size(), 1);
    // Watches the peer's end of the connection and has to exist before the delete, or the
    // disconnect could be missed.
    QSignalSpy gone(peer.sockets.first(), &QWebSocket::disconnected);
    delete channel; // the board going away
    QTRY_COMPARE(gone.size(), 1);
    // The channel and its timers are gone with it: nothing is left to connect again.
    QCoreApplication::sendPostedEvents();
    // Posted events were delivered just before, so a reconnect still queued would have had its
    // turn before this count.
    QCOMPARE(peer.sockets.size(), 1);
}

/// Signs in to the simulator at @p hostPort as the login screen would; the token, empty on failure.
static QString signInTo(const QString &hostPort)
{
    // The reply is a child of this manager and the form becomes a child of the reply, so all three
    // are freed on return, also after a timeout.
    QNetworkAccessManager http;
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const QList<std::pair<QByteArray, QByteArray>> fields{
        {"baseUrl", "http://" + hostPort.toUtf8()}, {"username", "admin"}, {"password", "admin123"}};
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
        part.setBody(value);
        form->append(part);
    }
    QNetworkReply *reply = http.post(QNetworkRequest(QUrl("http://" + hostPort + "/login")), form);
    // The form has to outlive the upload, so the reply takes ownership only once post() has
    // returned it.
    form->setParent(reply);
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
        return {};
    // A body that is not JSON, or has no "data" string, gives an empty result here, which callers
    // check for.
    return QJsonDocument::fromJson(reply->readAll()).object().value("data").toString();
}

// A service that restarts forgets the session: the board's next attempt is refused, and the operator
// gets the sign-out alert at once instead of a board that reconnects for ever and hears nothing.
void TestLiveChannel::serviceRestartSignsTheBoardOut()
{
#ifndef MATTRESS_SIM
    QSKIP("the simulator is not part of this build");
#else
    // Held by pointer so that a second process can take its place later in the test.
    auto sim = std::make_unique<SimProcess>(QStringLiteral(MATTRESS_SIM));
    QString error;
    QVERIFY2(sim->start({"--interval", "0"}, &error), qPrintable(error));
    // Kept in a variable because the second process has to listen at the same address after the
    // first has stopped.
    const QString hostPort = sim->hostPort();
    const QString token = signInTo(hostPort);
    QVERIFY(!token.isEmpty());

    SilentSpeaker speaker;
    QTemporaryDir dir;
    LocalStore local(dir.filePath(QStringLiteral("local.json")));
    SessionStore session;
    const auto owned = LoadBuilder::build({&local, &session});
    AppContext &context = *owned;
    context.stores()->systemInfo()->setBaseApiUrl("http://" + hostPort);
    context.stores()->systemInfo()->setBaseWsUrl("ws://" + hostPort);
    session.setToken(token);
    QSignalSpy alerts(context.notifier(), &Notifier::alertRequested);
    BoardController::Inputs inputs = inputsFrom<BoardController>(&context);
    inputs.speaker = &speaker;
    BoardController board(inputs);
    board.setChannelTiming(fastTiming());
    board.start();
    QTRY_VERIFY_WITH_TIMEOUT(board.connectionOk(), 10000);

    QVERIFY(sim->stop());
    // Waits until the board has noticed the loss before the new process starts, so the refusal
    // comes from a retry and not from the old connection.
    QTRY_COMPARE(board.channel()->state(), LiveChannel::Reconnecting);
    sim = std::make_unique<SimProcess>(QStringLiteral(MATTRESS_SIM));
    // Listening at the old address lets the board's stored URLs reach the new process, which never
    // issued the token the board still sends.
    QVERIFY2(sim->start({"--interval", "0", "--listen", hostPort}, &error), qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(alerts.size(), 1, 10000);
    QCOMPARE(alerts.first().at(2).toString(), QStringLiteral("您已被登出，请重新登录！"));
    QCOMPARE(board.channel()->state(), LiveChannel::Closed);
    QCOMPARE(board.channel()->pendingRetryMs(), -1);
    QVERIFY(!session.token().has_value());
    QVERIFY(sim->stop());
#endif
}

void TestLiveChannel::reconnectsAgainstTheSimulator()
{
#ifndef MATTRESS_SIM
    QSKIP("the simulator is not part of this build");
#else
    SimProcess sim(QStringLiteral(MATTRESS_SIM));
    QString error;
    QVERIFY2(sim.start({"--interval", "0", "--drop-ws-after", "1"}, &error), qPrintable(error));
    const QString hostPort = sim.hostPort();
    const QString token = signInTo(hostPort);
    QVERIFY(!token.isEmpty());

    // Declared before the channel so that the list is still there for any state change the channel
    // reports until it is destroyed.
    QList<LiveChannel::State> states;
    LiveChannel channel;
    channel.setTiming(fastTiming());
    channel.setTokenSource([token] { return std::optional<QString>(token); });
    QSignalSpy reconnected(&channel, &LiveChannel::reconnected);
    connect(&channel, &LiveChannel::stateChanged, this, [&] { states << channel.state(); });
    channel.open(LiveChannel::address("ws://" + hostPort, "admin"));
    // Two reconnections mean three connections in all. The simulator ends them by itself, as its
    // drop option asks, so the test never closes one.
    QTRY_COMPARE_WITH_TIMEOUT(reconnected.size(), 2, 10000);
    // Looked up in the recorded list, because a lost state lasting about 50 ms could slip between
    // two polls of state().
    QVERIFY(states.contains(LiveChannel::Reconnecting));
    // The link may have been dropped again since the second reconnection, so this waits and does
    // not compare at once.
    QTRY_COMPARE(channel.state(), LiveChannel::Connected);
    QVERIFY(sim.stop());
#endif
}

// Runs the tests with a QCoreApplication, which gives the sockets and timers their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestLiveChannel)
#include "tst_livechannel.moc"
