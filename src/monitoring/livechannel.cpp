/*
 * Keeps one WebSocket connection to the service and hands on the status messages that arrive over
 * it. open() makes the first attempt(); timeouts, failed handshakes and disconnects lead to
 * onGone(), which drops the socket and then either starts m_retry for another attempt or ends the
 * session when the handshake was refused or no token is left. m_socket is the current socket, and
 * handlers compare their own socket with it so that late signals from a dropped one change
 * nothing.
 */
#include "livechannel.h"

#include "tlsfailure.h"

#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QWebSocket>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcLive, "mattress.live")

LiveChannel::LiveChannel(QObject *parent) : QObject(parent)
{
    // These three timers each guard one wait and are started anew when needed; m_ping is left
    // repeating.
    m_retry.setSingleShot(true);
    m_pongWait.setSingleShot(true);
    m_connectWait.setSingleShot(true);
    connect(&m_connectWait, &QTimer::timeout, this, [this] {
        qCInfo(lcLive) << "live channel handshake not completed within" << m_timing.connectTimeoutMs
                       << "ms; the attempt has failed";
        if (m_socket)
            onGone(m_socket);
    });
    connect(&m_retry, &QTimer::timeout, this, &LiveChannel::attempt);
    connect(&m_ping, &QTimer::timeout, this, [this] {
        if (!m_socket)
            return;
        m_socket->ping();
        // A running wait is not restarted: if pings came more often than the pong timeout, each
        // would push the deadline back and a dead connection would never be noticed.
        if (!m_pongWait.isActive())
            m_pongWait.start(m_timing.pongTimeoutMs);
    });
    connect(&m_pongWait, &QTimer::timeout, this, [this] {
        qCInfo(lcLive) << "no pong from the service; treating the connection as lost";
        if (m_socket)
            onGone(m_socket);
    });
}

LiveChannel::~LiveChannel()
{
    // Whoever listens may already be half gone; nothing is announced from here.
    blockSignals(true);
    close();
}

