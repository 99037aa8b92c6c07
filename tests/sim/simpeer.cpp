/*
 * Runs the simulator as a child process on the local machine and talks to it over HTTP as a client
 * would, turning each exchange into a blocking call. start() must succeed first, because it
 * supplies the port that goes into the addresses. The request helpers meet in finish(), which
 * waits for the reply and unpacks it into an HttpResult. The admin token is fetched by a form
 * sign-in when first needed and then reused.
 */
#include "simpeer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

SimPeer::SimPeer() = default;

SimPeer::~SimPeer()
{
    stop();
}

// The two passwords are the ones signIn() needs later; the caller's arguments follow them. On
// failure the port is left as it was.
bool SimPeer::start(const QStringList &arguments, QString *error)
{
    m_process = std::make_unique<SimProcess>(QStringLiteral(MATTRESS_SIM_BINARY));
    if (!m_process->start(QStringList{QStringLiteral("--admin-password"), QString::fromLatin1(AdminPassword),
                                      QStringLiteral("--operator-password"),
                                      QString::fromLatin1(OperatorPassword)} +
                              arguments,
                          error, 15000))
        return false;
    m_port = m_process->port();
    return true;
}

// Counts as success when nothing was ever started, so the destructor can call it in any state.
bool SimPeer::stop()
{
    return !m_process || m_process->stop();
}

QString SimPeer::output()
{
    return m_process ? m_process->output() : QString();
}

QUrl SimPeer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

QString SimPeer::wsUrl(const QString &pathAndQuery) const
{
    return QStringLiteral("ws://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery);
}

HttpResult SimPeer::finish(QNetworkReply *reply)
{
    QElapsedTimer timer;
    timer.start();
    // A reply that is already finished will not send its signal again, so waiting for it would
    // last until the timer fires.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    HttpResult result;
    result.elapsedMs = timer.elapsed();
    // Without an answer there is no status attribute and this gives 0. Likewise, a body that is no
    // JSON object leaves the envelope empty.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.envelope = QJsonDocument::fromJson(result.body).object();
    // Deletion is left to the event loop, so the caller keeps only the copied result.
    reply->deleteLater();
    return result;
}

HttpResult SimPeer::request(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body,
                            const QByteArray &contentType, const QByteArray &token)
{
    QNetworkRequest request(url(pathAndQuery));
    request.setTransferTimeout(15000);
    request.setRawHeader("client-type", "customer");
    // An empty token or content type means that the header is left out, not sent empty.
    if (!token.isEmpty())
        request.setRawHeader("lh-token", token);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return finish(m_network.sendCustomRequest(request, method, body));
}

HttpResult SimPeer::json(const QByteArray &method, const QString &path, const QJsonValue &body,
                         const QByteArray &token)
{
    // Anything but an object is written as an array, so a plain string or number would go out as
    // "[]".
    const QByteArray text = body.isObject() ? QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    return request(method, path, text, "application/json", token);
}

HttpResult SimPeer::form(const QByteArray &method, const QString &path,
                         const QList<QPair<QString, QString>> &fields, const QByteArray &token)
{
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multiPart->append(part);
    }
    QNetworkRequest request(url(path));
    request.setTransferTimeout(15000);
    if (!token.isEmpty())
        request.setRawHeader("lh-token", token);
    QNetworkReply *reply = m_network.sendCustomRequest(request, method, multiPart);
    // The parts must live as long as the upload; owned by the reply, they go when finish()
    // disposes of it.
    multiPart->setParent(reply);
    return finish(reply);
}

QByteArray SimPeer::signIn(const QString &username, const QString &password)
{
    const HttpResult result = form("POST", QStringLiteral("/login"),
                                   {{QStringLiteral("baseUrl"), url(QString()).toString()},
                                    {QStringLiteral("username"), username},
                                    {QStringLiteral("password"), password}});
    // A failed sign-in gives an empty token, which the request helpers treat as no token.
    return result.isOk() ? result.data().toString().toLatin1() : QByteArray();
}

QByteArray SimPeer::adminToken()
{
    // A failed attempt leaves the member empty, so the next call tries again.
    if (m_adminToken.isEmpty())
        m_adminToken = signIn(QStringLiteral("admin"), QString::fromLatin1(AdminPassword));
    return m_adminToken;
}

QJsonValue SimPeer::state(const QString &key)
{
    return get(QStringLiteral("/sim/state"), adminToken()).data().toObject().value(key);
}
