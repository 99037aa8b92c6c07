#pragma once

// A real HTTP peer on loopback that answers with envelopes: records every request as it arrived (path
// and query still percent-encoded) and answers through a replaceable handler, or holds the answer
// back so a test can release replies in any order.

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <vector>

struct PeerRequest
{
    QByteArray method;
    QString encodedPath;
    QString encodedQuery;
    QByteArray body;
    QByteArray contentType;

    QString decodedPath() const { return QUrl::fromPercentEncoding(encodedPath.toLatin1()); }
    /// The value of @p key after decoding, as the service reads it.
    QString queryValue(const QString &key) const
    {
        return QUrlQuery(encodedQuery).queryItemValue(key, QUrl::FullyDecoded);
    }
    QStringList queryKeys() const
    {
        QStringList keys;
        for (const auto &item : QUrlQuery(encodedQuery).queryItems())
            keys << item.first;
        return keys;
    }
};

class ServicePeer
{
  public:
    using Handler = std::function<QJsonObject(const PeerRequest &)>;

    ServicePeer()
    {
        m_server.setMissingHandler(
            [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                PeerRequest r;
                r.method = methodName(request.method());
                r.encodedPath = request.url().path(QUrl::FullyEncoded);
                r.encodedQuery = request.url().query(QUrl::FullyEncoded);
                r.body = request.body();
                r.contentType = request.value("Content-Type");
                requests.append(r);
                const QJsonObject reply = handler(r);
                if (hold) {
                    held.push_back({std::make_unique<QHttpServerResponder>(std::move(responder)), reply});
                    return;
                }
                send(responder, reply);
            });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    static QJsonObject ok(const QJsonValue &data = QJsonValue::Null)
    {
        return {{"code", "ok"}, {"message", ""}, {"data", data}};
    }
    /// Answers the held request number @p index now.
    void release(int index) { send(*held.at(index).first, held.at(index).second); }

    Handler handler = [](const PeerRequest &) { return ok(); };
    QList<PeerRequest> requests;
    bool hold = false;
    std::vector<std::pair<std::unique_ptr<QHttpServerResponder>, QJsonObject>> held;

  private:
    static void send(QHttpServerResponder &responder, const QJsonObject &reply)
    {
        responder.write(QJsonDocument(reply).toJson(QJsonDocument::Compact), "application/json");
    }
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
        default:
            return "OTHER";
        }
    }

    QHttpServer m_server;
    quint16 m_port = 0;
};