// Only ws and wss addresses with a host are accepted; otherwise the result is an empty URL, which
// open() turns into Unavailable. The name is percent-encoded so that "a&b" becomes "a%26b" and
// cannot start a second query parameter.
QUrl LiveChannel::address(const QString &baseWsUrl, const QString &username)
{
    QString base = baseWsUrl.trimmed();
    const QUrl baseUrl(base, QUrl::StrictMode);
    const QString scheme = baseUrl.scheme().toLower();
    if (!baseUrl.isValid() || baseUrl.host().isEmpty() ||
        (scheme != QLatin1String("ws") && scheme != QLatin1String("wss")))
        return {};
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + QStringLiteral("/ws/customer?username=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(username)),
                   QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

int LiveChannel::retryDelayMs(int attempt, const Timing &timing, double unit)
{
    // The exponent is clamped to keep the power finite and non-negative. With a first delay of
    // 1000, a maximum of 30000 and a jitter of 0.2, attempt 3 gives 8000 nominal, spread from 6400
    // (unit 0) to 9600 (unit 1).
    const double nominal =
        std::min<double>(timing.maxRetryMs, timing.firstRetryMs * std::pow(2.0, std::clamp(attempt, 0, 30)));
    const double factor = 1.0 + timing.jitter * (2.0 * unit - 1.0);
    // Clamped again because jitter can lift a capped delay above the maximum: 30000 * 1.2 comes
    // back to 30000. The maximum must be at least 1.
    return std::clamp(int(std::lround(nominal * factor)), 1, timing.maxRetryMs);
}

void LiveChannel::open(const QUrl &address)
{
    // Only the first call counts, even if its address was unusable; close() does not reset this
    // flag.
    if (m_opened)
        return;
    m_opened = true;
    if (!address.isValid()) {
        qCInfo(lcLive) << "no usable live channel address; the board runs without live updates";
        setState(Unavailable);
        return;
    }
    m_address = address;
    setState(Connecting);
    attempt();
}

void LiveChannel::close()
{
    m_retry.stop();
    m_connectWait.stop();
    m_ping.stop();
    m_pongWait.stop();
    if (m_socket) {
        QWebSocket *socket = m_socket;
        m_socket = nullptr;
        // Disconnected before closing, or the socket's own signals would reach onGone() and
        // schedule a new attempt.
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    if (m_state != Unavailable)
        setState(Closed);
}

void LiveChannel::attempt()
{
    if (m_socket)
        return;
    // The token may have gone while waiting for this attempt (a reply told the session had expired):
    // a handshake without it could be taken by name alone, for a session that no longer exists.
    if (!signedIn()) {
        endSession(false);
        return;
    }
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    m_refused = false;
    m_sslErrors.clear();
    m_secureNoted = false;
    socket->setMaxAllowedIncomingMessageSize(MaxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(MaxMessageBytes);
    // One failure can raise several of these signals. The first to reach onGone() clears m_socket
    // and disconnects the rest.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket] { onError(socket); });
    // Kept only to say what was wrong: nothing here ignores them, so the handshake fails on them.
    connect(socket, &QWebSocket::sslErrors, this, [this, socket](const QList<QSslError> &errors) {
        if (socket == m_socket)
            m_sslErrors += errors;
    });
    connect(socket, &QWebSocket::connected, this, &LiveChannel::onConnected);
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onGone(socket); });
    connect(socket, &QWebSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState s) {
        if (s == QAbstractSocket::UnconnectedState)
            onGone(socket);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, &LiveChannel::onText);
    connect(socket, &QWebSocket::pong, this, [this] { m_pongWait.stop(); });

    QNetworkRequest request(m_address);
    // The token is asked for on each attempt, so a retry carries the current one.
    if (m_tokenSource) {
        if (const std::optional<QString> token = m_tokenSource(); token && !token->isEmpty())
            request.setRawHeader("lh-token", token->toUtf8());
    }
    m_connectWait.start(m_timing.connectTimeoutMs);
    socket->open(request);
}

void LiveChannel::onError(QWebSocket *socket)
{
    if (socket != m_socket)
        return;
    // Errors on an established connection are left to the disconnect signals; what follows
    // concerns handshakes only.
    if (m_state == Connected)
        return;
    noteSecureFailure(socket);
    // Qt 6.4 reports a refused handshake only as text ("... Unhandled http status code: 401
    // (Unauthorized)."), with no status of its own to read. 403 is what a service answers that no
    // longer knows the session (it restarted): as final as 401.
    static const QRegularExpression status(QStringLiteral("status code:\\s*(\\d{3})"));
    // Only 401 and 403 are final; a 503, for example, goes on to the normal retry.
    const QRegularExpressionMatch match = status.match(socket->errorString());
    if (match.hasMatch() &&
        (match.captured(1) == QLatin1String("401") || match.captured(1) == QLatin1String("403")))
        m_refused = true;
    // A refused handshake leaves the connection open until the service closes it, which it may
    // never do: the attempt has failed now.
    onGone(socket);
}

void LiveChannel::noteSecureFailure(QWebSocket *socket)
{
    // Runs from both onError() and onGone() for the same failure; the flag keeps it to one report
    // per attempt.
    if (m_secureNoted || m_state == Connected)
        return;
    if (socket->error() != QAbstractSocket::SslHandshakeFailedError && m_sslErrors.isEmpty())
        return;
    m_secureNoted = true;
    setSecureFailure(TlsFailure::operatorText(m_sslErrors, m_address.host()));
    qCWarning(lcLive).noquote() << "live channel TLS failure -" << m_secureFailure << "-"
                                << TlsFailure::logDetail(m_sslErrors, socket->errorString());
    emit secureFailed(m_secureFailure);
}

void LiveChannel::onConnected()
{
    m_connectWait.stop();
    // The next loss starts again from the shortest delay.
    m_attempts = 0;
    m_lostSince = {};
    setSecureFailure(QString());
    m_ping.start(m_timing.pingIntervalMs);
    setState(Connected);
    // Set by failed attempts too, so a first connection that needed a retry also emits
    // reconnected(). It follows setState(), so listeners already see Connected.
    if (m_missedSomething) {
        m_missedSomething = false;
        emit reconnected();
    }
}

void LiveChannel::dropSocket()
{
    m_connectWait.stop();
    m_ping.stop();
    m_pongWait.stop();
    if (!m_socket)
        return;
    QWebSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    // abort() drops the connection without waiting for a closing handshake that a dead peer would
    // never answer. Deletion is deferred because this can run inside one of the socket's own
    // signals.
    socket->abort();
    socket->deleteLater();
}

void LiveChannel::onGone(QWebSocket *socket)
{
    if (socket != m_socket)
        return;
    // The error and close code are read here, while the socket is still held; dropSocket() gives
    // it up.
    noteSecureFailure(socket);
    // A verdict from an earlier attempt no longer says why the channel is down.
    if (!m_secureNoted)
        setSecureFailure(QString());
    if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
        qCWarning(lcLive) << "live message larger than" << MaxMessageBytes << "bytes dropped";
    const bool refused = m_refused;
    dropSocket();
    if (refused) {
        endSession(true);
        return;
    }
    m_missedSomething = true;
    // Keeps the time of the first loss through all failed retries, until onConnected() clears it.
    if (!m_lostSince.isValid())
        m_lostSince = QDateTime::currentDateTime();
    if (!signedIn()) {
        endSession(false);
        return;
    }
    // The counter is raised after use, so the first loss waits for attempt 0.
    const int wait = retryDelayMs(m_attempts++, m_timing, QRandomGenerator::global()->generateDouble());
    qCInfo(lcLive) << "live channel lost; next attempt in" << wait << "ms";
    m_retry.start(wait);
    setState(Reconnecting);
}

// Without a token source the channel counts as signed in and connects without the header; with
// one, a missing or empty token means signed out.
bool LiveChannel::signedIn() const
{
    if (!m_tokenSource)
        return true;
    const std::optional<QString> token = m_tokenSource();
    return token && !token->isEmpty();
}

void LiveChannel::endSession(bool refused)
{
    // Retrying cannot help: the session is over, here or at the service.
    qCInfo(lcLive) << (refused ? "live channel handshake refused; the service no longer knows this session"
                               : "live channel down while signed out")
                   << "- not reconnecting";
    m_retry.stop();
    // The state changes before the signal, so a listener finds the channel already Closed.
    setState(Closed);
    if (refused)
        emit sessionRefused();
    else
        emit signedOut();
}

void LiveChannel::onText(const QString &text)
{
    // Any frame shows the connection is alive.
    m_pongWait.stop();
    // A text that does not parse is dropped silently, though it has already counted as a sign of
    // life.
    const std::optional<StatusMessage> message = StatusMessage::parse(text.toUtf8());
    if (!message)
        return;
    emit statusReceived(*message);
}

void LiveChannel::setSecureFailure(const QString &text)
{
    if (text == m_secureFailure)
        return;
    m_secureFailure = text;
    emit secureFailureChanged();
}

void LiveChannel::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}
