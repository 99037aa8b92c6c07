#include "serviceclient.h"

#include "jsontext.h"
#include "multipartencoding.h"
#include "notifier.h"
#include "queryencoding.h"
#include "sessionstore.h"
#include "systeminfostore.h"
#include "tlsfailure.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>
#include <QUrl>
#include <memory>

Q_LOGGING_CATEGORY(lcNet, "mattress.net", QtInfoMsg)

namespace {

// The operator-facing texts of this client, in one place.
const QString SignedOutTitle = QStringLiteral("提示");
const QString SignedOutText = QStringLiteral("您已被登出，请重新登录！");
const QString ServiceFaultText = QStringLiteral("服务异常");
const QString NetworkErrorText = QStringLiteral("Network Error");
const QString UnrecognizedText = QStringLiteral("服务器返回的数据无法识别");

QString statusText(int status)
{
    return QStringLiteral("Request failed with status code %1").arg(status);
}

QString timeoutText()
{
    return QStringLiteral("timeout of %1ms exceeded").arg(ServiceClient::DefaultTimeoutMs);
}

/// The caller's value of a header, matched without regard to case.
std::optional<QString> headerValue(const QHash<QString, QString> &headers, QLatin1String name)
{
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

QJsonObject parseObject(const QByteArray &bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    return doc.isObject() ? doc.object() : QJsonObject();
}

/// An envelope is an object whose `code` the service set; anything else did not come from it.
bool isEnvelope(const QJsonDocument &doc)
{
    if (!doc.isObject())
        return false;
    const QJsonValue code = doc.object().value(QStringLiteral("code"));
    return code.isString() || code.isDouble();
}

} // namespace

struct ServiceClient::Private
{
    struct Pending
    {
        QPromise<Envelope> promise;
        QString method;
        QString path;
        bool aborting = false;
        bool timedOut = false;
        bool tooLarge = false;
        /// What the certificate check refused, as the handshake reported it; the reply fails on it.
        QList<QSslError> sslErrors;
    };

