#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>

/// A bare TCP peer on loopback for replies no well-behaved HTTP server gives (bytes trickling in,
/// bodies without end): once a request's header block has arrived, @p script writes the answer.
class RawPeer
{
  public:
    using Script = std::function<void(QTcpSocket *)>;

    explicit RawPeer(Script script) : m_script(std::move(script))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                auto received = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    received->append(socket->readAll());
                    if (!received->contains("\r\n\r\n"))
                        return;
                    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                    ++requests;
                    m_script(socket);
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    /// Writes @p bytes one at a time every @p intervalMs for as long as the connection lasts,
    /// starting over when they run out; counts what it wrote in @p written.
    static void trickle(QTcpSocket *socket, const QByteArray &bytes, int intervalMs, int *written)
    {
        auto *timer = new QTimer(socket);
        auto at = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, bytes, at, written] {
            socket->write(bytes.mid(*at % bytes.size(), 1));
            ++*at;
            if (written)
                ++*written;
        });
        timer->start(intervalMs);
    }

    int requests = 0;

  private:
    QTcpServer m_server;
    Script m_script;
};
