#include "simpeer.h"

#include <QDeadlineTimer>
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

bool SimPeer::start(const QStringList &arguments, QString *error)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral(MATTRESS_SIM_BINARY));
    m_process->setArguments(
        QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                    QStringLiteral("--admin-password"), QString::fromLatin1(AdminPassword),
                    QStringLiteral("--operator-password"), QString::fromLatin1(OperatorPassword)} +
        arguments);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        *error = QStringLiteral("cannot start %1: %2").arg(m_process->program(), m_process->errorString());
        return false;
    }
    static const QRegularExpression listening(
        QStringLiteral("^mattress-sim listening on 127\\.0\\.0\\.1:(\\d+)$"));
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(int(deadline.remainingTime()))) {
            if (m_process->state() != QProcess::Running)
                break;
            continue;
        }
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            m_startOutput += line + QLatin1Char('\n');
            const auto match = listening.match(line);
            if (match.hasMatch()) {
                m_port = quint16(match.captured(1).toUInt());
                return true;
            }
        }
    }
    *error = QStringLiteral("no port printed; stdout: %1 stderr: %2")
                 .arg(m_startOutput, QString::fromUtf8(m_process->readAllStandardError()));
    return false;
}

bool SimPeer::stop()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return true;
    m_process->terminate();
    if (!m_process->waitForFinished(10000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
        return false;
    }
    return m_process->exitStatus() == QProcess::NormalExit;
}

QString SimPeer::output()
{
    if (m_process)
        m_startOutput += QString::fromUtf8(m_process->readAllStandardOutput());
    return m_startOutput;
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
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    HttpResult result;
    result.elapsedMs = timer.elapsed();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.envelope = QJsonDocument::fromJson(result.body).object();
    reply->deleteLater();
    return result;
}

HttpResult SimPeer::request(const QByteArray &method, const QString &pathAndQuery, const QByteArray &body,
                            const QByteArray &contentType, const QByteArray &token)
{
    QNetworkRequest request(url(pathAndQuery));
    request.setTransferTimeout(15000);
    request.setRawHeader("client-type", "customer");
    if (!token.isEmpty())
        request.setRawHeader("lh-token", token);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return finish(m_network.sendCustomRequest(request, method, body));
}

HttpResult SimPeer::json(const QByteArray &method, const QString &path, const QJsonValue &body,
                         const QByteArray &token)
{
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
    multiPart->setParent(reply);
    return finish(reply);
}

QByteArray SimPeer::signIn(const QString &username, const QString &password)
{
    const HttpResult result = form("POST", QStringLiteral("/login"),
                                   {{QStringLiteral("baseUrl"), url(QString()).toString()},
                                    {QStringLiteral("username"), username},
                                    {QStringLiteral("password"), password}});
    return result.isOk() ? result.data().toString().toLatin1() : QByteArray();
}

QByteArray SimPeer::adminToken()
{
    if (m_adminToken.isEmpty())
        m_adminToken = signIn(QStringLiteral("admin"), QString::fromLatin1(AdminPassword));
    return m_adminToken;
}

QJsonValue SimPeer::state(const QString &key)
{
    return get(QStringLiteral("/sim/state"), adminToken()).data().toObject().value(key);
}
