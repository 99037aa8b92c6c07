// Placeholder until the HTTP implementation lands; every request fails with a transport error.
#include "serviceclient.h"

#include <QPromise>

struct ServiceClient::Private
{
};

ServiceClient::ServiceClient(SessionStore *, SystemInfoStore *, Notifier *, QObject *parent)
    : QObject(parent), d(new Private)
{
}

ServiceClient::~ServiceClient()
{
    delete d;
}

QFuture<Envelope> ServiceClient::request(const QString &, const QString &, const FieldList &, const RequestBody &,
                                         const QHash<QString, QString> &)
{
    QPromise<Envelope> promise;
    promise.start();
    promise.setException(ServiceFailure::transport(QStringLiteral("Network Error")));
    promise.finish();
    return promise.future();
}

QFuture<Envelope> ServiceClient::get(const QString &path, const FieldList &query)
{
    return request(QStringLiteral("GET"), path, query);
}
QFuture<Envelope> ServiceClient::del(const QString &path)
{
    return request(QStringLiteral("DELETE"), path);
}
QFuture<Envelope> ServiceClient::post(const QString &path, const RequestBody &body, const QHash<QString, QString> &h)
{
    return request(QStringLiteral("POST"), path, {}, body, h);
}
QFuture<Envelope> ServiceClient::put(const QString &path, const RequestBody &body, const QHash<QString, QString> &h)
{
    return request(QStringLiteral("PUT"), path, {}, body, h);
}
QString ServiceClient::baseAddress() const
{
    return QStringLiteral(MATTRESS_DEFAULT_SERVER);
}
QString ServiceClient::joinUrl(const QString &base, const QString &path)
{
    return base + path;
}
QString ServiceClient::serializeQuery(const FieldList &)
{
    return {};
}
void ServiceClient::abortAll() {}
int ServiceClient::inFlight() const
{
    return 0;
}
