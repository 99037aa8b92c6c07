#pragma once

#include "simprocess.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

/// @brief One HTTP exchange with the simulator, as a test looks at it.
struct HttpResult
{
    int status = 0; ///< HTTP status, 0 when no reply came
    QByteArray body;
    QJsonObject envelope; ///< the body as a JSON object (empty when it is none)
    qint64 elapsedMs = 0;

    QJsonValue code() const { return envelope.value(QLatin1String("code")); }
    QString message() const { return envelope.value(QLatin1String("message")).toString(); }
    QJsonValue data() const { return envelope.value(QLatin1String("data")); }
    bool isOk() const { return status == 200 && code() == QJsonValue(QStringLiteral("ok")); }
};

/**
 * @brief A real mattress-sim process on a free loopback port, and a small synchronous HTTP client for it.
 */
class SimPeer
{
  public:
    static constexpr auto AdminPassword = "admin-test-pw";
    static constexpr auto OperatorPassword = "operator-test-pw";

    SimPeer();
    ~SimPeer();

    /// Starts the binary with --listen 127.0.0.1:0, the test passwords and @p arguments; reads the port.
    bool start(const QStringList &arguments, QString *error);
    /// Sends SIGTERM (or kills on Windows) and waits for the end.
    bool stop();

    quint16 port() const { return m_port; }
    QUrl url(const QString &pathAndQuery) const;
    QString wsUrl(const QString &pathAndQuery) const;
    /// Everything the process has printed on its standard output so far.
    QString output();

    HttpResult request(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body = {},
                       const QByteArray &contentType = {}, const QByteArray &token = {});
    HttpResult get(const QString &pathAndQuery, const QByteArray &token)
    {
        return request("GET", pathAndQuery, {}, {}, token);
    }
    HttpResult json(const QByteArray &method, const QString &path, const QJsonValue &body,
                    const QByteArray &token);
    /// A multipart/form-data request built by QHttpMultiPart, as the client sends its forms.
    HttpResult form(const QByteArray &method, const QString &path,
                    const QList<QPair<QString, QString>> &fields, const QByteArray &token = {});

    /// Signs in; returns the token, or an empty text on failure.
    QByteArray signIn(const QString &username, const QString &password);
    QByteArray adminToken();
    /// Signs the operator in with the test password; returns the token or an empty text.
    QByteArray operatorToken()
    {
        return signIn(QStringLiteral("operator"), QString::fromLatin1(OperatorPassword));
    }
    /// One field of GET /sim/state, asked as the administrator.
    QJsonValue state(const QString &key);

  private:
    HttpResult finish(class QNetworkReply *reply);

    std::unique_ptr<SimProcess> m_process;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
    QByteArray m_adminToken;
};
