#pragma once

// A real HTTP service on loopback for the client to talk to: records every request as it arrived
// (headers, body, path and query still percent-encoded), answers each through a replaceable
// handler, and can hold answers back so a test releases them later, in any order, or never.

#include <QByteArray>
#include <QHttpServer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <vector>

class QHttpServerResponder;

struct PeerRequest
{
    QByteArray method;
    QString path;        ///< decoded, as the service reads it
    QString encodedPath; ///< as it arrived
    QString query;       ///< as it arrived, still percent-encoded
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const;
    /// The value of @p key in the query after decoding, as the service reads it.
    QString queryValue(const QString &key) const;
    QStringList queryKeys() const;
    /// Names of the parts of a multipart/form-data body, in order, with their bodies.
    QList<QPair<QString, QByteArray>> multipartParts() const;
};

/// What the peer answers: a status, a body and its type. A JSON object converts to a 200 answer.
struct PeerReply
{
    int status = 200;
    QByteArray body;
    QByteArray type = "application/json";

    PeerReply() = default;
    PeerReply(const QJsonObject &object, int status = 200); // NOLINT: implicit on purpose
    PeerReply(int status, QByteArray body, QByteArray type = "application/json");
};

class ServicePeer
{
  public:
    using Handler = std::function<PeerReply(const PeerRequest &)>;

    ServicePeer();
    ~ServicePeer();
    ServicePeer(const ServicePeer &) = delete;
    ServicePeer &operator=(const ServicePeer &) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString base() const;

    /// The service's envelope for a success carrying @p data.
    static QJsonObject ok(const QJsonValue &data = QJsonValue::Null);
    /// The service's envelope with any @p code (a refusal, an expired session), as the service sends
    /// it: code, message and data all present.
    static QJsonObject envelope(const QJsonValue &code, const QString &message = {},
                                const QJsonValue &data = QJsonValue::Null);

    /// Answers every request with @p object (HTTP 200 unless told otherwise).
    void answerJson(const QJsonObject &object, int status = 200);

    /// Requests that arrive from now on are recorded and answered only when released.
    void holdReplies(bool hold = true) { m_hold = hold; }
    /// How many requests were held so far (released ones included).
    int heldCount() const { return int(m_held.size()); }
    /// Sends the answer the handler gave when held request number @p index arrived.
    void release(int index);
    /// Answers held request number @p index with @p reply instead.
    void release(int index, const PeerReply &reply);

    /// Every request answers the service's plain success unless a test sets its own.
    Handler handler = [](const PeerRequest &) { return PeerReply(ok()); };
    QList<PeerRequest> requests;

  private:
    struct Held
    {
        std::unique_ptr<QHttpServerResponder> responder;
        PeerReply reply;
        bool answered = false;
    };
    static void send(QHttpServerResponder &responder, const PeerReply &reply);

    QHttpServer m_server;
    quint16 m_port = 0;
    bool m_hold = false;
    std::vector<Held> m_held;
};