    QNetworkAccessManager *manager = nullptr;
    bool closing = false;
    QPointer<SessionStore> session;
    QPointer<SystemInfoStore> systemInfo;
    QPointer<Notifier> notifier;
    QHash<QNetworkReply *, std::shared_ptr<Pending>> pending;
    /// Id of the sign-out alert on screen, so several expired requests ask the operator only once.
    int signedOutAlert = 0;
};

ServiceClient::ServiceClient(SessionStore *session, SystemInfoStore *systemInfo, Notifier *notifier,
                             QObject *parent)
    : QObject(parent), d(new Private)
{
    d->manager = new QNetworkAccessManager(this);
    d->session = session;
    d->systemInfo = systemInfo;
    d->notifier = notifier;
}

ServiceClient::~ServiceClient()
{
    d->closing = true;
    abortAll();
    delete d;
}

QString ServiceClient::baseAddress() const
{
    if (d->systemInfo) {
        QString stored = d->systemInfo->baseApiUrl().trimmed();
        if (!stored.isEmpty())
            return stored;
    }
    return QStringLiteral(MATTRESS_DEFAULT_SERVER);
}

QString ServiceClient::joinUrl(const QString &base, const QString &path)
{
    QString left = base;
    if (left.endsWith(QLatin1Char('/')))
        left.chop(1);
    QString right = path;
    if (right.startsWith(QLatin1Char('/')))
        right.remove(0, 1);
    return left + QLatin1Char('/') + right;
}

QString ServiceClient::serializeQuery(const FieldList &query)
{
    return encodeQuery(query);
}

QFuture<Envelope> ServiceClient::request(const QString &method, const QString &path, const FieldList &query,
                                         const RequestBody &body, const QHash<QString, QString> &headers)
{
    auto pending = std::make_shared<Private::Pending>();
    pending->method = method.toUpper();
    pending->path = path;
    pending->promise.start();
    QFuture<Envelope> future = pending->promise.future();
    if (d->closing) {
        // A continuation run by the final abort asked for more: the interface is going away.
        pending->promise.setException(ServiceFailure::canceled());
        pending->promise.finish();
        return future;
    }

    QString address = joinUrl(baseAddress(), path);
    const QString queryText = serializeQuery(query);
    if (!queryText.isEmpty())
        address += (address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + queryText;

    QNetworkRequest req{QUrl(address, QUrl::TolerantMode)};
    // Cookies the service sets are neither kept nor sent: the token header is the only credential,
    // and a cookie jar would carry a session past a sign-out.
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Redirects are followed only within the service's origin, so the token header never leaves it.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) != 0)
            req.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    if (d->session) {
        const auto token = d->session->token();
        if (token && !token->isEmpty())
            req.setRawHeader("lh-token", token->toUtf8());
    }
    req.setRawHeader("client-type", "customer");
    req.setRawHeader("Accept", "application/json, text/plain, */*");

    const QByteArray verb = pending->method.toLatin1();
    const std::optional<QString> callerType = headerValue(headers, QLatin1String("Content-Type"));
    const bool multipartWanted = callerType && callerType->trimmed().startsWith(
                                                   QLatin1String("multipart/form-data"), Qt::CaseInsensitive);

    // A flat JSON object sent with the multipart content type is sent as a multipart form too.
    const MultipartBody *multipart = std::get_if<MultipartBody>(&body);
    MultipartBody converted;
    if (!multipart && multipartWanted) {
        if (const QJsonValue *json = std::get_if<QJsonValue>(&body); json && json->isObject()) {
            converted.fields = fieldsFromJsonObject(json->toObject());
            multipart = &converted;
        }
    }

    QNetworkReply *reply = nullptr;
    if (multipart) {
        QHttpMultiPart *form = buildMultipartForm(multipart->fields);
        req.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("multipart/form-data; boundary=") + form->boundary());
        reply = d->manager->sendCustomRequest(req, verb, form);
        form->setParent(reply);
    } else if (std::holds_alternative<std::monostate>(body) ||
               (std::holds_alternative<QJsonValue>(body) && std::get<QJsonValue>(body).isUndefined())) {
        reply = verb == "GET" ? d->manager->get(req) : d->manager->sendCustomRequest(req, verb);
    } else {
        QByteArray bytes;
        if (const auto *text = std::get_if<TextBody>(&body)) {
            bytes = text->text.toUtf8();
        } else {
            const QJsonValue json = std::get<QJsonValue>(body);
            if (json.isObject())
                bytes = QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
            else if (json.isArray())
                bytes = QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
            else
                bytes = jsonText(json).toUtf8();
        }
        req.setHeader(QNetworkRequest::ContentTypeHeader,
                      callerType ? callerType->toUtf8() : QByteArray("application/json"));
        reply = d->manager->sendCustomRequest(req, verb, bytes);
    }

    qCDebug(lcNet) << "request" << pending->method << path;
    d->pending.insert(reply, pending);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    // Kept only to say what was wrong: nothing here ignores them, so the handshake fails on them.
    connect(reply, &QNetworkReply::sslErrors, reply,
            [weak = std::weak_ptr(pending)](const QList<QSslError> &errors) {
                if (const auto p = weak.lock())
                    p->sslErrors += errors;
            });

    // A deadline from the moment of sending: a transfer time-out alone restarts with every byte, so
    // a peer that trickles would hold the request, and the screen waiting for it, for ever.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, weak = std::weak_ptr(pending)] {
        if (const auto p = weak.lock(); p && !reply->isFinished()) {
            p->timedOut = true;
            reply->abort();
        }
    });
    deadline->start(m_timeoutMs);

    auto dropIfTooLarge = [reply, weak = std::weak_ptr(pending)](qint64 size) {
        const auto p = weak.lock();
        if (!p || size <= MaxReplyBytes || reply->isFinished() || p->tooLarge)
            return;
        qCWarning(lcNet) << "reply to" << p->method << p->path << "exceeds" << MaxReplyBytes
                         << "bytes; dropped";
        p->tooLarge = true;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, dropIfTooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            dropIfTooLarge(length.toLongLong());
    });
    // Nothing is read before the end, so what is buffered is what has arrived.
    connect(reply, &QNetworkReply::readyRead, reply,
            [reply, dropIfTooLarge] { dropIfTooLarge(reply->bytesAvailable()); });
    return future;
}

QString ServiceClient::unrecognizedReplyText()
{
    return UnrecognizedText;
}

void ServiceClient::reportUnrecognizedReply()
{
    showError(UnrecognizedText);
}

void ServiceClient::sessionRefused(const QString &message)
{
    signOut(message);
}

bool ServiceClient::isBinaryContentType(const QByteArray &contentType)
{
    const qsizetype end = contentType.indexOf(';');
    const QByteArray type = (end < 0 ? contentType : contentType.first(end)).trimmed().toLower();
    if (type.isEmpty())
        return false; // the service's JSON calls do not always name a type
    if (type.startsWith("text/") || type == "application/json" || type.endsWith("+json") ||
        type == "application/xml" || type.endsWith("+xml") || type == "application/javascript" ||
        type == "application/x-www-form-urlencoded")
        return false;
    return true;
}

