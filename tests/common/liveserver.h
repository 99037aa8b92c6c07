#pragma once

// The far end of the live channel on loopback, for the board's tests: it accepts every subscriber,
// keeps it, and sends what a test pushes to all of them, as the service does with its pushes.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWebSocket>
#include <QWebSocketServer>

class LiveServer
{
  public:
    LiveServer();
    LiveServer(const LiveServer &) = delete;
    LiveServer &operator=(const LiveServer &) = delete;

    bool isListening() const { return m_server.isListening(); }
    /// The channel's base address, as the login screen saves it ("ws://127.0.0.1:PORT").
    QString url() const;
    /// Sends @p text to every subscriber still connected.
    void push(const QString &text);
    /// The server itself, for a test that stops taking subscribers for a while.
    QWebSocketServer *server() { return &m_server; }

    /// Every subscriber so far, in the order they came; null once one has gone.
    QList<QPointer<QWebSocket>> subscribers;

  private:
    QWebSocketServer m_server{QStringLiteral("live"), QWebSocketServer::NonSecureMode};
};
