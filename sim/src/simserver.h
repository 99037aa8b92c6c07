#pragma once

#include "service.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QWebSocket>
#include <optional>

namespace sim {

/**
 * @brief The simulator's transport: HTTP requests go to the Service (after --latency, if any), and
 * WebSocket upgrades become live-channel subscribers that receive every pushed message.
 */
class SimServer : public QAbstractHttpServer, public LiveHub
{
    Q_OBJECT
  public:
    /// A subscriber that has this many bytes still unsent gets no further messages until it catches up.
    static constexpr qint64 MaxBacklogBytes = 8 * 1024 * 1024;
    /// Unsent bytes from which a subscriber's socket is flushed at once.
    static constexpr qint64 FlushBytes = 64 * 1024;

    explicit SimServer(Service &service, QObject *parent = nullptr);
    ~SimServer() override;

    /// Serves HTTPS and WSS with the PEM certificate chain and key in these files from the next
    /// listen() on; the reason when they cannot be used.
    std::optional<QString> useTls(const QString &certFile, const QString &keyFile);
    bool usesTls() const { return m_tls; }

    int subscriberCount() const override { return int(m_subscribers.size()); }
    void broadcast(const QString &text) override;
    int closeAll() override;

  protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

  private:
    struct Subscriber
    {
        qint64 queued = 0; ///< bytes handed to the socket and not yet written
    };

    static bool isUpgrade(const QHttpServerRequest &request);
    /// Why a live-channel handshake is refused; nothing when it may subscribe.
    std::optional<QString> refusal(const QHttpServerRequest &request) const;
    void takeWebSockets();
    /// Stops sending to @p socket and closes it.
    void drop(QWebSocket *socket, const QString &reason);
    void log(const QString &line) const;

    Service &m_service;
    bool m_tls = false;
    QHash<QWebSocket *, Subscriber> m_subscribers;
};

} // namespace sim