void ServiceClient::onReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const std::shared_ptr<Private::Pending> pending = d->pending.take(reply);
    if (!pending)
        return;
    QPromise<Envelope> &promise = pending->promise;

    auto fail = [&promise](const ServiceFailure &failure) {
        promise.setException(failure);
        promise.finish();
    };

    if (pending->aborting) {
        qCDebug(lcNet) << "aborted" << pending->method << pending->path;
        fail(ServiceFailure::canceled());
        return;
    }

    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (pending->tooLarge) {
        showError(UnrecognizedText);
        fail(ServiceFailure::transport(UnrecognizedText, status));
        return;
    }
    // Only this client aborts, and it marks why; whatever else ends as cancelled ran out of time.
    if (pending->timedOut || error == QNetworkReply::TimeoutError ||
        error == QNetworkReply::OperationCanceledError) {
        qCInfo(lcNet) << "time-out" << pending->method << pending->path << error;
        showError(timeoutText());
        fail(ServiceFailure::transport(timeoutText()));
        return;
    }
    if (error == QNetworkReply::SslHandshakeFailedError || !pending->sslErrors.isEmpty()) {
        const QString text = TlsFailure::operatorText(pending->sslErrors, reply->url().host());
        qCWarning(lcNet).noquote() << "TLS failure" << pending->method << pending->path << "-" << text << "-"
                                   << TlsFailure::logDetail(pending->sslErrors, reply->errorString());
        showError(text);
        fail(ServiceFailure::transport(text));
        return;
    }
    // Connection and proxy errors (codes below 200) mean no usable answer, even after a status line.
    if (status == 0 || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)) {
        qCInfo(lcNet) << "no connection" << pending->method << pending->path << error;
        showError(NetworkErrorText);
        fail(ServiceFailure::transport(NetworkErrorText));
        return;
    }

    const QByteArray bytes = reply->readAll();
    if (status < 200 || status > 299) {
        const QJsonObject body = parseObject(bytes);
        const ServiceFailure failure = ServiceFailure::transport(statusText(status), status, body);
        const QJsonValue message = body.value(QStringLiteral("message"));
        const QString bodyMessage = message.isString() ? message.toString() : QString();
        qCInfo(lcNet) << "HTTP" << status << pending->method << pending->path;
        if (status == 401) {
            signOut(bodyMessage);
        } else {
            showError(!bodyMessage.isEmpty() ? bodyMessage : failure.transportText());
        }
        fail(failure);
        return;
    }

    if (isBinaryContentType(reply->rawHeader("Content-Type"))) {
        // A download rather than an answer of the service's JSON calls: delivered whole.
        Envelope envelope;
        envelope.bytes = bytes;
        envelope.data = QString::fromUtf8(bytes);
        promise.addResult(envelope);
        promise.finish();
        return;
    }

    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!isEnvelope(doc)) {
        // Some other server answered (a web page, a proxy's notice, an empty body): nothing in it
        // may pass for the service's word, so the call fails and nothing changes.
        qCInfo(lcNet) << "reply is not an envelope" << pending->method << pending->path;
        showError(UnrecognizedText);
        fail(ServiceFailure::transport(UnrecognizedText, status));
        return;
    }

    const Envelope envelope = Envelope::fromJson(doc.object());
    if (envelope.isOk()) {
        promise.addResult(envelope);
        promise.finish();
        return;
    }
    qCInfo(lcNet) << "failure code" << envelope.code.toVariant().toString() << pending->method
                  << pending->path;
    if (envelope.codeIs(10000)) {
        if (d->session)
            d->session->clear();
        showError(!envelope.message.isEmpty() ? envelope.message : SignedOutText);
    } else if (envelope.codeIs(401)) {
        signOut(envelope.message);
    }
    fail(ServiceFailure::fromEnvelope(envelope));
}

void ServiceClient::showError(const QString &text)
{
    if (d->notifier)
        d->notifier->error(!text.isEmpty() ? text : ServiceFaultText);
}

void ServiceClient::signOut(const QString &message)
{
    if (d->session)
        d->session->clear();
    if (!d->notifier)
        return;
    // Several requests may expire together; the operator answers one alert for all of them.
    if (d->signedOutAlert != 0 && d->notifier->isPending(d->signedOutAlert))
        return;
    QPointer<ServiceClient> self(this);
    d->signedOutAlert = d->notifier->alert(SignedOutTitle, !message.isEmpty() ? message : SignedOutText,
                                           [self](bool accepted) {
                                               if (!self)
                                                   return;
                                               self->d->signedOutAlert = 0;
                                               if (accepted)
                                                   emit self->reloadRequested();
                                           });
}

QFuture<Envelope> ServiceClient::get(const QString &path, const FieldList &query)
{
    return request(QStringLiteral("GET"), path, query);
}

QFuture<Envelope> ServiceClient::del(const QString &path)
{
    return request(QStringLiteral("DELETE"), path);
}

QFuture<Envelope> ServiceClient::post(const QString &path, const RequestBody &body,
                                      const QHash<QString, QString> &headers)
{
    return request(QStringLiteral("POST"), path, {}, body, headers);
}

QFuture<Envelope> ServiceClient::put(const QString &path, const RequestBody &body,
                                     const QHash<QString, QString> &headers)
{
    return request(QStringLiteral("PUT"), path, {}, body, headers);
}

void ServiceClient::abortAll()
{
    // Aborting finishes a reply synchronously, which removes it from the table: work on a copy.
    const auto replies = d->pending.keys();
    for (QNetworkReply *reply : replies) {
        const auto it = d->pending.constFind(reply);
        if (it == d->pending.cend())
            continue;
        it.value()->aborting = true;
        reply->abort();
        // abort() normally reports finished() at once; make sure the promise is settled either way.
        if (d->pending.contains(reply))
            onReplyFinished(reply);
    }
}

int ServiceClient::inFlight() const
{
    return int(d->pending.size());
}
