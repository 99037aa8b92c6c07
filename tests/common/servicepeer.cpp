/*
 * Turns each incoming request into a plain record, asks the replaceable handler for its answer at
 * once, then either sends that answer or keeps it beside its responder until a test releases it by
 * index. No routes are registered, so the missing handler set in the constructor sees every path
 * and method. It runs from the event loop, so a test has to let the loop turn before it looks at
 * the recorded requests.
 */
#include "servicepeer.h"

#include "httpmethodname.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

bool PeerRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&name](const auto &h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// Header names compare without regard to case and the first match wins. A missing header gives an
// empty array, the same as one sent empty; hasHeader() tells them apart.
QByteArray PeerRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

QString PeerRequest::queryValue(const QString &key) const
{
    // The stored query is still encoded and is decoded here: "a=x%20y" gives "x y" for key "a". A
    // repeated key gives its first value.
    return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
}

QStringList PeerRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &item : QUrlQuery(query).queryItems())
        keys << item.first;
    return keys;
}

QList<QPair<QString, QByteArray>> PeerRequest::multipartParts() const
{
    QList<QPair<QString, QByteArray>> parts;
    const QByteArray type = header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    // Skips the nine characters of "boundary=". The value may come in quotes, which are not part
    // of the delimiter.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after a delimiter mark the end of the whole body.
        if (body.mid(pos, 2) == "--")
            break;
        const qsizetype next = body.indexOf(delimiter, pos);
        if (next < 0)
            break;
        const QByteArray part = body.mid(pos, next - pos);
        const qsizetype split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        QByteArray content = part.mid(split + 4);
        // The line break before the next delimiter belongs to that delimiter, not to the content;
        // only this one is cut, so content ending in a line break of its own keeps it.
        if (content.endsWith("\r\n"))
            content.chop(2);
        static const QRegularExpression nameRe(QStringLiteral("name=\"([^\"]*)\""));
        const auto m = nameRe.match(QString::fromUtf8(head));
        parts.append({m.captured(1), content});
        pos = next;
    }
    return parts;
}

PeerReply::PeerReply(const QJsonObject &object, int status)
    : status(status), body(QJsonDocument(object).toJson(QJsonDocument::Compact))
{
}

PeerReply::PeerReply(int status, QByteArray body, QByteArray type)
    : status(status), body(std::move(body)), type(std::move(type))
{
}

ServicePeer::ServicePeer()
{
    m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        PeerRequest r;
        r.method = httpMethodName(request.method());
        r.path = request.url().path(QUrl::FullyDecoded);
        r.encodedPath = request.url().path(QUrl::FullyEncoded);
        r.query = request.url().query(QUrl::FullyEncoded);
        r.headers = request.headers();
        r.body = request.body();
        requests.append(r);
        // The answer is decided on arrival, so a test may change the handler while replies are held.
        PeerReply reply = handler(r);
        if (m_hold) {
            // The responder is moved to the heap because the parameter is gone once this lambda
            // returns. The position in m_held is the index that release() takes.
            m_held.push_back(
                {std::make_unique<QHttpServerResponder>(std::move(responder)), std::move(reply)});
            return;
        }
        send(responder, reply);
    });
    // Port 0 lets the system pick a free port; a result of 0 means that listening failed.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
}

// Defined here, where QHttpServerResponder is a complete type, as deleting the held responders
// requires.
ServicePeer::~ServicePeer() = default;

QString ServicePeer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QJsonObject ServicePeer::ok(const QJsonValue &data)
{
    return envelope(QStringLiteral("ok"), {}, data);
}

QJsonObject ServicePeer::envelope(const QJsonValue &code, const QString &message, const QJsonValue &data)
{
    return {
        {QStringLiteral("code"), code}, {QStringLiteral("message"), message}, {QStringLiteral("data"), data}};
}

void ServicePeer::answerJson(const QJsonObject &object, int status)
{
    const PeerReply reply(object, status);
    handler = [reply](const PeerRequest &) { return reply; };
}

void ServicePeer::release(int index)
{
    // The index counts held requests only, from 0; at() throws for one that was never held.
    release(index, m_held.at(size_t(index)).reply);
}

void ServicePeer::release(int index, const PeerReply &reply)
{
    Held &held = m_held.at(size_t(index));
    if (held.answered)
        qFatal("ServicePeer: held request %d answered twice", index);
    // Answered entries stay in the list, so the indexes of the others do not shift.
    held.answered = true;
    send(*held.responder, reply);
}

void ServicePeer::send(QHttpServerResponder &responder, const PeerReply &reply)
{
    responder.write(reply.body, reply.type, static_cast<QHttpServerResponder::StatusCode>(reply.status));
}
