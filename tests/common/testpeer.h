/*
 * Gives tests two loopback servers on ports the system picks. The first parses requests with
 * QHttpServer, records each one and passes it to a handler that writes the answer itself, or keeps
 * the responder unanswered while holding is on. The second works on the bare socket and lets a
 * script send whatever bytes it likes. Both work through signals and callbacks, so the event loop
 * of their thread has to run for anything to be received or answered.
 */
#pragma once

// A real HTTP peer on loopback: records every request (headers and body included) and answers through a
// replaceable handler. Header-only so each test executable can include it.

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

struct RecordedRequest
{
    QByteArray method;
    QString path;
    QString rawQuery; ///< as it arrived, still percent-encoded
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    // Names compare without regard to case, and the first of several equal headers wins. An empty
    // result can mean a missing header or an empty one; hasHeader() tells which.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return {};
    }
    /// Names of the parts of a multipart/form-data body, in order, with their bodies.
    QList<QPair<QString, QByteArray>> multipartParts() const
    {
        QList<QPair<QString, QByteArray>> parts;
        const QByteArray type = header("Content-Type");
        const qsizetype at = type.indexOf("boundary=");
        // Without a boundary the body cannot be split, so the list stays empty.
        if (at < 0)
            return parts;
        // Nine is the length of "boundary=". Quotes around the value are dropped, since the
        // delimiters in the body do not carry them.
        QByteArray boundary = type.mid(at + 9);
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray delimiter = "--" + boundary;
        qsizetype pos = body.indexOf(delimiter);
        while (pos >= 0) {
            // From here pos stands just behind a delimiter: two dashes there close the body,
            // anything else starts a part that runs to the next delimiter. A part with no
            // delimiter after it is left out.
            pos += delimiter.size();
            if (body.mid(pos, 2) == "--")
                break;
            const qsizetype next = body.indexOf(delimiter, pos);
            if (next < 0)
                break;
            const QByteArray part = body.mid(pos, next - pos);
            // A blank line parts the headers from the content; the four bytes skipped below are
            // that "\r\n\r\n".
            const qsizetype split = part.indexOf("\r\n\r\n");
            const QByteArray head = part.left(split);
            QByteArray content = part.mid(split + 4);
            // The line break in front of a delimiter is not content. Just one is removed, so
            // "abc\r\n\r\n" yields "abc\r\n".
            if (content.endsWith("\r\n"))
                content.chop(2);
            static const QRegularExpression nameRe(QStringLiteral("name=\"([^\"]*)\""));
            const auto m = nameRe.match(QString::fromUtf8(head));
            // A part whose headers hold no name is still listed, with an empty name.
            parts.append({m.captured(1), content});
            pos = next;
        }
        return parts;
    }
};

// Unlike a handler that returns a value, this one gets the responder by reference and has to write
// to it, usually through reply() or replyJson().
class TestPeer
{
  public:
    using Handler = std::function<void(const RecordedRequest &, QHttpServerResponder &)>;

    TestPeer()
    {
        // No route is registered, so every request ends up in this handler whatever its path or
        // method.
        m_server.setMissingHandler(
            [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                RecordedRequest r;
                r.method = methodName(request.method());
                // The path is decoded, while the query keeps its escapes, so that a test can check
                // how the client encoded it.
                r.path = request.url().path();
                r.rawQuery = request.url().query(QUrl::FullyEncoded);
                r.headers = request.headers();
                r.body = request.body();
                // Recorded before the hold is looked at, so held requests appear in the list as
                // well.
                requests.append(r);
                if (m_hold) {
                    // The handler is not called for a held request. Its responder is kept in held,
                    // in order of arrival, where the test can still answer through it.
                    held.push_back(std::make_unique<QHttpServerResponder>(std::move(responder)));
                    return;
                }
                handler(r, responder);
            });
        // A port of 0 after this means that listening failed, which isListening() reports.
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    /// Requests that arrive from now on get no answer at all.
    void holdReplies(bool hold = true) { m_hold = hold; }

    static void reply(QHttpServerResponder &responder, int status, const QByteArray &body,
                      const QByteArray &type = "application/json")
    {
        responder.write(body, type, static_cast<QHttpServerResponder::StatusCode>(status));
    }
    static void replyJson(QHttpServerResponder &responder, const QJsonObject &object, int status = 200)
    {
        reply(responder, status, QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    /// Answers every request with @p object (HTTP 200 unless told otherwise).
    void answerJson(const QJsonObject &object, int status = 200)
    {
        // The object is captured by value, so the handler does not depend on the caller's copy. It
        // replaces the earlier handler for all later requests.
        handler = [object, status](const RecordedRequest &, QHttpServerResponder &r) {
            replyJson(r, object, status);
        };
    }

    Handler handler = [](const RecordedRequest &, QHttpServerResponder &r) {
        replyJson(r, {{QStringLiteral("code"), QStringLiteral("ok")},
                      {QStringLiteral("message"), QString()},
                      {QStringLiteral("data"), QJsonValue::Null}});
    };
    QList<RecordedRequest> requests;
    // Has entries only for requests that came while holding was on, so its indexes need not match
    // those of requests.
    std::vector<std::unique_ptr<QHttpServerResponder>> held;

  private:
    static QByteArray methodName(QHttpServerRequest::Method m)
    {
        switch (m) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        // Methods not named above share one text, so a test cannot tell them apart.
        default:
            return "OTHER";
        }
    }

    QHttpServer m_server;
    quint16 m_port = 0;
    bool m_hold = false;
};

/// A bare TCP peer on loopback for replies no well-behaved HTTP server gives (bytes trickling in,
/// bodies without end): once a request's header block has arrived, @p script writes the answer.
class RawPeer
{
  public:
    using Script = std::function<void(QTcpSocket *)>;

    explicit RawPeer(Script script) : m_script(std::move(script))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // One buffer per connection, shared with the lambda so that it lasts from one
                // readyRead to the next.
                auto received = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    received->append(socket->readAll());
                    // The header block may come in pieces: after "GET / HT" nothing happens until
                    // the blank line has arrived too.
                    if (!received->contains("\r\n\r\n"))
                        return;
                    // Keeps the script to one run per connection when more bytes follow. It comes
                    // before the script because it drops every readyRead connection of the socket,
                    // including one the script might make.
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
        // The timer is a child of the socket and is deleted with it, which ends the writing.
        auto *timer = new QTimer(socket);
        auto at = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, bytes, at, written] {
            // With three bytes the positions go 0, 1, 2, 0 and so on. The bytes must not be empty,
            // as the remainder would then divide by zero.
            socket->write(bytes.mid(*at % bytes.size(), 1));
            ++*at;
            // The counter may be null; otherwise it has to outlive the connection, because each
            // tick writes to it.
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
