/*
 * Puts the Service on the network: HTTP requests become HttpRequest values and its Reply goes
 * back, while WebSocket clients receive what the feed or the service broadcasts. handleRequest()
 * sees both kinds of request; an accepted upgrade arrives later in takeWebSockets(), and a refused
 * one is answered in missingHandler(). m_subscribers holds the live sockets with an estimate of
 * their unsent bytes, which broadcast() uses to skip slow clients.
 */
#include "simserver.h"

#include "httpmethodname.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace sim {

namespace {

void write(QHttpServerResponder &responder, const Reply &reply)
{
    responder.write(reply.body, {{"Content-Type", reply.contentType}, {"Cache-Control", "no-store"}},
                    QHttpServerResponder::StatusCode(reply.httpStatus));
}

} // namespace

// The service keeps a pointer to this object as its hub until the destructor clears it, so the
// service must outlive the server.
SimServer::SimServer(Service &service, QObject *parent) : QAbstractHttpServer(parent), m_service(service)
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &SimServer::takeWebSockets);
    connect(&service.feed(), &LiveFeed::message, this, &SimServer::broadcast);
    service.setHub(this);
}

SimServer::~SimServer()
{
    m_service.setHub(nullptr);
}

// Returns nullopt on success and otherwise the error text. The TLS setup and m_tls are touched
// only after both files have been read and parsed, so a failure leaves the server as it was.
std::optional<QString> SimServer::useTls(const QString &certFile, const QString &keyFile)
{
    auto read = [](const QString &path, QByteArray *bytes) -> std::optional<QString> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        *bytes = file.readAll();
        return std::nullopt;
    };
    QByteArray certBytes;
    QByteArray keyBytes;
    if (auto error = read(certFile, &certBytes))
        return error;
    if (auto error = read(keyFile, &keyBytes))
        return error;
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certBytes, QSsl::Pem);
    if (chain.isEmpty() || chain.constFirst().isNull())
        return QStringLiteral("%1 holds no PEM certificate").arg(certFile);
    // The key type is not known beforehand and QSslKey must be told it, so RSA is tried first and
    // EC second.
    QSslKey key(keyBytes, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyBytes, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        return QStringLiteral("%1 holds no unencrypted RSA or EC private key (PEM)").arg(keyFile);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(chain);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients are not asked for certificates
    sslSetup(config);
    m_tls = true;
    return std::nullopt;
}

void SimServer::log(const QString &line) const
{
    if (m_service.options().verbose)
        std::fprintf(stderr, "%s\n", qPrintable(line));
}

bool SimServer::isUpgrade(const QHttpServerRequest &request)
{
    return headerValue(request.headers(), "upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

std::optional<QString> SimServer::refusal(const QHttpServerRequest &request) const
{
    QString reason;
    if (m_service.acceptSubscription(request.url(), headerValue(request.headers(), "lh-token"), &reason))
        return std::nullopt;
    return reason;
}

bool SimServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // An upgrade goes on to the WebSocket server when this returns true without answering; false makes
    // the HTTP server answer through missingHandler() and close the connection.
    if (isUpgrade(request))
        return !refusal(request).has_value();

    QElapsedTimer timer;
    timer.start();
    HttpRequest r;
    r.method = httpMethodName(request.method());
    r.path = request.url().path(QUrl::FullyDecoded);
    r.query = request.query();
    r.headers = request.headers();
    r.body = request.body();
    // The service acts at once; a latency setting delays the reply, not the change the request
    // makes.
    const Reply reply = m_service.handle(r);
    log(QStringLiteral("%1 %2 -> %3 (%4 ms)")
            .arg(QLatin1String(r.method), r.path)
            .arg(reply.httpStatus)
            .arg(timer.elapsed()));

    const int latency = m_service.options().latencyMs;
    if (latency <= 0 || Service::isTestHook(r.path)) {
        QHttpServerResponder responder = makeResponder(request, socket);
        write(responder, reply);
        return true;
    }
    // A responder cannot be copied, so a shared pointer lets the timer's lambda keep it until the
    // delay is over.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    QPointer<QTcpSocket> alive(socket);
    QTimer::singleShot(latency, this, [responder, alive, reply] {
        // The client may have gone during the delay. The QPointer turns null if the socket was
        // deleted, and the state test covers one that is closed but not yet deleted.
        if (alive && alive->state() == QAbstractSocket::ConnectedState)
            write(*responder, reply);
    });
    return true;
}

void SimServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    if (isUpgrade(request)) {
        // The check runs a second time because handleRequest() could pass on only a bool.
        // value_or() covers the case that the subscription would be accepted by now.
        const QString reason = refusal(request).value_or(QString());
        log(QStringLiteral("live channel refused: ") + reason);
        write(responder, Reply::failure(QLatin1String(Code::Forbidden), reason, 403));
        return;
    }
    write(responder, Reply::failure(QLatin1String(Code::NotFound), QStringLiteral("接口不存在"), 404));
}

void SimServer::takeWebSockets()
{
    while (hasPendingWebSocketConnections()) {
        // release() hands over ownership; from here the socket belongs to this server as its
        // parent and deletes itself after disconnecting.
        QWebSocket *socket = nextPendingWebSocketConnection().release();
        socket->setParent(this);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        log(QStringLiteral("live channel opened: ") +
            socket->requestUrl().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority));
        m_subscribers.insert(socket, Subscriber{});
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_subscribers.remove(socket);
            log(QStringLiteral("live channel closed"));
        });
        // Takes written bytes off the estimate made in broadcast(). It stops at 0, since a
        // negative count would let the client exceed the backlog limit later. The lookup can fail
        // because drop() removes the entry before closing.
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket](qint64 bytes) {
            const auto it = m_subscribers.find(socket);
            if (it != m_subscribers.end())
                it->queued = std::max<qint64>(0, it->queued - bytes);
        });
        if (const int after = m_service.options().dropWsAfterS; after > 0) {
            // With the socket as context, the timer is cancelled if the socket is deleted earlier.
            QTimer::singleShot(after * 1000, socket, [this, socket] {
                drop(socket, QStringLiteral("dropped by --drop-ws-after"));
            });
        }
    }
}

void SimServer::broadcast(const QString &text)
{
    for (auto it = m_subscribers.begin(); it != m_subscribers.end(); ++it) {
        // A client this far behind misses the message, which bounds the memory it can tie up; it
        // gets messages again once its backlog has drained.
        if (it->queued > MaxBacklogBytes)
            continue;
        const qint64 payload = it.key()->sendTextMessage(text);
        // Adds the WebSocket frame header: a 125-byte payload counts as 127 bytes, one of 126 as
        // 130.
        it->queued += payload + (payload < 126 ? 2 : 4);
        // A socket hands the kernel one buffer block per event-loop pass; under a burst of messages
        // that, not the network, would set the pace. Flushing writes whatever the kernel takes now.
        if (it->queued >= FlushBytes)
            it.key()->flush();
    }
}

void SimServer::drop(QWebSocket *socket, const QString &reason)
{
    // Removed before closing, so no further broadcast is queued to it; the later removal on
    // disconnect then finds nothing.
    m_subscribers.remove(socket);
    socket->close(QWebSocketProtocol::CloseCodeGoingAway, reason);
}

int SimServer::closeAll()
{
    // Iterates over a copy of the keys, because drop() removes entries from the map.
    const QList<QWebSocket *> sockets = m_subscribers.keys();
    for (QWebSocket *socket : sockets)
        drop(socket, QStringLiteral("closed by /sim/drop-ws"));
    return int(sockets.size());
}

} // namespace sim
