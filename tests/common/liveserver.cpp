/*
 * Accepts subscribers on a loopback port, keeps them and sends each pushed text to those still
 * there.
 */
#include "liveserver.h"

#include <QHostAddress>

LiveServer::LiveServer()
{
    QObject::connect(&m_server, &QWebSocketServer::newConnection, &m_server, [this] {
        while (QWebSocket *socket = m_server.nextPendingConnection())
            subscribers << socket;
    });
    // Port 0 lets the system choose a free port, which url() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString LiveServer::url() const
{
    return QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort());
}

void LiveServer::push(const QString &text)
{
    for (const QPointer<QWebSocket> &socket : std::as_const(subscribers)) {
        if (socket)
            socket->sendTextMessage(text);
    }
}
