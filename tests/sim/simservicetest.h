#pragma once

#include "simpeer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QWebSocket>

// What the simulator's service tests share: envelope codes, a live-channel client, a valid resident
// record, and one simulator started for a whole test case.

inline const QJsonValue Ok(QStringLiteral("ok"));
inline const QJsonValue BadRequest(QStringLiteral("400"));
inline const QJsonValue NotFound(QStringLiteral("404"));

/// A live-channel client that keeps every message it receives.
class LiveClient : public QObject
{
  public:
    LiveClient()
    {
        connect(&socket, &QWebSocket::textMessageReceived, this,
                [this](const QString &m) { messages.append(m); });
        connect(&socket, &QWebSocket::connected, this, [this] { connected = true; });
        connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                [this] { failed = true; });
        connect(&socket, &QWebSocket::disconnected, this, [this] {
            closed = true;
            closeCode = socket.closeCode();
        });
    }

    void open(const QString &url, const QByteArray &token = {})
    {
        QNetworkRequest request{QUrl(url)};
        if (!token.isEmpty())
            request.setRawHeader("lh-token", token);
        socket.open(request);
    }

    /// The messages that parse as JSON objects.
    QList<QJsonObject> objects() const;
    /// Residents named by the valid messages received so far.
    QSet<int> customerIds() const;

    QWebSocket socket;
    QStringList messages;
    bool connected = false;
    bool failed = false;
    bool closed = false;
    int closeCode = 0;
};

/// A resident record the service accepts as it is.
QJsonObject validResident(const QString &name);

/// @p value percent-encoded for a query.
QString encoded(const QString &value);

/// Encrypts with the openssl command line (an encryptor independent of the simulator); Base64 result.
QString opensslEncrypt(const QByteArray &plain);

/**
 * @brief A test case over one simulator (40 residents, no automatic readings) with the operator signed
 * in; its tests run in order against the same service.
 */
class SharedSimTest : public QObject
{
  protected:
    /// Starts the simulator and signs the operator in; for initTestCase.
    bool startSharedSim(QString *error);

    QList<QJsonObject> allResidents();
    int residentTotal();

    SimPeer m_sim;
    QByteArray m_token; ///< the operator's
};
