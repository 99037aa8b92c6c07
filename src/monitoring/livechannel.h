#pragma once

#include "statusmessage.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QWebSocket;

/**
 * @brief The board's live status channel: one WebSocket that the service pushes status messages on.
 *
 * A channel that silently stays dead would stop alarm announcements while the cards look live, so a
 * lost connection is retried with capped exponential backoff (with jitter) for as long as a token is
 * there, a half-open connection is found by a ping that gets no pong, and the state is published so
 * the board can show it. After a connection comes back, reconnected() tells the board to reload
 * what it may have missed. Every attempt has a deadline, so a service that takes the connection but
 * never answers the handshake counts as down, not as connecting for ever. A handshake refused as
 * unauthorised or forbidden (a service that restarted has forgotten the session) ends the channel
 * with sessionRefused(), and a session ended here meanwhile ends it with signedOut(): retrying a
 * session that is gone would leave the board reconnecting for ever with its alarms unheard.
 */
class LiveChannel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the board controller")
  public:
    enum State
    {
        Closed,     ///< never opened, closed by the board, or signed out
        Connecting, ///< first attempt under way
        Connected,
        Reconnecting, ///< lost; waiting for the next attempt or trying it
        Unavailable,  ///< no usable address
    };
    Q_ENUM(State)

    struct Timing
    {
        int firstRetryMs = 1000;
        int maxRetryMs = 30000;
        double jitter = 0.2; ///< each wait is drawn from ±this fraction around its nominal value
        int pingIntervalMs = 30000;
        int pongTimeoutMs = 10000;
        int connectTimeoutMs = 10000; ///< an attempt without a completed handshake by then has failed
    };
    /// A status message larger than this is dropped (the connection with it) instead of being
    /// buffered: no real message comes near it.
    static constexpr quint64 MaxMessageBytes = 8 * 1024 * 1024;
    using TokenSource = std::function<std::optional<QString>()>;

    explicit LiveChannel(QObject *parent = nullptr);
    ~LiveChannel() override;

    void setTiming(const Timing &timing) { m_timing = timing; }
    /// The token sent as "lh-token" on every handshake; without one no reconnection is tried.
    void setTokenSource(TokenSource source) { m_tokenSource = std::move(source); }

    /// baseWsUrl + "/ws/customer?username=" + the name percent-encoded; an invalid URL when the
    /// base is empty or not a ws/wss address.
    static QUrl address(const QString &baseWsUrl, const QString &username);
    /// Wait before attempt @p attempt (0 = first retry); @p unit is a random number in [0, 1).
    static int retryDelayMs(int attempt, const Timing &timing, double unit);

    /// Opens the channel unless one exists; an invalid address leaves it Unavailable.
    void open(const QUrl &address);
    /// Closes for good (the board is going away); nothing is retried afterwards.
    void close();

    State state() const { return m_state; }
    /// When the connection was lost; invalid while connected or never connected.
    QDateTime lostSince() const { return m_lostSince; }
    /// Why the last attempt could not set up its secure connection, in the operator's words ("服务器
    /// 证书不受信任（主机 X）"); empty once connected, and after an attempt that failed otherwise.
    QString secureFailure() const { return m_secureFailure; }
    /// Milliseconds of the pending retry wait, -1 when none is pending.
    int pendingRetryMs() const { return m_retry.isActive() ? m_retry.interval() : -1; }

  signals:
    void stateChanged();
    void statusReceived(const StatusMessage &message);
    /// The channel is back after a loss: whatever was pushed meanwhile was missed.
    void reconnected();
    /// The service refused the handshake as unauthorised (401) or forbidden (403): the session is
    /// over there. The channel is closed and tries no more.
    void sessionRefused();
    /// The channel was down when the session ended here (its token is gone): closed, no more tries.
    void signedOut();
    /// An attempt failed on TLS (a refused certificate, a failed handshake): @p text says what, as
    /// secureFailure() does. Retries go on: the service's certificate may be replaced meanwhile.
    void secureFailed(const QString &text);
    void secureFailureChanged();

  private:
    void attempt();
    void onConnected();
    void onGone(QWebSocket *socket);
    void onError(QWebSocket *socket);
    void onText(const QString &text);
    void setState(State state);
    void setSecureFailure(const QString &text);
    void dropSocket();
    /// Says once per attempt why a failed attempt's secure connection failed, if that is what failed.
    void noteSecureFailure(QWebSocket *socket);
    bool signedIn() const;
    /// Ends the channel for a session that is over, here (@p refused false) or at the service.
    void endSession(bool refused);

    Timing m_timing;
    TokenSource m_tokenSource;
    QUrl m_address;
    QWebSocket *m_socket = nullptr;
    QTimer m_retry;
    QTimer m_ping;
    QTimer m_pongWait;
    QTimer m_connectWait;
    State m_state = Closed;
    QDateTime m_lostSince;
    int m_attempts = 0;
    bool m_opened = false;
    bool m_missedSomething = false;
    bool m_refused = false; ///< the current attempt's handshake was refused as unauthorised or forbidden
    QList<QSslError> m_sslErrors; ///< what the current attempt's certificate check refused
    QString m_secureFailure;
    bool m_secureNoted = false;
};
